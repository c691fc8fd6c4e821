#pragma once

#include <cstddef>
#include <span>

#include "platform/math/math.hpp"

// The automatic player's reading of a course: its centre line as points in the world, measured
// on the ground (heights ignored where a path is searched or turned).
namespace app::course {

// A point of the centre line: on segment `segment` (from point `segment` to the next), `t` of
// the way along.
struct PathPoint {
  std::size_t segment = 0;
  float t = 0.0f;
};

// The point of the centre line nearest to `position`, searching forward from segment `from` over
// it and the two after it (a path of at least two points, `from` one of its segments).
PathPoint Nearest(std::span<const platform::Vec3> path, std::size_t from, platform::Vec3 position);

// The point `distance` on along the centre line from `at`; past the end the course goes
// straight on in the last segment's direction.
platform::Vec3 LookAhead(std::span<const platform::Vec3> path, PathPoint at, float distance);

// `cruise` where the course runs straight on after `segment`, down to 0.6 of it where it turns
// a right angle or more; `cruise` on the last segment.
float BendSpeed(std::span<const platform::Vec3> path, std::size_t segment, float cruise);

}  // namespace app::course
