/*
 * Pins down the scalar math functions with small tables of inputs and expected results, then
 * follows the spring smoothing functions over many steps. A table test walks its rows in one loop
 * and streams the inputs into the failure message, so a broken row can be identified. SmoothDamp
 * and SmoothDampAngle carry state between calls: the caller owns the velocity, passes it by
 * reference and must feed it back together with the returned position. The loops over those
 * functions therefore check the whole path, not just where it ends.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>

#include "platform/math/math.hpp"

namespace platform::math {
namespace {

// Besides being an input value, infinity is passed as maxSpeed to SmoothDamp to lift its speed
// cap.
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(MathApproximately, FloatToleranceIsRelativeWithAnAbsoluteFloor) {
  struct Case {
    float a, b;
    bool expected;
  };
  // The infinity row needs care because inf - inf is NaN, so a bare test on the difference would
  // reject two equal infinities. Near zero the floor lies between 7 and 9 epsilons.
  const Case cases[] = {
      {1.0f, 1.0f + 5e-7f, true},      // inside 1e-6 relative
      {1.0f, 1.0f + 2e-6f, false},
      {1e6f, 1e6f + 0.5f, true},       // relative tolerance is 1 here
      {1e6f, 1e6f + 2.0f, false},
      {0.0f, FLT_EPSILON * 7.0f, true}, // absolute floor near zero
      {0.0f, FLT_EPSILON * 9.0f, false},
      {-1.0f, 1.0f, false},
      {kInf, kInf, true},
      {kNaN, kNaN, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Approximately(c.a, c.b), c.expected) << c.a << " vs " << c.b;
    // A tolerance scaled by just one of the operands could accept a pair in one order and reject
    // it in the other.
    EXPECT_EQ(Approximately(c.b, c.a), c.expected) << "symmetry: " << c.b << " vs " << c.a;
  }
}

TEST(MathApproximately, VectorsCompareBySquaredDistance) {
  // The cut is a squared distance of 1e-10, i.e. a distance of 1e-5.
  EXPECT_TRUE(Approximately(Vec3(1, 2, 3), Vec3(1, 2, 3.000009f)));
  // The gap of 2e-5 squares to 4e-10, four times the cut, while the 9e-6 gap above squares to
  // 8.1e-11 and stays just below it.
  EXPECT_FALSE(Approximately(Vec3(1, 2, 3), Vec3(1, 2, 3.00002f)));
  EXPECT_TRUE(Approximately(Vec2(5, 5), Vec2(5.000009f, 5)));
  EXPECT_FALSE(Approximately(Vec2(5, 5), Vec2(5.00002f, 5)));
  EXPECT_TRUE(IsZero(Vec3(9e-6f, 0, 0)));
  EXPECT_FALSE(IsZero(Vec3(1.1e-5f, 0, 0)));
}

TEST(MathApproximately, QuaternionsIgnoreSignAndSeeSmallAngles) {
  const Quat q = AngleAxis(40.0f, Vec3(1, 2, 3));
  // q and -q describe the same rotation, so the comparison has to ignore the overall sign.
  EXPECT_TRUE(Approximately(q, -q));
  EXPECT_TRUE(Approximately(q, q * AngleAxis(0.05f, kUp)));
  // The cut falls between 0.05 and 0.2 degrees. The quaternion dot product sees half the angle, so
  // these turns leave it roughly 1e-7 and 1.5e-6 short of 1, close to float resolution.
  EXPECT_FALSE(Approximately(q, q * AngleAxis(0.2f, kUp)));
}

TEST(MathScalar, InterpolationClampsWhereDocumented) {
  EXPECT_FLOAT_EQ(Lerp(0.0f, 10.0f, 0.25f), 2.5f);
  EXPECT_FLOAT_EQ(Lerp(0.0f, 10.0f, -1.0f), 0.0f);
  EXPECT_FLOAT_EQ(Lerp(0.0f, 10.0f, 2.0f), 10.0f);
  EXPECT_FLOAT_EQ(LerpUnclamped(0.0f, 10.0f, 2.0f), 20.0f);
  // A descending range works too: (2.5 - 10) / (0 - 10) = 0.75.
  EXPECT_FLOAT_EQ(InverseLerp(10.0f, 0.0f, 2.5f), 0.75f);
  EXPECT_FLOAT_EQ(InverseLerp(0.0f, 10.0f, 15.0f), 1.0f);
  EXPECT_FLOAT_EQ(InverseLerp(5.0f, 5.0f, 7.0f), 0.0f);  // empty range, no NaN
  // With t = 0.25 the cubic gives 3 * 0.0625 - 2 * 0.015625 = 0.15625, a fraction of the range of
  // 10.
  EXPECT_FLOAT_EQ(SmoothStep(0.0f, 10.0f, 0.25f), 1.5625f);
  EXPECT_FLOAT_EQ(SmoothStep(0.0f, 10.0f, 0.5f), 5.0f);
  EXPECT_FLOAT_EQ(SmoothStep(0.0f, 10.0f, -1.0f), 0.0f);
  EXPECT_FLOAT_EQ(SmoothStep(0.0f, 10.0f, 2.0f), 10.0f);
  EXPECT_FLOAT_EQ(Clamp(5.0f, -1.0f, 1.0f), 1.0f);
  EXPECT_FLOAT_EQ(Clamp01(-3.0f), 0.0f);
}

// Repeat wraps with a floor, not a truncation: -0.5 / 2 floors to -1, giving -0.5 + 2 = 1.5.
// PingPong has a period of twice the length, so -0.5 becomes 3.5 and folds back to 2 - |3.5 - 2| =
// 0.5.
TEST(MathScalar, RepeatAndPingPongWrapNegativeInput) {
  struct Case {
    float t, length, repeat, pingPong;
  };
  const Case cases[] = {
      {5.5f, 2.0f, 1.5f, 1.5f},
      {-0.5f, 2.0f, 1.5f, 0.5f},
      {-2.0f, 2.0f, 0.0f, 2.0f},
      {3.0f, 2.0f, 1.0f, 1.0f},
      {4.0f, 2.0f, 0.0f, 0.0f},
      {1.0f, 0.0f, 0.0f, 0.0f},  // degenerate length: 0, not NaN
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(Repeat(c.t, c.length), c.repeat) << "Repeat(" << c.t << ", " << c.length << ")";
    EXPECT_FLOAT_EQ(PingPong(c.t, c.length), c.pingPong) << "PingPong(" << c.t << ", " << c.length << ")";
  }
  // t / length rounds up to 9 here, so the raw formula gives a tiny negative result.
  const float r = Repeat(0.899999976f, 0.1f);
  // Both bounds are inclusive: rounding may place the result on either end of the range, but not
  // outside it.
  EXPECT_GE(r, 0.0f);
  EXPECT_LE(r, 0.1f);
}

// Results lie in (-180, 180]. An exact half turn is reported as +180 whichever way it is asked,
// while 0 to 181 is already shorter backwards, at -179.
TEST(MathScalar, AnglesTakeTheShorterArc) {
  struct Case {
    float current, target, delta;
  };
  const Case cases[] = {
      {10, 350, -20}, {350, 10, 20}, {0, 180, 180}, {180, 0, 180}, {0, -180, 180},
      {0, 181, -179}, {0, 540, 180}, {720, 10, 10}, {-45, 45, 90},  {90, 90, 0},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(DeltaAngle(c.current, c.target), c.delta, 1e-4f) << c.current << " -> " << c.target;
  }
  // The result is not wrapped: half of the +20 arc added to 350 gives 360, not 0, so an animated
  // angle has no jump.
  EXPECT_FLOAT_EQ(LerpAngle(350.0f, 10.0f, 0.5f), 360.0f);
  EXPECT_FLOAT_EQ(LerpAngle(350.0f, 10.0f, 2.0f), 370.0f);  // t clamped
  EXPECT_FLOAT_EQ(MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
  // Once the step covers the remaining 20 degrees, the target is returned as it was passed in: 10,
  // not the equivalent 370.
  EXPECT_FLOAT_EQ(MoveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f);
}

TEST(MathScalar, MoveTowardsStopsAtTarget) {
  EXPECT_FLOAT_EQ(MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
  EXPECT_FLOAT_EQ(MoveTowards(10.0f, 0.0f, 3.0f), 7.0f);
  EXPECT_FLOAT_EQ(MoveTowards(0.0f, 10.0f, 20.0f), 10.0f);
}

TEST(MathScalar, WrapAngles) {
  struct Case {
    float in, wrap360, wrap180;
  };
  const Case cases[] = {
      {-90, 270, -90}, {360, 0, 0},    {540, 180, 180},  {-180, 180, 180},
      {190, 190, -170}, {-720, 0, 0},  {725, 5, 5},      {-1e-6f, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(WrapAngle360(c.in), c.wrap360, 1e-4f) << c.in;
    EXPECT_NEAR(WrapAngle180(c.in), c.wrap180, 1e-4f) << c.in;
    // Adding 360 to -1e-6 rounds to exactly 360 in float, because neighbouring floats are about
    // 3e-5 apart there. The half-open range needs its own check, since a result of 360 must come
    // back as 0.
    EXPECT_LT(WrapAngle360(c.in), 360.0f) << c.in;
    // EXPECT_NEAR treats -0 and +0 as equal, so the sign bit is tested separately; a remainder of
    // -720 by 360 can be negative zero.
    EXPECT_FALSE(std::signbit(WrapAngle360(c.in))) << c.in;
  }
}

TEST(MathScalar, SmallHelpers) {
  EXPECT_EQ(Sign(0.0f), 1.0f);
  // Negative zero compares equal to zero and so counts as positive; the sign bit has no say.
  EXPECT_EQ(Sign(-0.0f), 1.0f);
  EXPECT_EQ(Sign(-2.0f), -1.0f);
  EXPECT_EQ(SafeDivide(6.0f, 3.0f), 2.0f);
  EXPECT_EQ(SafeDivide(1.0f, 0.0f), 0.0f);
  EXPECT_EQ(SafeDivide(1.0f, 0.0f, 5.0f), 5.0f);
  EXPECT_FLOAT_EQ(Atan2Deg(1.0f, -1.0f), 135.0f);
  // Dot products of unit vectors can round just past 1.
  EXPECT_EQ(AcosDeg(1.0000001f), 0.0f);
  // std::acos returns NaN outside [-1, 1], so the input has to be clamped first: -2 becomes -1,
  // which is 180 degrees.
  EXPECT_FLOAT_EQ(AcosDeg(-2.0f), 180.0f);
}

// Casting an out-of-range float or NaN to int is undefined behaviour in C++, so these functions
// must settle such inputs before the cast: NaN gives 0 and anything too large saturates. A bound
// written as x > float(INT_MAX) would let 2^31 through, since INT_MAX itself rounds up to 2^31 as
// a float.
TEST(MathScalar, FloatToIntIsDefinedEverywhere) {
  struct Case {
    float in;
    int floor, ceil, round;
  };
  const Case cases[] = {
      {1.5f, 1, 2, 2},
      {-1.5f, -2, -1, -2},  // halves round away from zero
      {2.5f, 2, 3, 3},
      {-0.2f, -1, 0, 0},
      {kNaN, 0, 0, 0},
      {kInf, INT_MAX, INT_MAX, INT_MAX},
      {-kInf, INT_MIN, INT_MIN, INT_MIN},
      {3e9f, INT_MAX, INT_MAX, INT_MAX},
      {-3e9f, INT_MIN, INT_MIN, INT_MIN},
      {-2147483648.0f, INT_MIN, INT_MIN, INT_MIN},          // representable, not clamped
      {2147483520.0f, 2147483520, 2147483520, 2147483520},  // largest float below 2^31
      {2147483648.0f, INT_MAX, INT_MAX, INT_MAX},           // float(INT_MAX) is out of range
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FloorToInt(c.in), c.floor) << c.in;
    EXPECT_EQ(CeilToInt(c.in), c.ceil) << c.in;
    EXPECT_EQ(RoundToInt(c.in), c.round) << c.in;
  }
}

TEST(MathSmoothDamp, OneStepMatchesKnownValue) {
  // omega = 2, x = 0.2, decay = 1 / 1.22108 = 0.818947.
  float velocity = 0.0f;
  // The offset from the target is -10 and the step term is (0 + 2 * -10) * 0.1 = -2. The position
  // is then 10 + (-10 - 2) * 0.818947 = 0.1726, and the velocity (0 - 2 * -2) * 0.818947 = 3.2758.
  const float out = SmoothDamp(0.0f, 10.0f, velocity, 1.0f, kInf, 0.1f);
  EXPECT_NEAR(out, 0.172634f, 1e-5f);
  EXPECT_NEAR(velocity, 3.275788f, 1e-5f);
}

TEST(MathSmoothDamp, TracksCriticallyDampedSpringWithoutOvershoot) {
  // Exact solution from rest: x(t) = target - d (1 + omega t) e^(-omega t), omega = 2 / smoothTime.
  const float target = 10.0f;
  const float dt = 1.0f / 60.0f;
  float x = 0.0f;
  float v = 0.0f;
  float previous = x;
  for (int step = 1; step <= 300; ++step) {
    x = SmoothDamp(x, target, v, 0.5f, kInf, dt);
    // Equality is allowed because the position stops changing once the remaining move is below
    // float resolution.
    ASSERT_GE(x, previous) << "moved backwards at step " << step;
    ASSERT_LE(x, target) << "overshot at step " << step;
    previous = x;
    if (step == 30) {  // t = 0.5 s, omega t = 2; the decay is a rational fit of exp, within 0.2%
      // The exact value is 10 - 30 * e^-2, about 5.94.
      EXPECT_NEAR(x, target - 10.0f * 3.0f * std::exp(-2.0f), 0.02f);
    }
  }
  EXPECT_NEAR(x, target, 1e-3f);
}

TEST(MathSmoothDamp, StartingVelocityTowardsTargetDoesNotOvershoot) {
  // A fast incoming velocity would carry the spring past the target in one big step.
  float v = 100.0f;
  const float out = SmoothDamp(9.0f, 10.0f, v, 0.1f, kInf, 0.1f);
  // Here omega is 20 and the decay about 0.147, so the unclamped step would land at 10 + (-1 + 8)
  // * 0.147, about 11.03. The overshoot guard returns the target itself and zeroes the velocity,
  // hence the exact comparisons.
  EXPECT_EQ(out, 10.0f);
  EXPECT_EQ(v, 0.0f);
}

TEST(MathSmoothDamp, MaxSpeedCapsTheSteadyChaseSpeed) {
  float x = 0.0f;
  float v = 0.0f;
  float fastest = 0.0f;
  for (int step = 0; step < 600; ++step) {
    // The distance the spring sees is cut to maxSpeed * smoothTime = 2, so the target seems to
    // stay 2 units ahead and the velocity levels out at 2.
    x = SmoothDamp(x, 1000.0f, v, 1.0f, 2.0f, 1.0f / 60.0f);
    fastest = std::max(fastest, v);
  }
  EXPECT_NEAR(v, 2.0f, 0.02f);
  EXPECT_LE(fastest, 2.0f * 1.01f);
}

TEST(MathSmoothDamp, DegenerateTimesStayFinite) {
  float v = 3.0f;
  // The velocity must survive a zero time step, and nothing may be divided by that step.
  EXPECT_EQ(SmoothDamp(1.0f, 1.0f, v, 0.5f, kInf, 0.0f), 1.0f);  // no time passes
  EXPECT_EQ(v, 3.0f);
  v = 0.0f;
  // An unclamped smoothTime of 0 would make omega = 2 / smoothTime infinite.
  const float snapped = SmoothDamp(0.0f, 5.0f, v, 0.0f, kInf, 1.0f / 60.0f);  // smoothTime clamps
  EXPECT_TRUE(std::isfinite(snapped));
  EXPECT_TRUE(std::isfinite(v));
  EXPECT_NEAR(snapped, 5.0f, 1e-3f);
}

TEST(MathSmoothDamp, VectorConvergesAlongTheLine) {
  const Vec3 start(0, 0, 0);
  const Vec3 target(3, -4, 12);
  Vec3 x = start;
  Vec3 v(0.0f);
  for (int step = 0; step < 300; ++step) {
    x = SmoothDamp(x, target, v, 0.3f, kInf, 1.0f / 60.0f);
    // The dot product turns negative as soon as x passes the plane through the target at right
    // angles to the path.
    ASSERT_GE(Dot(target - x, target - start), 0.0f) << "overshot at step " << step;
    // The cross product is scaled by the path length of 13, so this bound allows a sideways drift
    // of about 7.7e-5.
    ASSERT_LT(Magnitude(Cross(x - start, target - start)), 1e-3f) << "left the line at step " << step;
  }
  EXPECT_LT(Distance(x, target), 1e-3f);

  // Change per step is capped by maxSpeed * smoothTime, measured as a length.
  v = Vec3(0.0f);
  x = SmoothDamp(Vec3(0.0f), Vec3(1000, 0, 0), v, 1.0f, 2.0f, 1.0f / 60.0f);
  EXPECT_LT(Magnitude(x), 2.0f / 60.0f);
}

TEST(MathSmoothDamp, AngleGoesTheShortWayAcrossZero) {
  float angle = 350.0f;
  float v = 0.0f;
  for (int step = 0; step < 240; ++step) {
    // The angle is fed back unwrapped and climbs from 350 towards 370. Wrapping it to 10 on the
    // way would fail the check below.
    const float next = SmoothDampAngle(angle, 10.0f, v, 0.3f, kInf, 1.0f / 60.0f);
    ASSERT_GE(next, angle) << "turned the long way at step " << step;
    angle = next;
  }
  EXPECT_NEAR(DeltaAngle(angle, 10.0f), 0.0f, 1e-2f);
  EXPECT_LE(angle, 370.0f + 1e-3f);
}

}  // namespace
}  // namespace platform::math
