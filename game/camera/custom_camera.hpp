#pragma once

#include "game/camera/required_links.hpp"
#include "platform/core/behaviour.hpp"
#include "platform/core/object.hpp"
#include "platform/math/math.hpp"

namespace platform {
class Transform;
}

// Follows `target` + `positionOffset` by a fixed share per frame and looks at the target.
class CustomCamera : public platform::Behaviour {
 public:
  platform::Ref<platform::Transform> target;
  platform::Vec3 positionOffset{0.0f};
  float smoother = 0.1f;  // share of the way per frame, not scaled by time

  void OnFrame() override;

 private:
  RequiredLinks links_;
};

// Holds no behaviour; scenes place it as a marker.
class CustomCameraExtension : public platform::Behaviour {
 public:
  void OnFirstFrame() override {}
  void OnFrame() override {}
};
