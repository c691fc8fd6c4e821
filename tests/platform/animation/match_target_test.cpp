/*
 * Tests moving the whole object so that a chosen body part meets a world target at a set time in
 * the clip. MatchFixture starts the Climb state, asks for the match and steps until a normalized
 * time is reached; the clip lasts one second, so normalized time and seconds agree. The match can
 * only be asked for once the state is playing, so each test steps first. The results are read from
 * the bone or from the object, depending on which part was matched.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/platform/animation/humanoid_fixture.hpp"

namespace platform::animation_test {
namespace {

// Over its first 0.6 s the figure sinks 0.2, travels 0.5 forward and raises its left arm
// sideways; from 0.6 s on the hand and the root are still.
std::shared_ptr<AnimationClip> Climb(bool loop) {
  return AnimationClip::Make("climb", [&](AnimationClip& c) {
    c.loop = loop;
    // Longer than the last key at 0.6, which leaves a stretch where the pose holds still and the
    // hand can be checked after the match.
    c.length = 1.0f;
    c.AddBonePosition(B::Hips, {{0.0f, {0.0f, 1.0f, 0.0f}}, {0.6f, {0.0f, 0.8f, 0.0f}}});
    c.AddRootCurve({{0.0f, {0.0f, 0.0f, 0.0f}}, {0.6f, {0.0f, 0.0f, 0.5f}}});
    // With the hips at 0.8, the spine, chest and shoulder add 0.15, 0.2 and 0.15 for a height of
    // 1.3. The raised arm reaches 0.2 + 0.55 = 0.75 to the left.
    c.AddBoneRotation(B::LeftUpperArm, {{0.0f, {0.0f, 0.0f, 0.0f}}, {0.6f, {0.0f, 0.0f, -90.0f}}});
  });
}
// Where the clip puts the left hand from 0.6 s on, in the figure's frame (root travel aside).
constexpr Vec3 kHandAtEnd{-0.75f, 1.3f, 0.0f};
constexpr Vec3 kTarget{1.0f, 2.0f, 3.0f};

struct MatchFixture : HumanoidFixture {
  void Start(bool loop, bool root_motion) {
    Rig();
    animator.applyRootMotion = root_motion;
    Use([&](AnimatorController& ac) {
      AnimatorLayer& base = ac.AddLayer("Base");
      base.states.push_back({.name = "Climb", .clip = Climb(loop)});
      base.states.push_back({.name = "Idle"});
    });
  }
  void Match(float start, float end) {
    animator.MatchTarget(kTarget, math::kIdentity, AvatarTarget::LeftHand, MatchTargetWeightMask{}, start, end);
  }
  // Stops on the first step at or past the given time, so it can overshoot by part of a step.
  // Loops count on: 1.7 means 0.7 into the second loop.
  void RunTo(float normalized, float dt) {
    while (Normalized() < normalized) world.Step(dt);
  }
};

struct MatchCase {
  int fps;
  bool rootMotion;
};

class MatchTargets : public MatchFixture, public ::testing::WithParamInterface<MatchCase> {};

TEST_P(MatchTargets, TheHandAsPosedAtTheEndTimeArrivesOnTheTargetThen) {
  const MatchCase c = GetParam();
  const float dt = 1.0f / static_cast<float>(c.fps);
  Start(false, c.rootMotion);
  world.Step(dt);
  EXPECT_FALSE(animator.isMatchingTarget());
  // Asked for at time 0, so the answer has to be looked up ahead in the clip, including the 0.5 of
  // root travel still to come.
  animator.SetTarget(AvatarTarget::LeftHand, 0.6f);
  const Vec3 predicted = kHandAtEnd + Vec3(0.0f, 0.0f, c.rootMotion ? 0.5f : 0.0f);
  EXPECT_NEAR(glm::length(animator.targetPosition() - predicted), 0.0f, 1e-5f);
  Match(0.2f, 0.6f);
  EXPECT_TRUE(animator.isMatchingTarget());
  RunTo(0.15f, dt);
  // The root covers 0.5 in 0.6 s, so 0.125 at 0.15 s. At 30 fps the run stops at 0.167 s and
  // 0.139, which the tolerance allows for.
  EXPECT_NEAR(glm::length(rig.transform().position() - Vec3(0.0f, 0.0f, c.rootMotion ? 0.125f : 0.0f)), 0.0f,
              0.02f);  // not before the window
  RunTo(0.5f, dt);
  EXPECT_TRUE(animator.isMatchingTarget());
  RunTo(0.6f, dt);
  EXPECT_FALSE(animator.isMatchingTarget());
  RunTo(0.9f, dt);
  // Read well after the window closed, so the object must have kept the correction and not drifted
  // back.
  EXPECT_NEAR(glm::length(Bone(B::LeftHand) - kTarget), 0.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Rates, MatchTargets,
                         ::testing::Values(MatchCase{30, true}, MatchCase{60, true}, MatchCase{144, true},
                                           MatchCase{60, false}),
                         [](const ::testing::TestParamInfo<MatchCase>& p) {
                           return std::to_string(p.param.fps) + "fps" + (p.param.rootMotion ? "" : "_NoRootMotion");
                         });

using MatchTarget = MatchFixture;

TEST_F(MatchTarget, TheWindowReadsTheFractionalTimeOfALoopingState) {
  Start(true, true);
  const float dt = 1.0f / 60.0f;
  RunTo(1.7f, dt);
  Match(0.2f, 0.6f);  // 0.7 of this loop is past the end
  EXPECT_FALSE(animator.isMatchingTarget());
  RunTo(2.1f, dt);
  Match(0.2f, 0.6f);
  RunTo(2.3f, dt);
  EXPECT_TRUE(animator.isMatchingTarget());
  // Slightly past 2.6, so that rounding in the summed steps cannot leave the run short of the
  // window's end.
  RunTo(2.61f, dt);
  EXPECT_FALSE(animator.isMatchingTarget());
  EXPECT_NEAR(glm::length(Bone(B::LeftHand) - kTarget), 0.0f, 1e-3f);
}

TEST_F(MatchTarget, LeavingTheStateEarlyCompletesTheMatchAtOnce) {
  Start(false, false);
  const float dt = 1.0f / 60.0f;
  world.Step(dt);
  Match(0.2f, 0.6f);
  Match(0.0f, 0.9f);  // a second call while one runs changes nothing
  RunTo(0.4f, dt);
  animator.Play("Idle");
  world.Step(dt);
  EXPECT_FALSE(animator.isMatchingTarget());
  // The object is never turned, so it must stand at the target minus the hand's offset at 0.6:
  // (1.75, 0.7, 3). The match was cut off at 0.4, yet it lands on the full correction.
  EXPECT_NEAR(glm::length(rig.transform().position() - (kTarget - kHandAtEnd)), 0.0f, 1e-4f);
}

TEST_F(MatchTarget, ARotationWeightTurnsTheFigureSoThePartEndsTurnedAsAsked) {
  Start(false, false);
  const float dt = 1.0f / 60.0f;
  world.Step(dt);
  const Quat facing = math::Euler(0.0f, 90.0f, 0.0f);
  // Matches the object's root, with full weight on x, z and rotation and none on y. The target's
  // height of 2 must therefore leave the object at 0.
  animator.MatchTarget(kTarget, facing, AvatarTarget::Root, MatchTargetWeightMask{{1.0f, 0.0f, 1.0f}, 1.0f}, 0.0f,
                       0.5f);
  RunTo(0.6f, dt);
  EXPECT_GT(std::abs(glm::dot(rig.transform().rotation(), facing)), 1.0f - 1e-6f);
  EXPECT_NEAR(rig.transform().position().x, kTarget.x, 1e-4f);
  EXPECT_NEAR(rig.transform().position().y, 0.0f, 1e-6f);  // no weight on y
  EXPECT_NEAR(rig.transform().position().z, kTarget.z, 1e-4f);
}

}  // namespace
}  // namespace platform::animation_test
