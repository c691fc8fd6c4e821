#pragma once

#include "platform/core/object.hpp"
#include "platform/core/wired_event.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/pointer.hpp"

namespace platform {

// A clickable widget. A click (press and release on it, see UiSystem) runs onClick's calls in
// order, each with its own fixed argument (none, an int, a float...). A button that is not
// interactable still takes the click, so nothing beneath it gets it, but runs nothing.
class Button final : public Behaviour, public IPointerClickHandler {
 public:
  WiredEvent onClick;
  bool interactable = true;
  // The graphic that shows the button's state (its sprite can be swapped).
  Ref<Graphic> targetGraphic;

  Image* image() const { return dynamic_cast<Image*>(targetGraphic.get()); }
  // What a click does: runs onClick when live and interactable. True when it ran.
  bool Click();

  void OnPointerClick(const PointerEventData& data) override;
};

}  // namespace platform
