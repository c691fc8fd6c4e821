/*
 * Caches a graphic's rect and button lookups against the world's structure version, while canvas()
 * searches afresh on each call.
 */
#include "platform/ui/graphic.hpp"

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/ui_rect.hpp"

namespace platform {

void Graphic::RefreshLinks() const {
  const std::uint64_t now = world().structureVersion();
  if (links_version_ == now) return;
  // Stamped whatever the lookups find, so a missing rect or button is cached as null too.
  links_version_ = now;
  rect_ = GetComponent<UiRect>();
  button_ = GetComponent<Button>();
}

UiRect* Graphic::rectTransform() const {
  RefreshLinks();
  return rect_;
}

Button* Graphic::button() const {
  RefreshLinks();
  return button_;
}

Button* Graphic::buttonInParent() const {
  const std::uint64_t now = world().structureVersion();
  // Has its own stamp, so RefreshLinks cannot mark this lookup as done.
  if (button_in_parent_version_ != now) {
    button_in_parent_version_ = now;
    button_in_parent_ = GetComponentInParent<Button>();
  }
  return button_in_parent_;
}

Canvas* Graphic::canvas() const { return GetComponentInParent<Canvas>(true); }

}  // namespace platform
