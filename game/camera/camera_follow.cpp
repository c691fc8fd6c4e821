/*
 * Derives a goal pose from how far the player moved since the last late frame and eases the camera
 * toward it. The first frame records the starting offset and pose, which the later frames rely on.
 * A player standing still leaves the goal untouched, so the easing simply finishes. Both damping
 * velocities live in members because each step continues from the one before.
 */
#include "game/camera/camera_follow.hpp"

#include <limits>

#include "platform/core/world.hpp"

namespace math = platform::math;
using platform::Quat;
using platform::Vec3;

Quat QuaternionUtils::SmoothDamp(Quat from, Quat to, float& currentAngularVelocity, float smoothTime,
                                 float deltaTime) {
  // The absolute value treats q and -q as the same rotation, and the cap keeps rounding from
  // pushing the arccosine out of its domain.
  const float d = std::min(std::abs(math::Dot(from, to)), 1.0f);
  if (d > 0.999999f) return to;
  const float angle = 2.0f * math::AcosDeg(d);
  if (!(angle > 0.0f)) return to;
  float toZero = math::Repeat(0.0f - angle, 360.0f);
  if (toZero > 180.0f) toZero -= 360.0f;
  const float newAngle = math::SmoothDamp(angle, angle + toZero, currentAngularVelocity, smoothTime,
                                          std::numeric_limits<float>::infinity(), deltaTime);
  // Turns the remaining angle into a slerp share: 90 degrees damped to 60 gives 1 - 60/90, a third
  // of the way.
  return math::Slerp(from, to, 1.0f - newAngle / angle);
}

void CameraFollow::OnFirstFrame() {
  if (!links_.Check(*this, {{"player", static_cast<bool>(player)}})) return;
  previousPosition = player->position();
  offset = transform().position() - player->position();
  targetRotation = transform().rotation();
  targetPosition = transform().position();
  started_ = true;
}

void CameraFollow::OnLateFrame() {
  if (!links_.Check(*this, {{"player", static_cast<bool>(player)}})) return;
  if (!started_) OnFirstFrame();  // the target came after the first frame
  const Vec3 p = player->position();
  const Vec3 m = p - previousPosition;
  previousPosition = p;
  if (!math::IsZero(m)) {
    targetRotation = math::LookRotation(m, math::kUp);
    targetPosition = p + math::Rotate(targetRotation, offset);
  }
  platform::Transform& self = transform();
  const float dt = time().deltaTime();
  self.SetRotation(QuaternionUtils::SmoothDamp(self.rotation(), targetRotation, currentRotVel, smoothness_Speed, dt));
  self.SetPosition(math::SmoothDamp(self.position(), targetPosition, currentVelocity, smoothness_Speed,
                                    std::numeric_limits<float>::infinity(), dt));
}
