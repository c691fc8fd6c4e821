#include "ads/auto_hide_ad.hpp"

#include "platform/core/world.hpp"
#include "platform/scheduling/waits.hpp"

// The routine ends with the object, so each showing waits the full time anew.
void AutoHideAd::OnEnabled() { platform::StartRoutine(*this, HideLater()); }

platform::Routine AutoHideAd::HideLater() {
  co_await platform::WaitForSecondsRealtime(timeToOff);
  gameObject().SetActive(false);
}
