/*
 * Checks when the IK pass runs, what its goals start from and how long they last. IkScript carries
 * callbacks, so a test can read or write goals inside the pass or, through OnFrame, outside it,
 * while FrameJournal records the order of callbacks and the pose seen during them. Goals start
 * from the animated pose in each pass and take effect through their weights, so most checks
 * compare bones with positions read before the goals were written.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/platform/animation/humanoid_fixture.hpp"

namespace platform::animation_test {
namespace {

using IkPass = HumanoidFixture;
using G = AvatarIKGoal;

class IkScript : public Behaviour {
 public:
  // Layer indices in call order, added to across steps and not cleared.
  std::vector<int> layers;
  std::function<void(int)> pass;
  // Runs from OnFrame, which comes before the frame's IK pass, and so gives a test a place to
  // write goals too early.
  std::function<void()> frame;
  void OnAnimatorIK(int layer) override {
    layers.push_back(layer);
    if (pass) pass(layer);
  }
  void OnFrame() override {
    if (frame) frame();
  }
};

void NearVec(Vec3 a, Vec3 b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

// Base and "Arms" with the pass, "Face" between them without.
void ThreeLayers(IkPass& t) {
  // The layers get indices 0, 1 and 2 in the order they are added, so the pass is expected for 0
  // and 2 only.
  t.Use([](AnimatorController& ac) {
    AnimatorLayer& base = ac.AddLayer("Base");
    base.ikPass = true;
    base.states.push_back({.name = "Stand"});
    ac.AddLayer("Face").states.push_back({.name = "Blink"});
    AnimatorLayer& arms = ac.AddLayer("Arms");
    arms.ikPass = true;
    arms.states.push_back({.name = "Hold"});
  });
}

TEST_F(IkPass, RunsPerLayerWithThePassOnEveryBehaviourFromTheAnimatedPoseEachTime) {
  Rig();
  ThreeLayers(*this);
  IkScript& first = rig.AddComponent<IkScript>();
  IkScript& second = rig.AddComponent<IkScript>();
  const Vec3 hand = Bone(B::LeftHand), hips = Bone(B::Hips);
  std::vector<float> weights_seen;
  std::vector<Vec3> goals_seen, bodies_seen;
  first.pass = [&](int layer) {
    // The three reads come before the writes below, so they show what the pass starts with and not
    // what this call sets.
    weights_seen.push_back(animator.GetIKPositionWeight(G::LeftHand));
    goals_seen.push_back(animator.GetIKPosition(G::LeftHand));
    bodies_seen.push_back(animator.bodyPosition());
    // Writing in layer 0 alone makes layer 2 the witness: a goal kept between passes would show up
    // there as weight 1 or a raised body.
    if (layer != 0) return;
    animator.SetIKPosition(G::LeftHand, hand + Vec3(0.0f, 0.0f, 0.3f));
    animator.SetIKPositionWeight(G::LeftHand, 1.0f);
    animator.SetBodyPosition(hips + Vec3(0.0f, 0.1f, 0.0f));
  };
  Steps(2);
  // Two steps, each with a pass for layers 0 and 2.
  EXPECT_EQ(first.layers, (std::vector<int>{0, 2, 0, 2}));
  EXPECT_EQ(second.layers, first.layers);
  // Nothing set in the base layer's pass reaches the next pass or the next frame.
  EXPECT_EQ(weights_seen, (std::vector<float>{0.0f, 0.0f, 0.0f, 0.0f}));
  for (const Vec3 g : goals_seen) NearVec(g, hand);
  for (const Vec3 b : bodies_seen) NearVec(b, hips);
  NearVec(Bone(B::LeftHand), hand);  // the last pass, from the animated pose, set nothing
}

TEST_F(IkPass, GoalsAndWeightsWrittenOutsideThePassChangeNothing) {
  Rig();
  PlayClip(nullptr, true);
  IkScript& script = rig.AddComponent<IkScript>();
  const Vec3 hand = Bone(B::LeftHand);
  // These values would move the hand and hips far if they were kept until the pass, so unmoved
  // bones show that they were dropped.
  script.frame = [&] {
    animator.SetIKPosition(G::LeftHand, hand + Vec3(0.3f, 0.3f, 0.3f));
    animator.SetIKPositionWeight(G::LeftHand, 1.0f);
    animator.SetBodyPosition(Vec3(5.0f));
  };
  Steps(2);
  NearVec(Bone(B::LeftHand), hand, 1e-6f);
  NearVec(Bone(B::Hips), {0.0f, 1.0f, 0.0f}, 1e-6f);
}

TEST_F(IkPass, AGoalReadsAnimatedUntilSetAndTheRaisedBodyLiftsHipsAndHandsWhileTheFeetLand) {
  Rig();
  // Crouched, so that the legs can still reach the ground from 0.2 higher.
  PlayClip(AnimationClip::Make("crouch", [](AnimationClip& c) {
             // Thigh at -45 and shin at 45 overall put the foot about 0.58 below the hip. Raised
             // by 0.2, the leg needs 0.78 of its 0.90 length; from the standing pose it would need
             // about 1.10.
             for (const B thigh : {B::LeftUpperLeg, B::RightUpperLeg}) c.AddBoneRotation(thigh, {{0.0f, {-45.0f, 0.0f, 0.0f}}});
             for (const B shin : {B::LeftLowerLeg, B::RightLowerLeg}) c.AddBoneRotation(shin, {{0.0f, {90.0f, 0.0f, 0.0f}}});
           }),
           true);
  // Applies the crouch before the positions are recorded. The script is added afterwards, so it
  // sees a single pass.
  Steps(1);
  IkScript& script = rig.AddComponent<IkScript>();
  const Vec3 hips = Bone(B::Hips), hand = Bone(B::RightHand);
  const Vec3 left_foot = Bone(B::LeftFoot), right_foot = Bone(B::RightFoot);
  Vec3 before{}, after{}, foot_after_body{};
  script.pass = [&](int) {
    before = animator.GetIKPosition(G::LeftHand);
    // Moves the goal but leaves its weight at 0, so reading it back gives the new value while the
    // hand itself only rises with the body.
    animator.SetIKPosition(G::LeftHand, before + Vec3(0.0f, 0.0f, 0.1f));
    after = animator.GetIKPosition(G::LeftHand);
    animator.SetBodyPosition(animator.bodyPosition() + Vec3(0.0f, 0.2f, 0.0f));
    // Raising the body does not shift goals that were not set: the foot still reads its place in
    // the animated pose.
    foot_after_body = animator.GetIKPosition(G::LeftFoot);
    for (const G foot : {G::LeftFoot, G::RightFoot}) {
      // Writing the goal back where it was read pins the foot to the ground. Without the weight on
      // the next line, the feet would rise 0.2 with the hips.
      animator.SetIKPosition(foot, animator.GetIKPosition(foot));
      animator.SetIKPositionWeight(foot, 1.0f);
    }
  };
  Steps(1);
  ASSERT_EQ(script.layers.size(), 1u);
  NearVec(before, Bone(B::LeftHand) - Vec3(0.0f, 0.2f, 0.0f));  // the hand's weight stays 0
  NearVec(after, before + Vec3(0.0f, 0.0f, 0.1f), 1e-6f);
  NearVec(foot_after_body, left_foot, 1e-6f);
  NearVec(Bone(B::Hips), hips + Vec3(0.0f, 0.2f, 0.0f));
  NearVec(Bone(B::RightHand), hand + Vec3(0.0f, 0.2f, 0.0f));
  NearVec(Bone(B::LeftFoot), left_foot);
  NearVec(Bone(B::RightFoot), right_foot);
}

// Where the IK pass sits in the frame, as docs/ARCHITECTURE.md draws it: after OnFrame and this
// frame's pose and root motion, layer by layer, then the animation events, then OnLateFrame.
class FrameJournal : public Behaviour {
 public:
  Animator* animator = nullptr;
  std::vector<std::string> entries;
  // Sampled during the pass, so they show whether root motion and the pose were already applied by
  // then.
  std::vector<Vec3> object_seen, hips_seen;
  void OnFrame() override { entries.push_back("OnFrame"); }
  void OnLateFrame() override { entries.push_back("OnLateFrame"); }
  void OnAnimatorIK(int layer) override {
    entries.push_back("OnAnimatorIK " + std::to_string(layer));
    object_seen.push_back(transform().position());
    hips_seen.push_back(animator->GetBoneTransform(B::Hips)->position());
  }
  void Step() { entries.push_back("event"); }
  const MethodTable* Methods() const override {
    // The clip's event finds its method by the name in this table. Being static, the table is
    // built once and outlives the returned pointer.
    static const MethodTable table{{"Step", Bind(&FrameJournal::Step)}};
    return &table;
  }
};

TEST_F(IkPass, ComesAfterThePoseAndRootMotionOfTheFrameAndBeforeItsEventsAndLateFrame) {
  Rig();
  animator.applyRootMotion = true;
  auto walk = AnimationClip::Make("walk", [](AnimationClip& c) {
    c.loop = true;
    c.AddRootCurve({{0.0f, {0.0f, 0.0f, 0.0f}}, {1.0f, {0.0f, 0.0f, 1.0f}}});
    c.AddBonePosition(B::Hips, {{0.0f, {0.0f, 1.0f, 0.0f}}, {1.0f, {0.0f, 0.0f, 0.0f}}});
    c.AddEvent(0.25f, "Step");
  });
  Use([&](AnimatorController& ac) {
    AnimatorLayer& base = ac.AddLayer("Base");
    base.ikPass = true;
    base.states.push_back({.name = "Walk", .clip = walk});
    ac.AddLayer("Face").states.push_back({.name = "Blink"});
    AnimatorLayer& arms = ac.AddLayer("Arms");
    arms.ikPass = true;
    arms.states.push_back({.name = "Swing"});
  });
  FrameJournal& journal = rig.AddComponent<FrameJournal>();
  journal.animator = &animator;
  world.Step(0.125f);
  world.Step(0.125f);
  // Only the order is cleared. The sampled positions stay, which is why six are expected: three
  // steps with two passes each.
  journal.entries.clear();
  world.Step(0.125f);  // reaches 0.25 s
  EXPECT_EQ(journal.entries, (std::vector<std::string>{"OnFrame", "OnAnimatorIK 0",
                                                       "OnAnimatorIK 2", "event", "OnLateFrame"}));
  ASSERT_EQ(journal.object_seen.size(), 6u);
  NearVec(journal.object_seen.back(), {0.0f, 0.0f, 0.25f}, 1e-6f);
  // A quarter of the way through the clip the hips have sunk from 1 to 0.75 and the object has
  // travelled 0.25, which the world position adds up.
  NearVec(journal.hips_seen.back(), {0.0f, 0.75f, 0.25f}, 1e-6f);
}

}  // namespace
}  // namespace platform::animation_test
