#pragma once

#include "platform/core/behaviour.hpp"
#include "platform/core/event.hpp"
#include "platform/math/math.hpp"

namespace platform {

// One pointer (a finger or the mouse) as the UI sees it, in screen pixels.
struct PointerEventData {
  int pointerId = -1;  // the finger id; -1 for the mouse
  Vec2 position{0.0f};
  Vec2 delta{0.0f};  // movement since the previous frame
  Vec2 pressPosition{0.0f};
  bool dragging = false;
};

// Handlers are found on the object under the pointer or its nearest ancestor that has one (a
// handler that is a disabled behaviour is passed over). See UiSystem for when each runs.
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& data) = 0;
};

class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& data) = 0;
};

class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& data) = 0;
};

class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEventData& data) = 0;
  // With the threshold a drag starts once the pointer is UiSystem::kDragThreshold pixels from
  // where it pressed; without it, at the first movement.
  virtual bool UsesDragThreshold() const { return true; }
};

// Designer- or code-wired pointer events on an object, for handlers that are not widgets (a
// camera rig's OnDrag bound to a full-screen panel). Subscribe with owner and method so a
// destroyed subscriber is never called.
class PointerEvents final : public Behaviour,
                            public IPointerDownHandler,
                            public IPointerUpHandler,
                            public IPointerClickHandler,
                            public IDragHandler {
 public:
  Event<const PointerEventData&> onPointerDown;
  Event<const PointerEventData&> onPointerUp;
  Event<const PointerEventData&> onClick;
  Event<const PointerEventData&> onDrag;

  void OnPointerDown(const PointerEventData& data) override { onPointerDown.Invoke(data); }
  void OnPointerUp(const PointerEventData& data) override { onPointerUp.Invoke(data); }
  void OnPointerClick(const PointerEventData& data) override { onClick.Invoke(data); }
  void OnDrag(const PointerEventData& data) override { onDrag.Invoke(data); }
};

}  // namespace platform
