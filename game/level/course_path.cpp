/*
 * Locates a position on the centre line as a segment and a fraction, then uses such a point to
 * look ahead along the line or a segment to set a speed for the coming bend. WorldPoints supplies
 * the world-space points these functions expect.
 */
#include "game/level/course_path.hpp"

#include <algorithm>

#include "platform/core/scene_object.hpp"

namespace course {

namespace math = platform::math;
using platform::Vec3;

PathPoint Nearest(std::span<const Vec3> path, std::size_t from, Vec3 position) {
  float best = 1e30f;
  PathPoint nearest{from, 0.0f};
  // From segment 4 this tries 4, 5 and 6, fewer near the end of the path.
  for (std::size_t i = from; i + 1 < path.size() && i < from + 3; ++i) {
    const Vec3 a = math::Flatten(path[i]), b = math::Flatten(path[i + 1]);
    const Vec3 ab = b - a;
    // The lower bound avoids dividing by zero when two points coincide on the ground.
    const float t = math::Clamp01(math::Dot(math::Flatten(position) - a, ab) / std::max(math::Dot(ab, ab), 1e-6f));
    const float d = math::Distance(a + ab * t, math::Flatten(position));
    if (d < best) {
      best = d;
      nearest = {i, t};
    }
  }
  return nearest;
}

PathPoint NearestAnywhere(std::span<const Vec3> path, Vec3 position) {
  PathPoint best{0, 0.0f};
  float best_distance = 1e30f;
  // Nearest covers three segments, so steps of 3 cover the line without gaps: 0 to 2, 3 to 5 and
  // so on.
  for (std::size_t from = 0; from + 1 < path.size(); from += 3) {
    const PathPoint p = Nearest(path, from, position);
    const float d = math::Distance(math::Flatten(math::Lerp(path[p.segment], path[p.segment + 1], p.t)),
                                   math::Flatten(position));
    if (d < best_distance) {
      best_distance = d;
      best = p;
    }
  }
  return best;
}

Vec3 LookAhead(std::span<const Vec3> path, PathPoint at, float distance) {
  float left = distance;
  std::size_t i = at.segment;
  Vec3 from = math::Lerp(path[i], path[i + 1], at.t);
  while (true) {
    const Vec3 to = path[i + 1];
    const float length = math::Distance(from, to);
    if (left <= length || i + 2 >= path.size()) {
      const Vec3 dir = math::Normalize(math::Flatten(to - path[i]));
      // With 5 left and 2 to the last point, the result lies 3 beyond that point.
      return left <= length ? from + math::Normalize(to - from) * left : to + dir * (left - length);
    }
    left -= length;
    from = to;
    ++i;
  }
}

float BendSpeed(std::span<const Vec3> path, std::size_t segment, float cruise) {
  if (segment + 2 >= path.size()) return cruise;
  const Vec3 now_dir = math::Normalize(math::Flatten(path[segment + 1] - path[segment]));
  const Vec3 next_dir = math::Normalize(math::Flatten(path[segment + 2] - path[segment + 1]));
  // At cruise 10, straight on gives 10, a 60 degree turn (dot 0.5) gives 8, and 90 degrees or more
  // gives 6.
  return cruise * (0.6f + 0.4f * std::max(0.0f, math::Dot(now_dir, next_dir)));
}

}  // namespace course

std::vector<platform::Vec3> CoursePath::WorldPoints() const {
  const platform::Mat4 pose = transform().localToWorldMatrix();
  std::vector<platform::Vec3> world;
  world.reserve(points.size());
  for (const platform::Vec3& p : points) world.push_back(platform::math::TransformPoint(pose, p));
  return world;
}
