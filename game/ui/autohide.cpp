#include "game/ui/autohide.hpp"

// An earlier hide ends the routine with the object, so each showing waits a full `t`.
void Autohide::OnEnabled() { platform::StartRoutine(*this, HideLater()); }

platform::Routine Autohide::HideLater() {
  co_await platform::WaitForSecondsRealtime(t);
  gameObject().SetActive(false);
}
