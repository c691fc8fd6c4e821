/*
 * Checks the course helpers on short hand-made paths: finding the nearest point, looking ahead,
 * and slowing for bends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/level/course_path.hpp"

namespace {

using platform::Vec3;

// An L-shaped course: 10 m along +z, then 10 m along +x, climbing 1 m on the way.
const std::vector<Vec3> kPath{{0, 0, 0}, {0, 0, 10}, {10, 1, 10}};

void ExpectNear(Vec3 got, Vec3 want, const char* name) {
  EXPECT_NEAR(got.x, want.x, 1e-4f) << name;
  EXPECT_NEAR(got.y, want.y, 1e-4f) << name;
  EXPECT_NEAR(got.z, want.z, 1e-4f) << name;
}

TEST(CourseGeometryTest, TheNearestPointSearchesForwardOnTheGround) {
  struct Case {
    const char* name;
    std::size_t from;
    Vec3 position;
    std::size_t segment;
    float t;
  };
  // Height is ignored: (6, 0, 12) lies 6 m along the 10 m second leg, so t is 0.6, where counting
  // the climb would give about 0.594. Past either end t stops at 0 or 1.
  const Case cases[] = {
      {"beside the first segment", 0, {2, 5, 4}, 0, 0.4f},
      {"before the start", 0, {0, 0, -3}, 0, 0.0f},
      {"past the corner", 0, {6, 0, 12}, 1, 0.6f},
      {"past the end", 1, {15, 0, 10}, 1, 1.0f},
      {"never back from the segment in play", 1, {0, 0, 2}, 1, 0.0f},
  };
  for (const Case& c : cases) {
    const course::PathPoint p = course::Nearest(kPath, c.from, c.position);
    EXPECT_EQ(p.segment, c.segment) << c.name;
    EXPECT_NEAR(p.t, c.t, 1e-5f) << c.name;
  }
}

TEST(CourseGeometryTest, TheLookAheadFollowsTheCourseAndRunsStraightOnPastItsEnd) {
  struct Case {
    const char* name;
    course::PathPoint at;
    float distance;
    Vec3 target;
  };
  // Distance includes the climb. From 0.8 of the first leg 2 m remain, so 1 m goes along the
  // slope. Past the end the line runs level, keeping y at 1.
  const Case cases[] = {
      {"within the segment", {0, 0.2f}, 3.0f, {0, 0, 5}},
      {"round the corner", {0, 0.8f}, 3.0f, {1 / std::sqrt(1.01f), 0.1f / std::sqrt(1.01f), 10}},
      {"past the end", {1, 1.0f}, 4.0f, {14, 1, 10}},
  };
  for (const Case& c : cases) ExpectNear(course::LookAhead(kPath, c.at, c.distance), c.target, c.name);
}

TEST(CourseGeometryTest, BendsSlowTheCruiseDownToSixTenthsAtARightAngle) {
  struct Case {
    const char* name;
    std::vector<Vec3> path;
    std::size_t segment;
    float speed;
  };
  // The factor is 0.6 + 0.4 * cos(bend), with a negative cosine taken as 0: 45 degrees gives about
  // 6.18, 90 degrees or more 4.2. Climbing is no bend, and the last segment has none ahead.
  const Case cases[] = {
      {"straight on", {{0, 0, 0}, {0, 0, 5}, {0, 3, 10}}, 0, 7.0f},
      {"half a right angle", {{0, 0, 0}, {0, 0, 5}, {5, 0, 10}}, 0, 7.0f * (0.6f + 0.4f * std::sqrt(0.5f))},
      {"a right angle", {{0, 0, 0}, {0, 0, 5}, {5, 0, 5}}, 0, 4.2f},
      {"turning back", {{0, 0, 0}, {0, 0, 5}, {0, 0, 1}}, 0, 4.2f},
      {"the last segment", {{0, 0, 0}, {0, 0, 5}, {5, 0, 5}}, 1, 7.0f},
  };
  for (const Case& c : cases) EXPECT_NEAR(course::BendSpeed(c.path, c.segment, 7.0f), c.speed, 1e-5f) << c.name;
}

}  // namespace
