#include "ads/offline_icon_ad.hpp"

#include "platform/core/world.hpp"
#include "platform/device/device.hpp"
#include "platform/scheduling/waits.hpp"

const platform::MethodTable* OfflineIconAd::Methods() const {
  static const platform::MethodTable table{{"OpenUrl", platform::Bind(&OfflineIconAd::OpenUrl)}};
  return &table;
}

// Disabling ends the rotation with the object's routines; enabling starts it afresh.
void OfflineIconAd::OnEnabled() {
  const int count = static_cast<int>(adDetails.size());
  currentAd = world().random().Range(0, count);  // 0 for an empty list
  Ad();
  platform::StartRoutine(*this, RefreshAds());
}

void OfflineIconAd::Ad() {
  ++currentAd;
  // At or past the end: an empty list stays at 0 instead of counting up for ever.
  if (currentAd >= static_cast<int>(adDetails.size())) currentAd = 0;
  if (currentAd >= static_cast<int>(adDetails.size())) return;
  const AdDetails& entry = adDetails[static_cast<std::size_t>(currentAd)];
  if (platform::Image* icon = iconImage.get()) icon->sprite = entry.adIcon;
  if (platform::Text* name = appNameTxt.get()) name->text = entry.appName;
  appUrl = entry.appUrl;
}

platform::Routine OfflineIconAd::RefreshAds() {
  for (;;) {
    co_await platform::WaitForSecondsRealtime(kRefreshSeconds);
    Ad();
  }
}

void OfflineIconAd::OpenUrl() { platform::Device::OpenURL(appUrl); }
