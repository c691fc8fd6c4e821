#pragma once

#include <vector>

#include "platform/core/object.hpp"
#include "platform/core/world.hpp"
#include "platform/math/math.hpp"
#include "platform/ui/pointer.hpp"

namespace platform {

class Canvas;
class Graphic;
class Input;

// Routes the pointer to the UI, right after input is sampled (so OnFrame already sees what a
// click did), and keeps layouts in step with the screen size.
//
// The pointer is the first touch when a finger is down, else the mouse's primary button.
// - Hits: the topmost live Graphic with raycastTarget whose rect holds the point, on a live
//   canvas. Topmost: highest canvas sortingOrder, then the later canvas, then later in the
//   canvas's hierarchy order. Only that graphic is hit; nothing beneath it is.
// - Press: OnPointerDown on the hit object's (or nearest ancestor's) down handler; the click
//   and drag handlers are chosen the same way and kept for the gesture.
// - Drag: once the pointer moves kDragThreshold pixels from the press (at once for handlers
//   without the threshold), OnDrag gets each frame's pixel delta while the pointer moves. A
//   drag started on a handler other than the click handler cancels the click.
// - Release: OnPointerUp on the pressed down/up handler's object; then a click when the
//   release hits the same click handler as the press. A cancelled touch never clicks.
class UiSystem final : public WorldService {
 public:
  static constexpr float kDragThreshold = 10.0f;

  explicit UiSystem(World& world);
  int order() const override { return service_order::kUi; }
  void SampleInput() override;

  // The topmost raycast target under a screen point, or null.
  Graphic* Raycast(Vec2 screen) const;
  // Every raycast target under the point, topmost first.
  std::vector<Graphic*> RaycastAll(Vec2 screen) const;
  // Whether a raycast target lies under the point (game code leaving UI taps alone).
  bool IsPointerOverUi(Vec2 screen) const { return Raycast(screen) != nullptr; }
  // Live graphics in draw order, bottom first.
  std::vector<Graphic*> GraphicsInDrawOrder() const;
  // The same into `out` (cleared first).
  void GraphicsInDrawOrder(std::vector<Graphic*>& out) const;
  // The same, held by the service: valid until the next call or the next change of the
  // world's structure.
  const std::vector<Graphic*>& DrawOrder() const;

  bool pointerDown() const { return down_; }
  bool dragging() const { return dragging_; }

 private:
  void Press(const PointerEventData& data);
  void Move(PointerEventData& data);
  void Release(const PointerEventData& data, bool canceled);
  void TrackScreen();

  Input& input_;
  bool down_ = false;
  bool dragging_ = false;
  bool click_eligible_ = false;
  int pointer_id_ = -1;
  Vec2 press_position_{0.0f};
  Ref<Object> click_handler_;
  Ref<Object> drag_handler_;
  Ref<Object> up_handler_;
  // The draw order is rebuilt only when the world's structure or the canvases' sorting changed.
  mutable std::uint64_t roots_version_ = 0;
  mutable std::vector<Canvas*> roots_;     // live root canvases, in creation order
  mutable std::vector<Canvas*> sorted_;    // the same by sortingOrder
  mutable std::vector<Canvas*> drawn_canvases_;  // the order `drawn_` was built from
  mutable std::uint64_t drawn_version_ = 0;
  mutable std::vector<Graphic*> drawn_;
  int screen_w_ = 0;
  int screen_h_ = 0;
};

}  // namespace platform
