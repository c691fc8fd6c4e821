/*
 * Each frame a downward ray finds the ground, and the body fetched at the first frame has its
 * velocity corrected against the hit normal.
 */
#include "game/ball/ball_ground_balancing.hpp"

#include "platform/physics/physics.hpp"

void BallGroundBalancing::OnFirstFrame() { rigidbody = GetComponent<platform::Rigidbody>(); }

void BallGroundBalancing::OnFrame() { BalanceBallToGround(); }

void BallGroundBalancing::BalanceBallToGround() {
  platform::RaycastHit hit;
  if (!platform::Physics::Raycast(world(), transform().position(), -platform::math::kUp, hit, kRayLength, GroundMask))
    return;
  if (hit.distance <= kMinHeight) return;
  const platform::Vec3 velocity = rigidbody->velocity();
  const float away = platform::math::Dot(velocity, hit.normal);
  if (away <= kMinAwaySpeed) return;
  // With normal (0, 1, 0), a velocity of (3, 4, 0) gives away = 4, leaves (3, 0, 0) and is set to
  // (5, 0, 0).
  const platform::Vec3 along = platform::math::Normalize(velocity - away * hit.normal);
  rigidbody->SetVelocity(along * glm::length(velocity));
}
