/*
 * Each frame a wheel turns by its speed scaled with the frame time; a separate behaviour detaches
 * its object once.
 */
#include "game/ball/decorations.hpp"

#include "platform/core/world.hpp"
#include "platform/physics/rigidbody.hpp"

void WheelRotator::OnFrame() {
  speed = forManualAnim ? manualAnimSpeed : glm::length(targetRigidbody->angularVelocity());
  transform().Rotate(platform::math::kRight, speed * rotationMultiplier * time().deltaTime());
}

void UnparentIt::OnFirstFrame() { transform().SetParent(nullptr, true); }
