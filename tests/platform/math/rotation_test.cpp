/*
 * Checks the rotation and matrix helpers by applying them to directions with known results. Angles
 * are in degrees, and the frame has x to the right, y up and z forward. Since q and -q are the
 * same turn, rotations are mostly compared through SameRotation and vectors through VecNear. Exact
 * equality is kept for inputs that define no rotation, where the result must be the identity
 * itself. Most tests walk a local table and print the failing row.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/math.hpp"
#include "tests/platform/math/math_test_util.hpp"

namespace platform::math {
namespace {

using test::SameRotation;
using test::VecNear;

TEST(MathRotation, PositiveAnglesFollowTheEngineFrame) {
  // Each row turns `v` by `q`. The Euler and FromYaw rows repeat the axis-angle ones, so the ways
  // of building a rotation cannot drift apart in sign.
  struct Case {
    const char* name;
    Quat q;
    Vec3 v, expected;
  };
  const Case cases[] = {
      {"yaw turns forward to the right", AngleAxis(90, kUp), kForward, kRight},
      {"pitch puts the nose down", AngleAxis(90, kRight), kForward, kDown},
      {"roll lifts right up", AngleAxis(90, kForward), kRight, kUp},
      {"Euler yaw", Euler(0, 90, 0), kForward, kRight},
      {"Euler pitch", Euler(90, 0, 0), kForward, kDown},
      {"Euler roll", Euler(0, 0, 90), kRight, kUp},
      {"FromYaw", FromYaw(90), kForward, kRight},
  };
  for (const Case& c : cases) EXPECT_TRUE(VecNear(Rotate(c.q, c.v), c.expected)) << c.name;
}

TEST(MathRotation, AngleAxisNormalisesTheAxis) {
  EXPECT_TRUE(SameRotation(AngleAxis(30, Vec3(0, 5, 0)), AngleAxis(30, kUp)));
  // A zero axis cannot be normalised, so the result is the identity and not NaN.
  EXPECT_EQ(AngleAxis(30, kZero3), kIdentity);
}

TEST(MathRotation, EulerAppliesRollThenPitchThenYaw) {
  // Pitch happens in the yawed frame and roll never moves the nose.
  const Vec3 nose(std::cos(30 * kDeg2Rad), -0.5f, 0);
  // A pitch of 30 gives (0, -0.5, 0.866), and the yaw of 90 then swings the z part onto x. In the
  // other order, the nose would not dip.
  EXPECT_TRUE(VecNear(Forward(Euler(30, 90, 0)), nose));
  EXPECT_TRUE(VecNear(Forward(Euler(30, 90, 45)), nose));
  EXPECT_TRUE(VecNear(Right(Euler(30, 90, 0)), kBack));
  EXPECT_TRUE(VecNear(Up(Euler(0, 0, 90)), kLeft));
  EXPECT_TRUE(SameRotation(Euler(Vec3(10, 20, 30)), Euler(10, 20, 30)));
}

TEST(MathRotation, EulerAnglesOfSingleAxisRotations) {
  struct Case {
    Vec3 in, out;
  };
  const Case cases[] = {
      {{30, 0, 0}, {30, 0, 0}},   {{0, 30, 0}, {0, 30, 0}},  {{0, 0, 30}, {0, 0, 30}},
      {{-30, 0, 0}, {330, 0, 0}}, {{0, 400, 0}, {0, 40, 0}}, {{0, -90, 0}, {0, 270, 0}},
      {{0, 180, 0}, {0, 180, 0}}, {{0, 0, -170}, {0, 0, 190}},
  };
  for (const Case& c : cases) {
    const Vec3 e = EulerAngles(Euler(c.in));
    for (int i = 0; i < 3; ++i) {
      // Compared as an angular difference, so an answer just below 360 still matches an expected
      // 0.
      EXPECT_NEAR(DeltaAngle(e[i], c.out[i]), 0.0f, 1e-3f) << glm::to_string(c.in) << " -> " << glm::to_string(e);
    }
  }
}

TEST(MathRotation, EulerAnglesRoundTripToTheSameRotation) {
  const Vec3 cases[] = {
      {0, 0, 0},      {30, 40, 50},    {-30, -40, -50}, {400, 725, -370}, {135, 45, 90},
      {180, 0, 0},    {90, 40, 50},    {-90, 40, 50},   {270, 10, 20},    {89.9f, 10, 20},
      {-89.99f, 200, 30}, {90.001f, -60, 120}, {45, 180, 180}, {-120, 300, -15},
  };
  for (const Vec3& in : cases) {
    const Quat q = Euler(in);
    const Vec3 e = EulerAngles(q);
    // Compares rotations and not the angles, because several triples name one turn: (135,45,90) is
    // the same as (45,225,270).
    EXPECT_TRUE(SameRotation(Euler(e), q)) << glm::to_string(in) << " -> " << glm::to_string(e);
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(e[i], 0.0f) << glm::to_string(in);
      EXPECT_LT(e[i], 360.0f) << glm::to_string(in);
    }
    // Pitch stays within 90 degrees of level, written as 0 to 90 or 270 to 360. That is what makes
    // the answer unique away from the poles.
    EXPECT_TRUE(e.x <= 90.0f || e.x >= 270.0f) << "pitch out of range: " << glm::to_string(e);
  }
  // Scale does not change the answer.
  EXPECT_TRUE(VecNear(EulerAngles(Euler(30, 40, 50) * 3.0f), Vec3(30, 40, 50), 1e-3f));
}

TEST(MathRotation, EulerAnglesAtThePolesPutAllTurnIntoYaw) {
  // Nose straight down: only yaw - roll is defined. Straight up: yaw + roll.
  EXPECT_TRUE(VecNear(EulerAngles(Euler(90, 40, 50)), Vec3(90, 350, 0), 1e-3f));
  // Yaw takes 40 + 50 = 90 and roll becomes 0, with the pitch of -90 read as 270. Nose down, 40 -
  // 50 = -10 is reported as 350.
  EXPECT_TRUE(VecNear(EulerAngles(Euler(-90, 40, 50)), Vec3(270, 90, 0), 1e-3f));
  EXPECT_TRUE(VecNear(EulerAngles(Euler(90, 0, 0)), Vec3(90, 0, 0), 1e-3f));
}

TEST(MathRotation, LookRotationPointsForwardAndKeepsUpUp) {
  const Vec3 directions[] = {
      kForward, kRight, kLeft, kBack, {1, 1, 1}, {1, -2, 0.5f}, {-3, 0.1f, -4}, {0, -1, 1e-3f}, {0, 7, 0.2f},
  };
  for (const Vec3& d : directions) {
    const Quat q = LookRotation(d);
    EXPECT_TRUE(VecNear(Forward(q), Normalize(d))) << glm::to_string(d);
    // Forward alone leaves the roll open; an up that never points below the horizon and a level
    // right vector pin it down.
    EXPECT_GE(Up(q).y, 0.0f) << glm::to_string(d);
    EXPECT_NEAR(Right(q).y, 0.0f, 1e-5f) << "rolled: " << glm::to_string(d);
  }
  EXPECT_TRUE(SameRotation(LookRotation(kRight), FromYaw(90)));
  EXPECT_TRUE(SameRotation(LookRotation(Forward(Euler(30, 60, 0))), Euler(30, 60, 0)));
  EXPECT_TRUE(VecNear(Up(LookRotation(kForward, kRight)), kRight));  // custom up
  EXPECT_TRUE(SameRotation(LookRotation(kForward, Vec3(0, 5, 0)), kIdentity));
}

TEST(MathRotation, LookRotationDegenerateInputs) {
  EXPECT_EQ(LookRotation(kZero3), kIdentity);
  // Not zero, but too short to take a direction from, so it is treated like zero.
  EXPECT_EQ(LookRotation(Vec3(0, 0, 1e-6f)), kIdentity);

  // Looking straight up or down is parallel to the default up, so no right vector follows from the
  // two, and the result has to be a plain pitch from level.
  const Quat up = LookRotation(Vec3(0, 3, 0));
  EXPECT_TRUE(VecNear(Forward(up), kUp));
  EXPECT_TRUE(VecNear(Up(up), kBack));  // pitched back, no yaw or roll
  const Quat down = LookRotation(kDown);
  EXPECT_TRUE(VecNear(Forward(down), kDown));
  EXPECT_TRUE(VecNear(Up(down), kForward));
  // An up along forward (or zero) is no help either.
  EXPECT_TRUE(VecNear(Forward(LookRotation(kRight, kZero3)), kRight));
  // An up exactly opposite to the direction is as useless as one along it; the result is the plain
  // half turn.
  EXPECT_TRUE(SameRotation(LookRotation(kBack, kForward), FromYaw(180)));
  const Vec3 diagonal(1, 1, 1);
  EXPECT_TRUE(VecNear(Forward(LookRotation(diagonal, diagonal * 2.0f)), Normalize(diagonal)));
}

TEST(MathRotation, FromToRotationIsTheSmallestTurn) {
  struct Case {
    Vec3 from, to;
  };
  const Case cases[] = {
      {kRight, kUp},
      {kForward, {1, 1, 0}},
      {{0, 0, 5}, {3, 0, 0}},  // lengths do not matter
      {{1, 2, 3}, {1, 2, 3}},
      {kForward, kBack},
      {kUp, kDown},
      {{1, 1, 1}, {-1, -1, -1}},
      {kForward, {1e-4f, 0, -1}},     // nearly opposite
      {kForward, {1e-3f, 1e-3f, -1}},
  };
  for (const Case& c : cases) {
    const Quat q = FromToRotation(c.from, c.to);
    EXPECT_TRUE(VecNear(Rotate(q, Normalize(c.from)), Normalize(c.to)))
        << glm::to_string(c.from) << " -> " << glm::to_string(c.to);
    // Many rotations take one vector to the other. Requiring the turn to be as large as the angle
    // between them leaves just the shortest.
    EXPECT_NEAR(Angle(q, kIdentity), Angle(c.from, c.to), 1e-2f) << glm::to_string(c.from);
  }
  // Turning around goes about the vertical, not head over heels.
  EXPECT_TRUE(SameRotation(FromToRotation(kForward, kBack), AngleAxis(180, kUp)));
  // A zero vector has no direction to turn from.
  EXPECT_EQ(FromToRotation(kZero3, kUp), kIdentity);
}

TEST(MathRotation, InterpolationClampsAndTakesTheShortPath) {
  const Quat a = kIdentity;
  const Quat b = FromYaw(90);
  struct Case {
    const char* name;
    Quat actual, expected;
  };
  // -b is the same rotation as b with the opposite sign, so without a sign flip the halfway point
  // would go the long way round. From 10 to 300 the short way is -70 degrees, and half of it ends
  // at -25. The unclamped rows go beyond the ends: twice 90 is 180.
  const Case cases[] = {
      {"slerp half", Slerp(a, b, 0.5f), FromYaw(45)},
      {"slerp constant speed", Slerp(a, FromYaw(120), 0.25f), FromYaw(30)},
      {"slerp t < 0", Slerp(a, b, -1.0f), a},
      {"slerp t > 1", Slerp(a, b, 2.0f), b},
      {"slerp -b", Slerp(a, -b, 0.5f), FromYaw(45)},
      {"slerp across 0", Slerp(FromYaw(10), FromYaw(300), 0.5f), FromYaw(-25)},
      {"unclamped past b", SlerpUnclamped(a, b, 2.0f), FromYaw(180)},
      {"unclamped before a", SlerpUnclamped(a, b, -0.5f), FromYaw(-45)},
      {"lerp half", Lerp(a, b, 0.5f), FromYaw(45)},
      {"lerp t < 0", Lerp(a, b, -1.0f), a},
      {"lerp t > 1", Lerp(a, b, 2.0f), b},
      {"lerp -b", Lerp(a, -b, 0.5f), FromYaw(45)},
      {"tiny angle", Slerp(a, FromYaw(1e-3f), 0.5f), FromYaw(5e-4f)},
      {"equal ends", Slerp(b, b, 0.3f), b},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(SameRotation(c.actual, c.expected)) << c.name;
    // The comparison of rotations may not notice a wrong length, which the plain lerp has to
    // restore after blending.
    EXPECT_NEAR(glm::length(c.actual), 1.0f, 1e-5f) << c.name;
  }
}

TEST(MathRotation, RotateTowardsStepsAndStops) {
  // The last argument is the largest step in degrees: 30 stops part of the way, while 100 stops at
  // the target and does not overshoot.
  EXPECT_TRUE(SameRotation(RotateTowards(kIdentity, FromYaw(90), 30), FromYaw(30)));
  EXPECT_TRUE(SameRotation(RotateTowards(kIdentity, FromYaw(90), 100), FromYaw(90)));
  EXPECT_TRUE(SameRotation(RotateTowards(FromYaw(90), FromYaw(90), 0), FromYaw(90)));
}

TEST(MathRotation, AngleBetweenRotations) {
  struct Case {
    Quat a, b;
    float degrees;
  };
  const Case cases[] = {
      {kIdentity, FromYaw(90), 90},
      {FromYaw(0), FromYaw(270), 90},
      {AngleAxis(40, {1, 2, 3}), -AngleAxis(40, {1, 2, 3}), 0},
      {kIdentity, AngleAxis(180, kRight), 180},
      {kIdentity, FromYaw(0.01f), 0.01f},  // acos(dot) loses this entirely
  };
  for (const Case& c : cases) {
    // The tolerance is a thousandth of the angle but at least 0.001, which is still tight enough
    // to tell 0.01 degrees from 0.
    EXPECT_NEAR(Angle(c.a, c.b), c.degrees, std::max(1e-3f, c.degrees * 1e-3f)) << c.degrees;
  }
}

TEST(MathRotation, NormalizeQuaternion) {
  EXPECT_EQ(Normalize(Quat(0, 0, 0, 0)), kIdentity);
  // Quat takes w first, so this is a half turn about y with length 3.
  EXPECT_TRUE(SameRotation(Normalize(Quat(0, 0, 3, 0)), Quat(0, 0, 1, 0)));
  EXPECT_TRUE(SameRotation(Normalize(FromYaw(30) * 4.0f), FromYaw(30)));
}

TEST(MathMatrix, TrsScalesThenRotatesThenTranslates) {
  const Vec3 position(10, 20, 30);
  // Forward is scaled to (0,0,3), turned to (3,0,0), then moved. Rotating first would put the
  // vector on x, where the scale is 1. A direction gets the scale and rotation but not the move.
  const Mat4 m = TRS(position, FromYaw(90), Vec3(1, 1, 3));
  EXPECT_TRUE(VecNear(TransformPoint(m, kForward), position + Vec3(3, 0, 0)));
  EXPECT_TRUE(VecNear(TransformDirection(m, kForward), Vec3(3, 0, 0)));
  EXPECT_TRUE(VecNear(TransformPoint(Inverse(m), position + Vec3(3, 0, 0)), kForward, 1e-4f));
  EXPECT_TRUE(VecNear(TransformPoint(TRS(kZero3, Quat(0, 0, 2, 0), kOne3), kForward), kBack));  // unnormalised
}

TEST(MathMatrix, OrthoMapsTheBoxToClipSpace) {
  const Mat4 m = Ortho(-2, 2, -1, 1, 0.1f, 100);
  // The view looks along negative z: the far plane at z = -100 maps to 1 and the near plane at
  // -0.1 to -1.
  EXPECT_TRUE(VecNear(TransformPoint(m, Vec3(2, 1, -100)), Vec3(1, 1, 1), 1e-5f));
  EXPECT_TRUE(VecNear(TransformPoint(m, Vec3(-2, -1, -0.1f)), Vec3(-1, -1, -1), 1e-5f));
}

TEST(MathMatrix, TransformPointDividesByW) {
  Mat4 m(1.0f);
  // Makes w come out as 2 for a point, so the result is halved.
  m[3][3] = 2.0f;
  EXPECT_TRUE(VecNear(TransformPoint(m, Vec3(2, 4, 6)), Vec3(1, 2, 3)));
  m[3][3] = 0.0f;
  EXPECT_TRUE(VecNear(TransformPoint(m, Vec3(2, 4, 6)), Vec3(2, 4, 6)));  // no divide by zero
}

}  // namespace
}  // namespace platform::math
