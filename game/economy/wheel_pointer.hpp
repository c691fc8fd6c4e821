#pragma once

#include "platform/core/behaviour.hpp"
#include "platform/core/transform.hpp"
#include "platform/ui/ui_rect.hpp"

// Keeps the wheel's pointer dot on the needle's heading: UI elements draw unrotated, so the dot
// follows the needle's angle instead of turning with it.
class WheelPointer : public platform::Behaviour {
 public:
  platform::Ref<platform::Transform> needle;
  platform::Ref<platform::UiRect> dot;
  float radius = 200.0f;

  void OnLateFrame() override;
};
