/*
 * Follows the target at the offset measured at the start, moving in front of whatever a sphere
 * cast from the target, against the view direction, hits.
 */
#include "game/camera/camera_collision_prevention.hpp"

#include "platform/core/world.hpp"
#include "platform/physics/physics.hpp"

void CameraCollisionPrevention::OnFirstFrame() {
  if (!links_.Check(*this, {{"target", static_cast<bool>(target)}})) return;
  offset = transform().position() - target->position();
  started_ = true;
}

void CameraCollisionPrevention::OnLateFrame() {
  if (!links_.Check(*this, {{"target", static_cast<bool>(target)}})) return;
  // Covers a target that was missing at the first frame; the offset is then measured from where
  // the two stand now.
  if (!started_) OnFirstFrame();
  desiredPosition = target->position() + offset;
  platform::RaycastHit hit;
  if (platform::Physics::SphereCast(world(), target->position(), collisionRadius, -transform().forward(), hit,
                                    maxDistance, collisionLayer))
    desiredPosition = hit.point + hit.normal * minDistance;
  transform().SetPosition(
      platform::math::Lerp(transform().position(), desiredPosition, smoothSpeed * time().deltaTime()));
}
