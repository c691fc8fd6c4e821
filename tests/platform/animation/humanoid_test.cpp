/*
 * Plays clips and IK goals on the 15-bone rig and compares where its bones end up with values
 * worked out from the rig's own offsets. A clip poses the bones first; then Reacher writes goals
 * from OnAnimatorIK, and the limbs are solved toward them before the step returns. The reach tests
 * build a world for each parameter set, while the others use the fixture's animator. Rest
 * positions are read before the step, because the step moves the bones.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/platform/animation/humanoid_fixture.hpp"

namespace platform::animation_test {
namespace {

using Humanoid = HumanoidFixture;

// A quaternion and its negative describe the same turn, so the sign of the dot product is dropped
// before comparing it with 1.
bool SameRotation(Quat a, Quat b) { return std::abs(glm::dot(a, b)) > 1.0f - 1e-6f; }

TEST_F(Humanoid, TheBoneMapFindsEveryMappedBoneAndAHandFollowsThePoseAfterAFrame) {
  Rig();
  for (std::size_t b = 0; b < kHumanBoneCount; ++b) {
    const B bone = static_cast<B>(b);
    Transform* t = animator.GetBoneTransform(bone);
    if (bone == B::Neck) {
      EXPECT_EQ(t, nullptr);  // the test rig has no neck
      continue;
    }
    ASSERT_NE(t, nullptr) << b;
    EXPECT_EQ(t, rig.transform().Find(animator.boneMap()[bone]));
  }
  EXPECT_EQ(animator.GetBoneTransform(B::LastBone), nullptr);

  // The left arm raised sideways: the hand goes from below the shoulder to beside it.
  PlayClip(AnimationClip::Make("raise", [](AnimationClip& c) {
    c.AddBoneRotation(B::LeftUpperArm, {{0.0f, {0.0f, 0.0f, 0.0f}}, {1.0f, {0.0f, 0.0f, -90.0f}}});
  }));
  const Vec3 shoulder = Bone(B::LeftUpperArm);
  Steps(9);  // the first pass shows time 0: 1 s
  const Vec3 hand = Bone(B::LeftHand);
  // The turn of -90 degrees about z carries straight down to -x, so the drops of 0.3 to the elbow
  // and 0.25 to the hand become 0.55 sideways.
  EXPECT_NEAR(hand.x, shoulder.x - 0.55f, 1e-4f);
  EXPECT_NEAR(hand.y, shoulder.y, 1e-4f);
  // Only the upper arm has a curve. The hand's local offset stays as built and its world position
  // changes through its parents.
  EXPECT_NEAR(animator.GetBoneTransform(B::LeftHand)->localPosition().x, 0.0f, 1e-6f);
}

TEST_F(Humanoid, BoneCurvesOfAMissingBoneWarnAndTheRestPlays) {
  LogCapture log;
  Rig();
  PlayClip(AnimationClip::Make("nod", [](AnimationClip& c) {
    // The curve without a bone comes first, so the hips moving to 0.9 shows that it does not stop
    // the curves after it.
    c.AddBoneRotation(B::Neck, {{0.0f, {20.0f, 0.0f, 0.0f}}});
    c.AddBonePosition(B::Hips, {{0.0f, {0.0f, 0.9f, 0.0f}}});
  }));
  Steps(1);
  EXPECT_TRUE(log.Contains("Animator on rig (SceneObject): the rig maps no bone Neck."));
  EXPECT_NEAR(Bone(B::Hips).y, 0.9f, 1e-6f);
}

// Sets the left hand's goal in each IK pass.
class Reacher : public Behaviour {
 public:
  Animator* animator = nullptr;
  Vec3 goal{0.0f};
  float weight = 1.0f;
  // Runs after the left hand's position goal is written, so a test can add goals in the same pass
  // or replace that one. May be empty.
  std::function<void(Animator&)> extra;
  void OnAnimatorIK(int) override {
    animator->SetIKPosition(AvatarIKGoal::LeftHand, goal);
    animator->SetIKPositionWeight(AvatarIKGoal::LeftHand, weight);
    if (extra) extra(*animator);
  }
};

struct ReachCase {
  const char* name;
  Vec3 offset;  // from the shoulder
  bool straight;
  bool clavicle = false;
};

class TwoBoneReach : public ::testing::TestWithParam<std::tuple<ReachCase, float>> {};

TEST_P(TwoBoneReach, TheHandLandsOnTheWeightedGoalWithBonesAndBendKept) {
  const auto [c, weight] = GetParam();
  World world;
  SceneObject& root = world.CreateObject("rig");
  Animator& animator = root.AddComponent<Animator>();
  animator.SetBoneMap(BuildRig(world, root.transform(), c.straight, c.clavicle));
  animator.SetController(AnimatorController::Make("ik", [](AnimatorController& ac) {
    AnimatorLayer& base = ac.AddLayer("Base");
    base.ikPass = true;
    base.states.push_back({.name = "Stand"});
  }));
  Reacher& reacher = root.AddComponent<Reacher>();
  reacher.animator = &animator;
  reacher.weight = weight;
  auto at = [&](B b) { return animator.GetBoneTransform(b)->position(); };
  const Vec3 shoulder = at(B::LeftUpperArm), elbow0 = at(B::LeftLowerArm), hand0 = at(B::LeftHand);
  const float upper = glm::length(elbow0 - shoulder), lower = glm::length(hand0 - elbow0);
  // The offset is along world axes, so the turned clavicle changes the arm's rest pose but not the
  // direction of the goal.
  reacher.goal = shoulder + c.offset;
  world.Step(0.02f);

  const Vec3 elbow = at(B::LeftLowerArm), hand = at(B::LeftHand);
  ASSERT_TRUE(Finite(elbow) && Finite(hand));
  EXPECT_NEAR(glm::length(elbow - shoulder), upper, 1e-4f);
  EXPECT_NEAR(glm::length(hand - elbow), lower, 1e-4f);
  // The state has no clip, so the rest hand is also the animated hand, and the weight moves the
  // goal on a straight line from there. For Reachable at 0.5, offsets (0, -0.55, 0) and (0, -0.3,
  // 0.3) give (0, -0.425, 0.15), about 0.45 from the shoulder.
  const Vec3 wanted = glm::mix(hand0, reacher.goal, weight);
  const float reach = glm::length(wanted - shoulder);
  // Two bones span distances from the difference to the sum of their lengths, here about 0.05 to
  // 0.556 for the bent arm. OutOfReach at weight 1 asks for about 1.51 and AtTheShoulder for 0, so
  // both take the other branch.
  if (reach <= upper + lower && reach >= std::abs(upper - lower)) {
    EXPECT_NEAR(glm::length(hand - wanted), 0.0f, 1e-4f);
  } else {  // as near as it gets, on the line toward the goal
    const float nearest = reach > upper + lower ? upper + lower : std::abs(upper - lower);
    EXPECT_NEAR(glm::length(hand - shoulder), nearest, 1e-4f);
    // A goal on the shoulder itself gives no direction, and normalizing a zero vector would yield
    // NaN.
    if (reach > 1e-3f) {
      EXPECT_GT(glm::dot(glm::normalize(hand - shoulder), glm::normalize(wanted - shoulder)), 0.9999f);
    }
  }
  // The elbow bends the way it did (back, for a straight arm) in the plane of the limb.
  const Vec3 line = glm::normalize(hand - shoulder);
  // What is left of the elbow's offset after removing its part along the shoulder-hand line is the
  // bend. It vanishes when the arm is fully stretched, so the side is not tested then.
  const Vec3 bend = (elbow - shoulder) - line * glm::dot(elbow - shoulder, line);
  if (glm::length(bend) > 1e-3f) {
    const Vec3 line0 = glm::normalize(hand0 - shoulder);
    Vec3 bend0 = (elbow0 - shoulder) - line0 * glm::dot(elbow0 - shoulder, line0);
    if (glm::length(bend0) < 1e-6f) bend0 = math::kBack;
    // Each cross product is the normal of the limb's plane. A positive dot product means the elbow
    // stayed on its side even though the whole arm has swung.
    EXPECT_GT(glm::dot(glm::cross(line, bend), glm::cross(line0, bend0)), 0.0f);
  }
}

const ReachCase kReaches[] = {
    {"Reachable", {0.0f, -0.3f, 0.3f}, false},
    {"OutOfReach", {0.0f, -0.2f, 1.5f}, false},
    {"AtTheShoulder", {0.0f, 0.0f, 0.0f}, false},
    {"BehindTheBody", {0.0f, -0.2f, -0.35f}, false},
    {"StraightArm", {0.1f, -0.3f, 0.2f}, true},
    {"BelowAnUnmappedJoint", {0.0f, -0.3f, 0.3f}, false, true},
};

std::string ReachName(const ::testing::TestParamInfo<std::tuple<ReachCase, float>>& p) {
  // Test names may hold only letters, digits and underscores, so the weight is written in tenths:
  // 0.5 becomes 5 and 1.0 becomes 10.
  return std::string(std::get<0>(p.param).name) + "_Weight" +
         std::to_string(static_cast<int>(std::get<1>(p.param) * 10.0f));
}

INSTANTIATE_TEST_SUITE_P(Goals, TwoBoneReach,
                         ::testing::Combine(::testing::ValuesIn(kReaches), ::testing::Values(0.0f, 0.5f, 1.0f)),
                         ReachName);

TEST_F(Humanoid, ARotationGoalAtWeightOneTurnsTheEndBoneFromItsRestOrientation) {
  Rig();
  PlayClip(nullptr, true);
  // Turning the whole rig tells world goals from local ones: the palm must match in world space,
  // not 90 degrees further round.
  rig.transform().SetRotation(math::Euler(0.0f, 90.0f, 0.0f));
  Reacher& reacher = rig.AddComponent<Reacher>();
  reacher.animator = &animator;
  // Keeps Reacher's position goal, which is left at the world origin, from pulling the arm.
  reacher.weight = 0.0f;
  const Quat palm = math::Euler(30.0f, 0.0f, 10.0f);
  Quat animated_foot{};
  reacher.extra = [&](Animator& a) {
    // No goal is set for the left foot, so this reads its animated orientation, which has to
    // include the turn of the rig.
    animated_foot = a.GetIKRotation(AvatarIKGoal::LeftFoot);
    a.SetIKRotation(AvatarIKGoal::LeftHand, palm);
    a.SetIKRotationWeight(AvatarIKGoal::LeftHand, 1.0f);
    a.SetIKRotation(AvatarIKGoal::RightFoot, rig.transform().rotation());
    a.SetIKRotationWeight(AvatarIKGoal::RightFoot, 1.0f);
  };
  Steps(1);
  // The rig's bones rest unturned, so the rest orientation is the object's own.
  EXPECT_TRUE(SameRotation(animator.GetBoneTransform(B::LeftHand)->rotation(), palm));
  EXPECT_TRUE(SameRotation(animator.GetBoneTransform(B::RightFoot)->rotation(), rig.transform().rotation()));
  EXPECT_TRUE(SameRotation(animated_foot, rig.transform().rotation()));
}

}  // namespace
}  // namespace platform::animation_test
