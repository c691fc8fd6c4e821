#include "platform/ui/graphic.hpp"

#include "platform/core/scene_object.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/ui_rect.hpp"

namespace platform {

UiRect* Graphic::rectTransform() const { return GetComponent<UiRect>(); }

Canvas* Graphic::canvas() const { return GetComponentInParent<Canvas>(true); }

}  // namespace platform
