#pragma once

#include <cstddef>
#include <span>

#include <vector>

#include "platform/core/behaviour.hpp"
#include "platform/math/math.hpp"

// A course's centre line from the start to the finish, on the level's root, in its local space:
// what the game camera looks down and the automatic player steers along.
class CoursePath : public platform::Behaviour {
 public:
  std::vector<platform::Vec3> points;

  // The points in the world, where the level stands now.
  std::vector<platform::Vec3> WorldPoints() const;
};

// Reading a course's centre line, given as points in the world, measured on the ground
// (heights ignored where a path is searched or turned).
namespace course {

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

// The nearest point over the whole line (a path of at least two points): for a ball put back
// somewhere along it.
PathPoint NearestAnywhere(std::span<const platform::Vec3> path, platform::Vec3 position);

}  // namespace course
