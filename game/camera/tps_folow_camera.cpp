/*
 * Each frame turns the target toward a fixed pitch at its own yaw, then eases the camera to a
 * place behind and above it and looks at it. The stored rotation is where the next turn starts, so
 * OnFirstFrame seeds it.
 */
#include "game/camera/tps_folow_camera.hpp"

#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

namespace math = platform::math;

void TPSFolowCamera::OnFirstFrame() {
  if (!target) return;  // the frame step reports it
  lastTargetRotation = target->rotation();
  lastTargetPosition = target->position();
}

void TPSFolowCamera::OnFrame() {
  if (!target) {
    platform::Log::Error("Target object not assigned. Please assign the target object.");
    // Switching the component off keeps the error from being logged every frame.
    SetEnabled(false);
    return;
  }
  const float t = time().deltaTime() * rotationSpeed;
  const platform::Quat desired = math::Euler(pitchAngle, target->eulerAngles().y, 0.0f);
  // Starts from the stored rotation, so a turn given to the target since then enters only through
  // the yaw in `desired`.
  target->SetRotation(math::Slerp(lastTargetRotation, desired, t));
  platform::Transform& self = transform();
  const platform::Vec3 goal = target->position() - math::Rotate(desired, math::kForward) * distance + math::kUp * height;
  self.SetPosition(math::Lerp(self.position(), goal, t));
  self.LookAt(*target);
  lastTargetPosition = target->position();
  lastTargetRotation = target->rotation();
}
