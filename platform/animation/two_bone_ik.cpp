/*
 * Places the middle joint with the law of cosines in the plane the limb already bends in, then
 * expresses the move as two rotations. The bend direction is settled first, with fallbacks for a
 * straight limb; the goal distance is then limited to what the bones can span. Joint positions are
 * computed from these before any rotation, and the chain is written only at the end, because the
 * turns are measured against the old pose.
 */
#include "platform/animation/two_bone_ik.hpp"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr float kTiny = 1e-6f;

// `v` without its part along the unit vector `axis`.
Vec3 Across(Vec3 v, Vec3 axis) { return v - axis * glm::dot(v, axis); }

Vec3 Unit(Vec3 v, Vec3 fallback) {
  const float n = glm::length(v);
  return n > kTiny ? v / n : fallback;
}

}  // namespace

void SolveTwoBone(TwoBoneChain& c, Vec3 goal, Vec3 pole) {
  const Vec3 a = c.upper;
  const float upper_length = glm::length(c.lower - a);
  const float lower_length = glm::length(c.end - c.lower);
  // A bone with no length has no direction to turn, so the chain is left untouched.
  if (upper_length < kTiny || lower_length < kTiny) return;

  // The bend: where the middle joint sits off the line from the root to the end.
  const Vec3 limb = Unit(c.end - a, Unit(c.lower - a, math::kDown));
  Vec3 bend = Across(c.lower - a, limb);
  // An offset this small is mostly rounding noise. Each fallback covers the case where the one
  // before it lies along the limb and leaves nothing across it.
  if (glm::length(bend) < 1e-4f * upper_length) bend = Across(pole, limb);
  if (glm::length(bend) < kTiny) bend = Across(math::kForward, limb);
  if (glm::length(bend) < kTiny) bend = Across(math::kUp, limb);
  const Vec3 normal = Unit(glm::cross(limb, bend), math::kRight);

  const Vec3 to_goal = goal - a;
  const float reach = glm::length(to_goal);
  const Vec3 dir = Unit(to_goal, limb);
  // Bones of 3 and 2 can span 1 to 5, so a goal 7 away is treated as 5.
  const float dist = std::clamp(reach, std::abs(upper_length - lower_length), upper_length + lower_length);
  // In the bend plane, perpendicular to the new limb line, toward the bend's side.
  Vec3 side = glm::cross(normal, dir);
  if (glm::length(side) < kTiny) side = Across(bend, dir);
  side = Unit(side, Unit(Across(math::kForward, dir), math::kUp));

  // With bones 3 and 4 and a distance of 5 this is (9 + 25 - 16) / 30 = 0.6, so the sine is 0.8
  // and the joint sits 1.8 along the limb and 2.4 to the side. The clamp absorbs rounding past 1.
  const float cos_a = std::clamp(
      (upper_length * upper_length + dist * dist - lower_length * lower_length) / (2.0f * upper_length * dist),
      -1.0f, 1.0f);
  const float sin_a = std::sqrt(std::max(0.0f, 1.0f - cos_a * cos_a));
  const Vec3 new_lower = a + upper_length * (cos_a * dir + sin_a * side);
  const Vec3 new_end = a + dir * dist;

  const Quat turn_upper = math::FromToRotation(c.lower - a, new_lower - a);
  // The upper turn swings the lower bone too, so the second turn starts from that carried position
  // and is applied after the first.
  const Vec3 carried_end = new_lower + math::Rotate(turn_upper, c.end - c.lower);
  const Quat turn_lower = math::FromToRotation(carried_end - new_lower, new_end - new_lower);
  c.upperRotation = glm::normalize(turn_upper * c.upperRotation);
  c.lowerRotation = glm::normalize(turn_lower * turn_upper * c.lowerRotation);
  c.endRotation = glm::normalize(turn_lower * turn_upper * c.endRotation);
  c.lower = new_lower;
  // Rescaling to the measured length keeps rounding from stretching the bone over repeated solves.
  c.end = new_lower + Unit(new_end - new_lower, dir) * lower_length;
}

}  // namespace platform
