#include "content/figure/figure.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/figure/clips.hpp"
#include "platform/animation/animator.hpp"
#include "platform/core/world.hpp"

namespace content::figure {
namespace {

using platform::Vec3;

constexpr int kSamples = 100;

// The figure playing the clip controller; Show poses it at one normalized time of a clip.
struct Posed : ::testing::Test {
  platform::World world;
  platform::SceneObject& root = BuildFigure(world);
  platform::Animator& animator = AddAnimator(root, MakeClipController());

  void Show(const std::string& clip, float t) {
    animator.Play(clip, 0, t);
    world.Step(1e-5f);
  }
  Vec3 At(Bone b) { return FindBone(root, b)->position(); }
};

TEST_F(Posed, EveryClipKeepsItsBonesWholeAndFinite) {
  ASSERT_GT(Authored().size(), 0u);
  for (const KeyClip& clip : Authored()) {
    for (int i = 0; i < kSamples; ++i) {
      Show(clip.name(), static_cast<float>(i) / kSamples);
      for (std::size_t b = 1; b < kBoneCount; ++b) {
        const Bone bone = static_cast<Bone>(b);
        const Vec3 p = At(bone);
        ASSERT_TRUE(platform::math::IsFinite(p)) << clip.name() << " " << Name(bone) << " at " << i;
        const float length = platform::math::Distance(p, At(Parent(bone)));
        ASSERT_NEAR(length, platform::math::Magnitude(Skeleton()[b].rest), 1e-4f)
            << clip.name() << " " << Name(bone) << " at " << i;
      }
    }
  }
}

TEST_F(Posed, IdleStandsOnBothFeet) {
  for (int i = 0; i < kSamples; ++i) {
    Show("Idle", static_cast<float>(i) / kSamples);
    EXPECT_NEAR(At(Bone::LeftFoot).y, kAnkleHeight, 0.01f) << i;
    EXPECT_NEAR(At(Bone::RightFoot).y, kAnkleHeight, 0.01f) << i;
  }
}

bool HasCurve(const platform::AnimationClip& clip, std::string_view parameter) {
  for (const auto& c : clip.curves())
    if (c.target.property == platform::Property::Parameter && c.target.parameter == parameter) return true;
  return false;
}

// With the figure carried forward at the stated speed, a foot whose curve reads 1 lies on the
// floor and stays where it landed: in the walk and the run, and in every other clip with foot
// curves (Idle, Land).
TEST_F(Posed, EveryClipPlantsEachFootWhileItsCurveReadsOne) {
  int walking = 0;
  for (const KeyClip& authored : Authored()) {
    const std::string& name = authored.name();
    const auto clip = Clip(name);
    if (!HasCurve(*clip, "LeftFootCurve")) continue;
    const float speed = StrideSpeed(name);
    const float length = clip->length;
    walking += speed > 0.0f;
    const int samples = clip->loop ? 2 * kSamples : kSamples;  // two cycles: a stance across a loop's end is whole
    for (const auto& [bone, curve] :
         {std::pair{Bone::LeftFoot, "LeftFootCurve"}, {Bone::RightFoot, "RightFootCurve"}}) {
      int planted = 0;
      bool in_stance = false;
      Vec3 landed{0.0f};
      for (int i = 0; i < samples; ++i) {
        const float t = static_cast<float>(i) / kSamples;
        Show(name, t);
        if (animator.GetFloat(curve) < 1.0f) {
          in_stance = false;
          continue;
        }
        ++planted;
        const Vec3 foot = At(bone) + Vec3(0.0f, 0.0f, speed * length * t);
        EXPECT_NEAR(foot.y, kAnkleHeight, 0.01f) << name << " " << curve << " at " << t;
        if (!in_stance) landed = foot;
        in_stance = true;
        EXPECT_LT(platform::math::Distance(platform::math::Flatten(foot), platform::math::Flatten(landed)), 0.01f)
            << name << " " << curve << " at " << t;
      }
      EXPECT_GT(planted, kSamples / 4) << name << " " << curve;
    }
  }
  EXPECT_EQ(walking, 2);  // the walk and the run state their speeds
}

// The root's travel a clip's root curve gives at normalized time n (zero without one).
Vec3 RootTravel(const platform::AnimationClip& clip, float n) {
  Vec3 out{0.0f};
  for (const auto& c : clip.curves()) {
    const float v = platform::EvaluateCurve(clip.Keys(c), n * clip.length);
    if (c.target.property == platform::Property::RootX) out.x = v;
    if (c.target.property == platform::Property::RootY) out.y = v;
    if (c.target.property == platform::Property::RootZ) out.z = v;
  }
  return out;
}

// The climbing code matches the left hand of a grab or a hop to its hold by the end of a window;
// from then on the clip keeps that hand where it is, so the match holds.
TEST_F(Posed, GrabsAndHopsKeepTheLeftHandOnItsHoldFromTheirMatchEnd) {
  const std::pair<const char*, float> windows[] = {{"Idle To Braced Hang", 0.56f},  {"Idle To Freehang", 0.56f},
                                                   {"Drop To Bracedhang", 0.45f},   {"Drop To Freehang", 0.45f},
                                                   {"Braced Hang Hop Left", 0.49f}, {"Braced Hang Hop Right", 0.49f},
                                                   {"Braced Hang Hop Up", 0.48f},   {"Braced Hang Hop Down", 0.7f}};
  for (const auto& [name, end] : windows) {
    const auto clip = Clip(name);
    ASSERT_NE(clip, nullptr) << name;
    Show(name, end);
    const Vec3 hold = At(Bone::LeftHand) + RootTravel(*clip, end);
    for (int i = 0; i <= 20; ++i) {
      const float t = end + (1.0f - end) * static_cast<float>(i) / 20.0f;
      Show(name, std::min(t, 0.999f));
      EXPECT_LT(platform::math::Distance(At(Bone::LeftHand) + RootTravel(*clip, t), hold), 0.01f)
          << name << " at " << t;
    }
  }
}

// While the vault's hand weight reads 1 the climbing code holds the left hand on the box's top;
// the clip keeps that hand still there too (its root curve is the move's carry), so the goal
// does not drag the arm about.
TEST_F(Posed, TheVaultKeepsItsLeftHandOnTheBoxTopWhileItsWeightReadsOne) {
  const auto clip = Clip("Vaulting");
  ASSERT_NE(clip, nullptr);
  int bearing = 0;
  Vec3 hold{0.0f};
  for (int i = 0; i < kSamples; ++i) {
    const float t = static_cast<float>(i) / kSamples;
    Show("Vaulting", t);
    if (animator.GetFloat("VaultHandWeight") < 0.999f) continue;
    const Vec3 hand = At(Bone::LeftHand) + RootTravel(*clip, t);
    if (bearing++ == 0) hold = hand;
    EXPECT_LT(platform::math::Distance(hand, hold), 0.01f) << "at " << t;
  }
  EXPECT_GT(bearing, kSamples / 10);
  EXPECT_NEAR(hold.y, 1.0f + 0.04f, 0.01f);  // the wrist over a palm flat on a waist-high top
}

// The climbing code and the vault actions play states by these names.
TEST(FigureClips, EveryStateTheClimbingAndVaultCodeNamesHasItsClip) {
  for (const char* name : {"Idle",
                           "Walk",
                           "Run",
                           "Fall",
                           "Land",
                           "Jump Down Slow",
                           "Idle To Braced Hang",
                           "Idle To Freehang",
                           "Drop To Bracedhang",
                           "Drop To Freehang",
                           "Braced To FreeHang",
                           "Free Hang To Braced",
                           "Braced Hang Hop Left",
                           "Braced Hang Hop Right",
                           "Braced Hang Hop Up",
                           "Braced Hang Hop Down",
                           "Braced Hang To Crouch",
                           "Freehang Climb",
                           "Predicted Jump",
                           "Vaulting",
                           "Deep Jump",
                           "Running Slide",
                           "Reach",
                           "Reach High",
                           "Stunned"})
    EXPECT_NE(Clip(name), nullptr) << name;
  EXPECT_EQ(Clip("Hanging Movement"), nullptr);  // a blend state, not a clip
}

// Takes the calls the clips' events make.
struct Calls : platform::Behaviour {
  int controller = 0, solver = 0;
  float controllerAt = -1.0f;
  void EnableController() {
    ++controller;
    controllerAt = world().time().time();
  }
  void EnableIKSolver() { ++solver; }
  const platform::MethodTable* Methods() const override {
    static const platform::MethodTable table{{"EnableController", platform::Bind(&Calls::EnableController)},
                                             {"EnableIKSolver", platform::Bind(&Calls::EnableIKSolver)}};
    return &table;
  }
};

struct Played : Posed {
  Calls& calls = root.AddComponent<Calls>();
  static constexpr float kStep = 1.0f / 60.0f;
  Played() { animator.applyRootMotion = true; }
  void Play(const std::string& clip) {
    animator.Play(clip, 0, 0.0f);
    world.Step(kStep);
  }
};

// In the hangs and hand over hand along the ledge: a hand whose curve reads 1 keeps its grip on
// the edge, and a shimmy's root moves sideways 0.3 m a loop.
TEST_F(Played, HangsKeepEachHoldingHandOnTheEdgeAndShimmiesTravelAlongIt) {
  int hangs = 0;
  for (const KeyClip& authored : Authored()) {
    const std::string name = authored.name();
    const auto clip = Clip(name);
    if (!HasCurve(*clip, "LHandCurve")) continue;
    ++hangs;
    root.transform().SetPosition(Vec3(0.0f));
    Play(name);
    const float height = name.starts_with("Free") ? kFreeLedgeHeight : kBracedLedgeHeight;
    for (const auto& [bone, curve] : {std::pair{Bone::LeftHand, "LHandCurve"}, {Bone::RightHand, "RHandCurve"}}) {
      bool holding = false;
      Vec3 grip{0.0f};
      int held = 0;
      for (int frame = 0; frame < static_cast<int>(2.0f * clip->length / kStep); ++frame) {
        world.Step(kStep);
        if (animator.GetFloat(curve) < 1.0f) {
          holding = false;
          continue;
        }
        ++held;
        const Vec3 hand = At(bone);
        EXPECT_NEAR(hand.y, height + 0.03f, 0.01f) << name << " " << curve;
        if (!holding) grip = hand;
        holding = true;
        EXPECT_LT(platform::math::Distance(hand, grip), 0.01f) << name << " " << curve << " frame " << frame;
      }
      EXPECT_GT(held, 20) << name << " " << curve;
    }
    // Four loops played in all (two per hand).
    const float way = name.ends_with("Left") ? -1.0f : name.ends_with("Right") ? 1.0f : 0.0f;
    EXPECT_NEAR(root.transform().position().x, way * 4 * 0.3f, 0.02f) << name;
  }
  EXPECT_EQ(hangs, 6);  // braced and free: idle, shimmy left, shimmy right
}

// A climb-up carries the figure up onto the ledge and hands the body back at its end; a let-go
// hands it back as the hands leave.
TEST_F(Played, ClimbsEndOnTheLedgeAndHandTheBodyBackAtTheirEnd) {
  struct Case {
    const char* clip;
    Vec3 travel;
    int solver;
  };
  for (const Case& c : {Case{"Braced Hang To Crouch", {0.0f, kBracedLedgeHeight, kBracedWallDistance + 0.3f}, 1},
                        Case{"Freehang Climb", {0.0f, kFreeLedgeHeight, kFreeWallDistance + 0.3f}, 1},
                        Case{"Let Go", {0.0f, -0.6f, -0.1f}, 0}}) {
    root.transform().SetPosition(Vec3(0.0f));
    calls.controller = calls.solver = 0;
    const float start = world.time().time();
    Play(c.clip);
    const float length = Clip(c.clip)->length;
    for (int frame = 0; frame < static_cast<int>(length / kStep) + 10; ++frame) world.Step(kStep);
    EXPECT_EQ(calls.controller, 1) << c.clip;
    EXPECT_EQ(calls.solver, c.solver) << c.clip;
    const float at = (calls.controllerAt - start) / length;
    EXPECT_GT(at, c.solver == 1 ? 0.97f : 0.2f) << c.clip;
    EXPECT_LT(platform::math::Distance(root.transform().position(), c.travel), 1e-3f) << c.clip;
  }
}

// Foot goals set on the floor in the IK pass land there through the locomotion blend wherever the
// leg can reach, the legs keeping their lengths and their knees in front.
TEST_F(Posed, FootGoalsOnTheFloorLandThroughTheLocomotionBlend) {
  struct FeetDown : platform::Behaviour {
    platform::Ref<platform::Animator> animator;
    void OnAnimatorIK(int) override {
      for (auto goal : {platform::AvatarIKGoal::LeftFoot, platform::AvatarIKGoal::RightFoot}) {
        Vec3 p = animator->GetIKPosition(goal);
        p.y = kAnkleHeight;
        animator->SetIKPosition(goal, p);
        animator->SetIKPositionWeight(goal, 1.0f);
      }
    }
  };
  root.AddComponent<FeetDown>().animator = animator;
  for (float speed : {0.6f, kWalkSpeed, 2.5f, kRunSpeed}) {
    animator.SetFloat("Velocity", speed);
    animator.Play(kLocomotionState, 0, 0.0f);
    for (int frame = 0; frame < 40; ++frame) {
      world.Step(1.0f / 60.0f);
      for (const Limb& leg : {Leg(Side::Left), Leg(Side::Right)}) {
        // A trailing foot far behind the hips cannot reach down: the leg then straightens toward it.
        const Vec3 goal{At(leg.end).x, kAnkleHeight, At(leg.end).z};
        if (platform::math::Distance(At(leg.upper), goal) < kUpperLegLength + kLowerLegLength - 1e-3f) {
          EXPECT_NEAR(At(leg.end).y, kAnkleHeight, 1e-3f) << speed << " " << frame;
        }
        EXPECT_NEAR(platform::math::Distance(At(leg.upper), At(leg.lower)), kUpperLegLength, 1e-4f);
        EXPECT_NEAR(platform::math::Distance(At(leg.lower), At(leg.end)), kLowerLegLength, 1e-4f);
        const Vec3 mid = (At(leg.upper) + At(leg.end)) * 0.5f;
        EXPECT_GT(At(leg.lower).z, mid.z - 5e-3f) << speed << " " << frame;  // the knee never bends back
      }
    }
  }
}

}  // namespace
}  // namespace content::figure
