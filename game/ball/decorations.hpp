#pragma once

#include "platform/core/behaviour.hpp"

namespace platform {
class Rigidbody;
}

// Spins a wheel model about its own X axis, from a body's angular speed or at a fixed speed.
class WheelRotator : public platform::Behaviour {
 public:
  platform::Ref<platform::Rigidbody> targetRigidbody;
  float rotationMultiplier = 360.0f;
  bool forManualAnim = false;
  float manualAnimSpeed = 10.0f;
  float speed = 0.0f;  // the speed used in the latest frame

  void OnFrame() override;
};

// Detaches its object from its parent at its first frame, keeping its place in the world.
class UnparentIt : public platform::Behaviour {
 public:
  void OnFirstFrame() override;
};
