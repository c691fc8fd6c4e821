/*
 * Checks the vector half of the math library: axis constants, normalizing, interpolation, angles,
 * projections and finiteness tests. Results that come out of rounding arithmetic go through
 * VecNear or EXPECT_NEAR, while results a function should hand back untouched, such as a reached
 * target or a zero vector, are compared exactly. Several cases tie functions to each other, so
 * that SignedAngle, AngleAxis and Rotate must share one sign convention.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/math/math.hpp"
#include "tests/platform/math/math_test_util.hpp"

namespace platform::math {
namespace {

using test::VecNear;

TEST(MathVector, AxesFollowTheEngineFrame) {
  // x right, y up, z forward: up x forward = right.
  EXPECT_TRUE(VecNear(Cross(kUp, kForward), kRight));
  EXPECT_TRUE(VecNear(kDown, -kUp));
  EXPECT_TRUE(VecNear(kBack, -kForward));
  EXPECT_TRUE(VecNear(kLeft, -kRight));
}

// The threshold itself still counts as zero: a length of 1e-5 gives the zero vector, and 1.1e-5 is
// scaled up to a full unit vector.
TEST(MathVector, NormalizeCutsOffAtTheThreshold) {
  EXPECT_EQ(Normalize(Vec3(1e-5f, 0, 0)), kZero3);
  EXPECT_TRUE(VecNear(Normalize(Vec3(1.1e-5f, 0, 0)), kRight));
  EXPECT_EQ(Normalize(Vec2(0, 1e-5f)), Vec2(0.0f));
  EXPECT_NEAR(glm::length(Normalize(Vec2(0, 1.1e-5f))), 1.0f, 1e-6f);
  EXPECT_TRUE(VecNear(Normalize(Vec3(3, 0, -4)), Vec3(0.6f, 0, -0.8f)));
}

TEST(MathVector, SlerpTurnsDirectionAndLerpsLength) {
  struct Case {
    Vec3 a, b;
    float t;
    Vec3 expected;
  };
  // At the halfway point the length is (1 + 3) / 2 = 2, and each component is 2 * cos 45° = √2.
  const float r = std::sqrt(2.0f);
  const Case cases[] = {
      {{1, 0, 0}, {0, 0, 3}, 0.5f, {r, 0, r}},    // length 2 at 45 degrees
      {{1, 0, 0}, {0, 0, 3}, -1.0f, {1, 0, 0}},   // t clamped
      {{1, 0, 0}, {0, 0, 3}, 2.0f, {0, 0, 3}},
      {{1, 0, 0}, {3, 0, 0}, 0.5f, {2, 0, 0}},    // parallel
      {{0, 0, 0}, {0, 0, 4}, 0.5f, {0, 0, 2}},    // zero end: straight lerp
      {{0, 0, 1}, {0, 0, -1}, 0.5f, {1, 0, 0}},   // opposite: turns about the vertical
      {{0, 2, 0}, {0, -2, 0}, 0.5f, {0, 0, 2}},   // opposite along the vertical: turns about x
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(VecNear(Slerp(c.a, c.b, c.t), c.expected, 1e-5f))
        << glm::to_string(c.a) << " -> " << glm::to_string(c.b) << " at " << c.t;
  }
}

// The ends are about 1e-4 radians short of opposite, so the sine that slerp divides by is tiny.
// The midpoint must still have unit length and split the angle evenly, without falling into the
// handling for exactly opposite vectors.
TEST(MathVector, SlerpNearlyOppositeStaysOnTheArc) {
  const Vec3 a(0, 0, 1);
  const Vec3 b = Normalize(Vec3(1e-4f, 0, -1));
  const Vec3 mid = Slerp(a, b, 0.5f);
  EXPECT_NEAR(Magnitude(mid), 1.0f, 1e-5f);
  EXPECT_NEAR(Angle(a, mid), Angle(a, b) * 0.5f, 1e-2f);
  EXPECT_NEAR(Angle(mid, b), Angle(a, b) * 0.5f, 1e-2f);
}

TEST(MathVector, MoveTowardsAndClampMagnitude) {
  EXPECT_TRUE(VecNear(MoveTowards(Vec3(0), Vec3(0, 0, 10), 3.0f), Vec3(0, 0, 3)));
  EXPECT_EQ(MoveTowards(Vec3(1, 2, 3), Vec3(1, 2, 4), 5.0f), Vec3(1, 2, 4));
  // With no distance to cover there is no direction to normalize, so the start must come back
  // without a division by zero.
  EXPECT_EQ(MoveTowards(Vec3(1, 2, 3), Vec3(1, 2, 3), 0.0f), Vec3(1, 2, 3));
  EXPECT_TRUE(VecNear(ClampMagnitude(Vec3(3, 4, 0), 2.5f), Vec3(1.5f, 2, 0)));
  EXPECT_EQ(ClampMagnitude(Vec3(3, 4, 0), 6.0f), Vec3(3, 4, 0));
  // A negative limit acts as 0.
  EXPECT_EQ(ClampMagnitude(Vec3(3, 4, 0), -1.0f), kZero3);
}

TEST(MathVector, AnglesInDegrees) {
  struct Case {
    Vec3 from, to;
    float angle;
  };
  const Case cases[] = {
      {kRight, kForward, 90},
      {kRight, kLeft, 180},
      {kRight, Vec3(5, 0, 0), 0},
      {kRight, Vec3(1, 1, 0), 45},
      {kRight, Vec3(1, 1e-4f, 0), 0.005729578f},  // acos(dot) would round this to 0
      {kZero3, kForward, 0},
      {kRight, Vec3(1e-6f, 0, 0), 0},
  };
  // The tolerance grows with the angle, to 0.018 at 180 degrees. Its floor of 1e-4 is still far
  // below 0.0057, so the tiny-angle row cannot pass with a result of 0.
  for (const Case& c : cases) {
    EXPECT_NEAR(Angle(c.from, c.to), c.angle, std::max(1e-4f, c.angle * 1e-4f))
        << glm::to_string(c.from) << " to " << glm::to_string(c.to);
  }
  // The sign agrees with AngleAxis: a positive angle about up turns forward to right.
  EXPECT_NEAR(SignedAngle(kForward, kRight, kUp), 90.0f, 1e-4f);
  EXPECT_NEAR(SignedAngle(kRight, kForward, kUp), -90.0f, 1e-4f);
  // Negating the axis also negates the signed angle, and a negative turn about the opposite axis
  // is the same rotation, so from must still land on to.
  const Vec3 from(1, 2, 3), to(-2, 0.5f, 1), axis = Normalize(Cross(from, to));
  EXPECT_TRUE(VecNear(Rotate(AngleAxis(SignedAngle(from, to, -axis), -axis), Normalize(from)),
                      Normalize(to)));
}

TEST(MathVector, ProjectionsAndReflection) {
  // Dividing by the squared length of the normal makes its scale drop out: 10 / 25 * 5 = 2.
  EXPECT_TRUE(VecNear(Project(Vec3(1, 2, 3), Vec3(0, 5, 0)), Vec3(0, 2, 0)));  // normal need not be unit
  EXPECT_EQ(Project(Vec3(1, 2, 3), kZero3), kZero3);
  EXPECT_TRUE(VecNear(ProjectOnPlane(Vec3(1, 2, 3), Vec3(0, 5, 0)), Vec3(1, 0, 3)));
  EXPECT_TRUE(VecNear(Reflect(Vec3(1, -1, 0), kUp), Vec3(1, 1, 0)));
  EXPECT_EQ(Flatten(Vec3(1, 2, 3)), Vec3(1, 0, 3));
  EXPECT_EQ(Scale(Vec3(1, 2, 3), Vec3(2, -1, 0)), Vec3(2, -2, 0));
}

TEST(MathVector, FiniteChecks) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_TRUE(IsFinite(Vec3(1, -2, 3)));
  EXPECT_FALSE(IsFinite(kInfinity3));
  EXPECT_FALSE(IsFinite(Vec3(0, 0, -inf)));
  EXPECT_FALSE(IsFinite(Vec3(0, nan, 0)));
  EXPECT_TRUE(HasNaN(Vec3(0, nan, 0)));
  // Infinity is not NaN, so HasNaN is not simply the opposite of IsFinite.
  EXPECT_FALSE(HasNaN(kNegInfinity3));
}

}  // namespace
}  // namespace platform::math
