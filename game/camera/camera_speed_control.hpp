#pragma once

#include "game/camera/required_links.hpp"
#include "platform/core/behaviour.hpp"
#include "platform/core/object.hpp"

namespace platform {
class FreeLookCamera;
class Rigidbody;
}  // namespace platform

// Raises the free-look rig's vertical axis with the ball's speed.
class CameraSpeedControl : public platform::Behaviour {
 public:
  platform::Ref<platform::Rigidbody> targetRigidbody;
  platform::Ref<platform::FreeLookCamera> freeLookCamera;
  float maxSpeed = 5.0f;         // 0..10
  float inputMultiplier = 0.1f;  // 0..1

  void OnFrame() override;

 private:
  RequiredLinks links_;
};
