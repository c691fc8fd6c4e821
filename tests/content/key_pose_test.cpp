// The key-pose layer the figure's clips are written in: limbs reaching for targets, mirrored
// poses, and the smooth keys between them.
#include "content/figure/key_pose.hpp"

#include <gtest/gtest.h>

namespace content::figure {
namespace {

using platform::Vec3;
namespace math = platform::math;

// A turned, leaning body, so the limbs reach from somewhere other than rest.
Pose Leaning() {
  Pose p;
  p.hips = {0.05f, -0.1f, 0.02f};
  p[Bone::Hips] = {10.0f, 25.0f, -5.0f};
  p[Bone::Spine] = {15.0f, -10.0f, 4.0f};
  p[Bone::Chest] = {8.0f, 5.0f, 0.0f};
  return p;
}

TEST(KeyPose, ALimbReachesATargetWithinItsLengthsAndStraightensTowardOneBeyond) {
  struct Case {
    Limb limb;
    Vec3 target;
    Vec3 pole;
  };
  const Case cases[] = {
      {Leg(Side::Left), {-0.12f, kAnkleHeight, 0.25f}, math::kForward},
      {Leg(Side::Right), {0.2f, 0.4f, -0.3f}, math::kForward},
      {Arm(Side::Left), {-0.3f, 1.72f, 0.3f}, {-0.5f, 0.0f, -1.0f}},
      {Arm(Side::Right), {0.45f, 1.0f, 0.3f}, {1.0f, 0.0f, -0.4f}},
      {Arm(Side::Right), {0.2f, 1.3f, 0.5f}, math::kBack},
  };
  for (const Case& c : cases) {
    Pose p = Leaning();
    Reach(p, c.limb, c.target, c.pole, math::Euler(-30.0f, 10.0f, 0.0f));
    const Frames f = Solve(p);
    EXPECT_LT(math::Distance(f[Index(c.limb.end)].position, c.target), 1e-4f)
        << Name(c.limb.end) << " " << math::Distance(f[Index(c.limb.upper)].position, c.target);
    // The end bone takes the rotation asked for.
    EXPECT_GT(std::abs(glm::dot(f[Index(c.limb.end)].rotation, math::Euler(-30.0f, 10.0f, 0.0f))), 0.9999f);
    // The middle joint bends toward the pole's side of the line from the joint to the target.
    const Vec3 joint = f[Index(c.limb.upper)].position, middle = f[Index(c.limb.lower)].position;
    const Vec3 line = math::Normalize(c.target - joint);
    const Vec3 off = (middle - joint) - line * math::Dot(middle - joint, line);
    EXPECT_GT(math::Dot(off, c.pole), 0.0f) << Name(c.limb.end);
  }
  Pose far = Leaning();
  const Vec3 out_of_reach{-0.1f, -1.0f, 0.4f};
  Reach(far, Leg(Side::Left), out_of_reach, math::kForward);
  const Frames f = Solve(far);
  const Vec3 hip = f[Index(Bone::LeftUpperLeg)].position, ankle = f[Index(Bone::LeftFoot)].position;
  EXPECT_NEAR(math::Distance(hip, ankle), kUpperLegLength + kLowerLegLength, 1e-3f);
  EXPECT_GT(math::Dot(math::Normalize(ankle - hip), math::Normalize(out_of_reach - hip)), 0.9999f);
}

TEST(KeyPose, AMirroredPoseIsTheReflectionOfTheOriginal) {
  Pose p = Leaning();
  p[Bone::LeftUpperArm] = {-40.0f, 20.0f, -30.0f};
  p[Bone::LeftLowerArm] = {-50.0f, 0.0f, 0.0f};
  p[Bone::RightUpperLeg] = {-30.0f, -10.0f, 8.0f};
  p.root = {0.3f, 0.1f, 0.2f};
  const Frames a = Solve(p), b = Solve(p.Mirrored());
  for (std::size_t i = 0; i < kBoneCount; ++i) {
    const Vec3 there = b[Index(Mirror(static_cast<Bone>(i)))].position;
    EXPECT_LT(math::Distance(Vec3(-there.x, there.y, there.z), a[i].position), 1e-5f) << Name(static_cast<Bone>(i));
  }
  EXPECT_EQ(p.Mirrored().root, Vec3(-0.3f, 0.1f, 0.2f));
  // Symmetric copies one side onto the other, reflected.
  Pose s;
  s[Bone::LeftUpperArm] = {-40.0f, 20.0f, -30.0f};
  s[Bone::LeftLowerArm] = {-50.0f, 0.0f, 0.0f};
  s.Symmetric(Side::Left);
  const Frames f = Solve(s);
  const Vec3 right = f[Index(Bone::RightHand)].position;
  EXPECT_LT(math::Distance(Vec3(-right.x, right.y, right.z), f[Index(Bone::LeftHand)].position), 1e-5f);
}

TEST(KeyPose, SmoothKeysStayBetweenTheirKeysAndALoopRunsOnThroughItsEnd) {
  const std::vector<std::pair<float, float>> samples{
      {0.0f, 0.0f}, {0.2f, 1.0f}, {0.3f, 1.0f}, {0.6f, 0.1f}, {1.0f, 0.0f}};
  const auto keys = SmoothKeys(samples, false, 1.0f);
  for (int i = 0; i <= 200; ++i) {
    const float t = static_cast<float>(i) / 200.0f;
    const float v = platform::EvaluateCurve(keys, t);
    EXPECT_GE(v, -1e-5f) << t;
    EXPECT_LE(v, 1.0f + 1e-5f) << t;
  }
  EXPECT_FLOAT_EQ(platform::EvaluateCurve(keys, 0.25f), 1.0f);  // a hold stays held
  // A sine sampled round a loop: the slope where it wraps matches on both sides.
  std::vector<std::pair<float, float>> wave;
  for (int k = 0; k <= 8; ++k) wave.emplace_back(k / 8.0f, std::sin(2.0f * math::kPi * k / 8.0f));
  const auto loop = SmoothKeys(wave, true, 1.0f);
  EXPECT_NEAR(loop.front().outTangent, loop.back().inTangent, 1e-4f);
  EXPECT_GT(loop.front().outTangent, 4.0f);
}

}  // namespace
}  // namespace content::figure
