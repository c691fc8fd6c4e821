/*
 * Runs onClick for a live, interactable button, whether code or the pointer asks.
 */
#include "platform/ui/button.hpp"

namespace platform {

bool Button::Click() {
  if (!isActiveAndEnabled() || !interactable) return false;
  onClick.Invoke();
  return true;
}

void Button::OnPointerClick(const PointerEventData& /*data*/) { Click(); }

}  // namespace platform
