#pragma once

#include "game/camera/required_links.hpp"
#include "platform/core/behaviour.hpp"
#include "platform/core/object.hpp"
#include "platform/math/math.hpp"

namespace platform {
class Camera;
class Transform;
}  // namespace platform

// Orbits `cam` around `target` by horizontal drags of the primary mouse button: a drag across
// the whole screen turns it 180 degrees.
class CameraMovement : public platform::Behaviour {
 public:
  platform::Ref<platform::Camera> cam;
  platform::Ref<platform::Transform> target;
  float distanceToTarget = 10.0f;

  platform::Vec3 previousPosition{0.0f};  // viewport coordinates

  void OnFrame() override;

 private:
  RequiredLinks links_;
};
