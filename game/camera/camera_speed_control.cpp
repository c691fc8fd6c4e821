/*
 * Eases the rig's vertical axis toward the body's scaled and capped speed.
 */
#include "game/camera/camera_speed_control.hpp"

#include "platform/camera_rig/virtual_camera.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/rigidbody.hpp"

void CameraSpeedControl::OnFrame() {
  if (!links_.Check(*this, {{"targetRigidbody", static_cast<bool>(targetRigidbody)},
                            {"freeLookCamera", static_cast<bool>(freeLookCamera)}}))
    return;
  namespace math = platform::math;
  // With the defaults, speed 30 gives 3, while speed 80 gives 8 and is capped at 5.
  const float v = math::Clamp(math::Magnitude(targetRigidbody->velocity()) * inputMultiplier, 0.0f, maxSpeed);
  float& axis = freeLookCamera->verticalAxis.Value;
  axis = math::Lerp(axis, v, 5.0f * time().deltaTime());
}
