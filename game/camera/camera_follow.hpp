#pragma once

#include "game/camera/required_links.hpp"
#include "platform/core/behaviour.hpp"
#include "platform/core/object.hpp"
#include "platform/math/math.hpp"

namespace platform {
class Transform;
}

class QuaternionUtils {
 public:
  // Turns `from` toward `to` by the share of the angle between them that one smooth-damp step
  // of `deltaTime` covers; `currentAngularVelocity` (degrees per second) is the caller's.
  static platform::Quat SmoothDamp(platform::Quat from, platform::Quat to, float& currentAngularVelocity,
                                   float smoothTime, float deltaTime);
};

// Trails `player` from behind its direction of travel.
class CameraFollow : public platform::Behaviour {
 public:
  platform::Ref<platform::Transform> player;
  float smoothness_Speed = 10.0f;  // smoothing time of rotation and position, seconds

  platform::Vec3 offset{0.0f};
  platform::Vec3 previousPosition{0.0f};
  platform::Quat targetRotation = platform::math::kIdentity;
  platform::Vec3 targetPosition{0.0f};
  platform::Vec3 currentVelocity{0.0f};
  float currentRotVel = 0.0f;

  void OnFirstFrame() override;
  void OnLateFrame() override;

 private:
  RequiredLinks links_;
  bool started_ = false;
};
