/*
 * Declares a follow camera with public settings and a stored target pose that carries over from
 * one frame to the next.
 */
#pragma once

#include "platform/core/behaviour.hpp"
#include "platform/core/object.hpp"
#include "platform/math/math.hpp"

namespace platform {
class Transform;
}

// A third-person camera at a fixed pitch, distance and height behind `target`.
class TPSFolowCamera : public platform::Behaviour {
 public:
  platform::Ref<platform::Transform> target;
  float distance = 5.0f;
  float height = 2.0f;
  float pitchAngle = 30.0f;
  // Multiplied by the frame time to give one blend factor for both the target's turn and the
  // camera's move.
  float rotationSpeed = 5.0f;

  platform::Quat lastTargetRotation = platform::math::kIdentity;
  platform::Vec3 lastTargetPosition{0.0f};
  platform::Vec2 _swipeInput{0.0f};

  void GetInput(platform::Vec2 swipe) { _swipeInput = swipe; }

  void OnFirstFrame() override;
  void OnFrame() override;
};
