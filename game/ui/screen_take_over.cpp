/*
 * Hides or turns off listed things while a screen is up, undoing it from its own record, and pins
 * UI elements to world points.
 */
#include "game/ui/screen_take_over.hpp"

#include "platform/render/camera.hpp"
#include "platform/core/transform.hpp"

void ScreenTakeOver::OnEnabled() {
  for (auto& o : hide) {
    // Something already inactive is not recorded, so closing the screen does not switch it on.
    if (!o || !o->activeSelf()) continue;
    o->SetActive(false);
    hidden_.push_back(o);
  }
  for (auto& b : turnOff) {
    if (!b || !b->enabled()) continue;
    b->SetEnabled(false);
    turnedOff_.push_back(b);
  }
}

void ScreenTakeOver::OnDisabled() {
  for (auto& o : hidden_)
    if (o) o->SetActive(true);
  for (auto& b : turnedOff_)
    if (b) b->SetEnabled(true);
  hidden_.clear();
  turnedOff_.clear();
}

void ScreenAnchor::Place() {
  if (!view || !target) return;
  const platform::Vec3 at = view->WorldToScreenPoint(target->position());
  transform().SetPosition(platform::Vec3(at.x, at.y, 0.0f));
}
