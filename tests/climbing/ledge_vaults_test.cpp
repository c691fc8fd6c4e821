// The climb-ledge, jump-prediction and jump-down actions on a test rig: a character at the origin
// facing +z, 0.3 short of an edge (the capsule on "Ignore Raycast"), with the ledge climb and the
// jump prediction beside the hub. The actions are made here and asked directly, or run by the
// vaulting runner where the frame's order matters.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "climbing/climb_controller.hpp"
#include "climbing/grab_points.hpp"
#include "climbing/jump_prediction_controller.hpp"
#include "climbing/ledge_vaults.hpp"
#include "climbing/vaulting_controller.hpp"
#include "platform/render/debug_view.hpp"
#include "tests/climbing/test_rig.hpp"

namespace Climbing {
namespace {

using platform::SceneObject;
using platform::Vec2;
using platform::Vec3;

using test::kDt;
constexpr float kSkin = 0.02f;
constexpr float kRim = 0.3f;
constexpr int kLedgeLayer = 8;

std::shared_ptr<platform::AnimatorController> TestController() {
  return platform::AnimatorController::Make("Ledge Vault Test", [](platform::AnimatorController& c) {
    for (const char* f : {"Velocity", "Horizontal", "LeftFootCurve", "RightFootCurve"}) c.AddFloat(f);
    for (const char* b : {"Run", "Released", "Jump", "onAir", "Land", "Hanging", "Crouch", "PredictedJump"}) c.AddBool(b);
    c.AddInt("Climb State");
    platform::AnimatorLayer& layer = c.AddLayer("Base");
    layer.ikPass = true;
    layer.states.push_back({.name = "Locomotion", .loop = true});
    layer.states.push_back({.name = "Predicted Jump"});
    layer.states.push_back({.name = "Jump Down Slow"});
    for (const char* s : {"Idle To Braced Hang", "Idle To Freehang"}) layer.states.push_back({.name = s});
    layer.states.push_back({.name = "Hanging Movement", .loop = true});
  });
}

struct LedgeVaultTest : ::testing::Test, test::TestRig {
  ClimbController* climb = nullptr;
  JumpPredictionController* jump = nullptr;
  VaultingController* vaulting = nullptr;

  LedgeVaultTest() {
    Box("ground", {0.0f, -0.5f, kRim - 10.0f}, {40.0f, 1.0f, 20.0f});
    // A humanoid of the left hand alone: the IK goals need one.
    const auto hand = [this] {
      world.CreateObject("hand", &character.transform()).transform().SetLocalPosition({-0.3f, 1.2f, 0.0f});
      platform::HumanBoneMap map;
      map[platform::HumanBodyBones::LeftHand] = "hand";
      animator->SetBoneMap(map);
    };
    BuildCharacter(TestController(), {}, kSkin, hand, [this] {
      vaulting = character.GetComponent<VaultingController>();
      climb = &character.AddComponent<ClimbController>();
      climb->LHand = climb->RHand = climb->LFoot = climb->RFoot = character.transform();
      jump = &character.AddComponent<JumpPredictionController>();
      mover->walkSpeed = 1.3f;
      mover->fallForce = 2.0f;
    });
  }

  // The ground beyond the edge, `depth` below it.
  void Below(float depth) { Box("below", {0.0f, -depth - 0.5f, kRim + 10.0f}, {40.0f, 1.0f, 20.0f}); }
  // A point at `at` in a set whose holder (the point's grandparent) carries `tag`; a `solid`
  // holder is a thin post under the point, where the search for points ahead finds it.
  Point& PointUnder(const char* tag, Vec3 at, PointType type, bool solid = true) {
    SceneObject& holder =
        solid ? Box("holder", at - Vec3(0.0f, 0.5f, 0.0f), {0.1f, 1.0f, 0.1f}) : world.CreateObject("holder");
    holder.tag = tag;
    auto& set = world.CreateObject("set", &holder.transform()).AddComponent<HandlePoints>();
    set.pointType = type;
    SceneObject& o = world.CreateObject("point", &set.transform());
    o.transform().SetPosition(at);
    auto& p = o.AddComponent<Point>();
    p.type = type;
    set.pointsInOrder.emplace_back(p);
    return p;
  }
  // The first frames run; then the character stands at the edge with `stick` held.
  void Ready(Vec2 stick = {0.0f, 1.0f}) {
    Step(3);
    ASSERT_TRUE(hub->isGrounded);
    mover->limitMovement = true;
    mover->velLimit = 0.0f;
    input->movement = stick;
  }
};

constexpr auto CaseName = [](const auto& c) { return std::string(c.param.name); };

// ---- The hand-overs -------------------------------------------------------------------------------

TEST_F(LedgeVaultTest, WhileAMoveRunsNeitherHandOverAsksItsComponent) {
  Below(1.0f);
  Ready();
  input->jump = true;
  Point& ledgePoint = PointUnder("Untagged", {0.0f, 1.0f, 2.0f}, PointType::Ledge);
  jump->curPoint = ledgePoint;
  climb->active = true;  // ClimbCheck clears it first thing
  VaultClimbLedge climbLedge(*hub);
  VaultJumpPrediction jumpPrediction(*hub);
  hub->isVaulting = true;
  EXPECT_FALSE(climbLedge.CheckAction());
  EXPECT_TRUE(climb->active);
  EXPECT_FALSE(jumpPrediction.CheckAction());
  EXPECT_FALSE(jump->moving());
  EXPECT_EQ(jump->curPoint.get(), &ledgePoint);

  // With no move running both ask: the ground jump ahead starts.
  hub->isVaulting = false;
  EXPECT_FALSE(climbLedge.CheckAction());
  EXPECT_FALSE(climb->active);
  EXPECT_TRUE(jumpPrediction.CheckAction());
  EXPECT_FALSE(jump->curPoint);
}

struct KeptPoint {
  const char* name;
  const char* holderTag;
  PointType type;
  bool kept;
};
void PrintTo(const KeptPoint& c, std::ostream* os) { *os << c.name; }
class CurrentPoint : public LedgeVaultTest, public ::testing::WithParamInterface<KeptPoint> {};

// A pole top stays current through the check; any other point is cleared before the search, so
// in the air (where only a current point lets a jump start) the jump starts from a pole top alone.
TEST_P(CurrentPoint, APoleTopSurvivesTheCheckAndAnyOtherPointIsClearedBeforeTheSearch) {
  const KeptPoint& c = GetParam();
  Below(1.0f);
  Ready();
  Point& p = PointUnder(c.holderTag, {0.0f, 0.0f, -1.0f}, c.type);
  jump->curPoint = p;
  VaultJumpPrediction action(*hub);
  EXPECT_FALSE(action.CheckAction());  // jump not held
  EXPECT_EQ(jump->curPoint.get(), c.kept ? &p : nullptr);

  jump->curPoint = p;
  input->jump = true;
  hub->isGrounded = false;
  EXPECT_EQ(action.CheckAction(), c.kept);
  EXPECT_EQ(jump->moving(), c.kept);
}

INSTANTIATE_TEST_SUITE_P(Cases, CurrentPoint,
                         ::testing::Values(KeptPoint{"PoleTop", "Pole", PointType::Pole, true},
                                           KeptPoint{"LedgePoint", "Untagged", PointType::Ledge, false},
                                           KeptPoint{"GroundSpot", "Untagged", PointType::Ground, false},
                                           KeptPoint{"PoleTypeOnAnUntaggedHolder", "Untagged", PointType::Pole, false}),
                         CaseName);

TEST_F(LedgeVaultTest, APointWithoutAGrandparentIsClearedToo) {
  Below(1.0f);
  Ready();
  input->jump = true;
  SceneObject& o = world.CreateObject("lone point");
  jump->curPoint = o.AddComponent<Point>();
  hub->isGrounded = false;
  VaultJumpPrediction action(*hub);
  EXPECT_FALSE(action.CheckAction());
  EXPECT_FALSE(jump->curPoint);
}

// Each physics step ends a finished flight and then advances it: a ground flight of 0.7 s moves
// one step's share each step, and the step after it passed 0.7 ends it with the progress reset,
// the body handed back and the action still running; the next step, with no point to stand on,
// ends the action.
TEST_F(LedgeVaultTest, EachPhysicsStepEndsAFinishedFlightBeforeAdvancingIt) {
  Below(1.0f);
  Ready();
  input->jump = true;
  VaultJumpPrediction action(*hub);
  ASSERT_TRUE(action.CheckAction());
  ASSERT_TRUE(rb->isKinematic());
  const float share = kDt / 0.7f;
  int steps = 0;
  while (jump->progress() < 0.7f) {
    ASSERT_TRUE(action.FixedUpdate());
    ++steps;
    ASSERT_NEAR(jump->progress(), share * static_cast<float>(steps), 1e-4f);
    const Vec3 on = JumpPredictionController::SampleParabola(jump->origin(), jump->target(), jump->maxHeight,
                                                              jump->progress());
    ASSERT_LT(glm::distance(rb->position(), on), 1e-4f);
  }
  EXPECT_EQ(steps, 25);
  const Vec3 at = rb->position();
  EXPECT_TRUE(action.FixedUpdate());
  EXPECT_FALSE(jump->moving());
  EXPECT_EQ(jump->progress(), 0.0f);
  EXPECT_EQ(rb->position(), at);
  EXPECT_FALSE(rb->isKinematic());
  EXPECT_FALSE(action.FixedUpdate());
}

TEST_F(LedgeVaultTest, OnAPoleTopTheActionRunsWhileTheCharacterWaitsAndDropEndsIt) {
  Below(1.0f);
  Ready();
  Point& top = PointUnder("Pole", {0.0f, 0.5f, 2.0f}, PointType::Pole);
  input->jump = true;
  VaultJumpPrediction action(*hub);
  ASSERT_TRUE(action.CheckAction());
  ASSERT_EQ(jump->curPoint.get(), &top);
  input->jump = false;
  for (int i = 0; i < 60 && jump->moving(); ++i) ASSERT_TRUE(action.FixedUpdate());
  ASSERT_FALSE(jump->moving());
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(action.FixedUpdate()) << i;  // waiting on the pole
  input->drop = true;
  EXPECT_FALSE(action.FixedUpdate());
  EXPECT_FALSE(jump->curPoint);
}

// Through the runner: a grab starts the climb, the IK pass and the gizmos reach it while it runs,
// and after letting go it ends in the frame ClimbUpdate returns false, once the hub is back.
TEST_F(LedgeVaultTest, TheClimbRunsUntilClimbUpdateReturnsFalseWithTheIKPassAndGizmosForwarded) {
  Below(1.0f);
  vaulting->vaultActions = VaultActions::Climb_Ledge;
  vaulting->debug = true;
  probes->ledgeLayer = platform::LayerMask::Layer(kLedgeLayer);
  probes->OriginLedgeRay = {0.0f, 1.0f, 0.0f};
  SceneObject& ledge = Box("ledge", {0.0f, 1.0f, 0.25f}, {2.0f, 0.2f, 0.1f}, 0.0f, 0.0f, kLedgeLayer);
  Point& hold = PointUnder("Untagged", {0.0f, 1.1f, 0.2f}, PointType::Ledge, false);
  hold.transform().parent()->parent()->SetParent(&ledge.transform());
  Ready({0.0f, 0.0f});
  input->jump = true;
  Step();
  ASSERT_TRUE(hub->isVaulting);
  ASSERT_NE(dynamic_cast<VaultClimbLedge*>(vaulting->CurAction()), nullptr);
  ASSERT_EQ(climb->curLedge.get(), &ledge);
  input->jump = false;

  // Hanging: both hands weighted by the climb's IK, its two points drawn.
  climb->toLedge = false;
  climb->onLedge = true;
  climb->currentPoint = hold;
  climb->targetPoint = hold;
  Step();
  EXPECT_EQ(animator->GetIKPositionWeight(platform::AvatarIKGoal::LeftHand), 1.0f);
  int drawn = 0;
  for (const platform::GizmoSphere& g : platform::Gizmos::Collect(world))
    if (g.center == hold.transform().position() && g.radius == 0.1f) ++drawn;
  EXPECT_EQ(drawn, 2);  // the target's and the current point's

  // Letting go keeps the move until the hub is enabled again, then ends it in that frame.
  input->drop = true;
  Step();
  input->drop = false;
  ASSERT_FALSE(climb->curLedge);
  EXPECT_TRUE(hub->isVaulting);
  Step(3);
  EXPECT_TRUE(hub->isVaulting);
  hub->EnableController();
  Step();
  EXPECT_FALSE(hub->isVaulting);
  EXPECT_FALSE(climb->active);
  EXPECT_EQ(animator->GetIKPositionWeight(platform::AvatarIKGoal::LeftHand), 0.0f);
}

// ---- The jump down ------------------------------------------------------------------------------

struct Push {
  const char* name;
  float depth;      // of the drop beyond the edge
  bool wall;        // a wall stands within one unit ahead
  bool drop;        // the drop control is held
  Vec2 stick;
  float slide;      // the mover's velLimit
  int frames;       // asked this many frames in a row
  int startsAt;     // the frame that accepts, or 0 for none
};
void PrintTo(const Push& c, std::ostream* os) { *os << c.name; }
class Pushes : public LedgeVaultTest, public ::testing::WithParamInterface<Push> {};

TEST_P(Pushes, JumpDownFromALowStepAfterPushingOrFromAnyEdgeWithDrop) {
  const Push& c = GetParam();
  Below(c.depth);
  if (c.wall) Box("wall", {0.0f, 0.0f, 0.7f}, {4.0f, 2.0f, 0.2f});
  Ready(c.stick);
  mover->velLimit = c.slide;
  input->drop = c.drop;
  VaultDown action(*hub);
  int started = 0;
  for (int frame = 1; frame <= c.frames && started == 0; ++frame) {
    if (action.CheckAction()) started = frame;
    // Without the drop control the timer falls back before it would start the jump.
    if (started == 0 && !c.drop) {
      EXPECT_LE(action.TimeDrop(), VaultDown::kPushTime + 1e-6f) << frame;
    }
  }
  EXPECT_EQ(started, c.startsAt);
  EXPECT_EQ(hub->isJumping, c.startsAt != 0);
  EXPECT_EQ(animator->GetNextAnimatorStateInfo(0).IsName("Jump Down Slow"), c.startsAt != 0);
  if (c.startsAt != 0) {
    EXPECT_FALSE(action.CheckAction());  // now jumping: the timer is back at 0
    EXPECT_EQ(action.TimeDrop(), 0.0f);
  }
}

constexpr Vec2 kAhead{0.0f, 1.0f};
INSTANTIATE_TEST_SUITE_P(
    Cases, Pushes,
    ::testing::Values(Push{"LowStepForATenth", 1.0f, false, false, kAhead, 0.0f, 5, 0},
                      Push{"LowStepForAFifth", 1.0f, false, false, kAhead, 0.0f, 10, 8},
                      Push{"DeepDropNeverByItself", 3.0f, false, false, kAhead, 0.0f, 100, 0},
                      Push{"DeepDropAtOnceWithDrop", 3.0f, false, true, kAhead, 0.0f, 1, 1},
                      Push{"WallAhead", 1.0f, true, false, kAhead, 0.0f, 100, 0},
                      Push{"WallAheadWithDrop", 1.0f, true, true, kAhead, 0.0f, 100, 0},
                      Push{"SlidingAlongTheEdge", 1.0f, false, false, kAhead, 0.5f, 100, 0},
                      Push{"SlidingAlongTheEdgeWithDrop", 3.0f, false, true, kAhead, -0.5f, 100, 0},
                      Push{"DropWithTheStickAtRest", 3.0f, false, true, Vec2(1e-6f, 0.0f), 0.0f, 100, 0}),
    CaseName);

struct Breaker {
  const char* name;
  void (*set)(LedgeVaultTest&, bool on);
};
void PrintTo(const Breaker& c, std::ostream* os) { *os << c.name; }
class Breaks : public LedgeVaultTest, public ::testing::WithParamInterface<Breaker> {};

// One frame failing any of the first three conditions, or with the stick at rest, resets the
// timer: a tenth of a second of pushing on either side of it never reaches the jump.
TEST_P(Breaks, OneFrameOutOfTheConditionsResetsThePush) {
  Below(1.0f);
  Ready();
  VaultDown action(*hub);
  for (int i = 0; i < 5; ++i) ASSERT_FALSE(action.CheckAction());
  EXPECT_NEAR(action.TimeDrop(), 5 * kDt, 1e-5f);
  GetParam().set(*this, true);
  EXPECT_FALSE(action.CheckAction());
  EXPECT_EQ(action.TimeDrop(), 0.0f);
  GetParam().set(*this, false);
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(action.CheckAction()) << i;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Breaks,
    ::testing::Values(Breaker{"Airborne", [](LedgeVaultTest& f, bool on) { f.hub->isGrounded = !on; }},
                      Breaker{"Jumping", [](LedgeVaultTest& f, bool on) { f.hub->isJumping = on; }},
                      Breaker{"Dummy", [](LedgeVaultTest& f, bool on) { f.hub->dummy = on; }},
                      Breaker{"AwayFromTheEdge", [](LedgeVaultTest& f, bool on) { f.mover->limitMovement = !on; }},
                      Breaker{"Sliding", [](LedgeVaultTest& f, bool on) { f.mover->velLimit = on ? 0.7f : 0.0f; }},
                      Breaker{"AnotherMoveRuns", [](LedgeVaultTest& f, bool on) { f.hub->isVaulting = on; }},
                      Breaker{"StickAtRest",
                              [](LedgeVaultTest& f, bool on) { f.input->movement = on ? Vec2(0.0f) : Vec2(0.0f, 1.0f); }}),
    CaseName);

struct PhysicsStep {
  const char* name;
  bool vaulting, jumping, dummy;
  bool goesOn;
};
void PrintTo(const PhysicsStep& c, std::ostream* os) { *os << c.name; }
class Steps : public LedgeVaultTest, public ::testing::WithParamInterface<PhysicsStep> {};

TEST_P(Steps, ThePhysicsStepPushesTheBodyForwardByTheWalkSpeedWhileTheJumpLasts) {
  const PhysicsStep& c = GetParam();
  Below(1.0f);
  Ready();
  character.transform().SetRotation(platform::math::FromYaw(90.0f));
  VaultDown action(*hub);
  hub->isVaulting = c.vaulting;
  hub->isJumping = c.jumping;
  hub->dummy = c.dummy;
  const Vec3 from = rb->position();
  EXPECT_EQ(action.FixedUpdate(), c.goesOn);
  const Vec3 moved = rb->position() - from;
  const Vec3 expected = c.goesOn ? Vec3(mover->walkSpeed * kDt, 0.0f, 0.0f) : Vec3(0.0f);
  EXPECT_LT(glm::distance(moved, expected), 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Cases, Steps,
                         ::testing::Values(PhysicsStep{"Jumping", true, true, false, true},
                                           PhysicsStep{"Landed", true, false, false, false},
                                           PhysicsStep{"Dummy", true, true, true, false},
                                           PhysicsStep{"NotVaulting", false, true, false, false}),
                         CaseName);

// Through the runner and the mover: pushing into the step's edge jumps down by itself, the body
// stays under physics, and the landing ends the move.
TEST_F(LedgeVaultTest, PushingIntoAStepJumpsDownOverItAndTheLandingEndsTheMove) {
  Below(1.0f);
  vaulting->vaultActions = VaultActions::Vault_Down;
  vaulting->debug = true;
  Ready();
  int frames = 0;
  while (!hub->isVaulting && frames < 20) {
    Step();
    ++frames;
  }
  ASSERT_TRUE(hub->isVaulting);
  EXPECT_FALSE(rb->isKinematic());
  platform::DebugView::Of(world).SetEnabled(true);
  Step();
  // With debug on, the drop probe's line hangs 1.5 down from one unit ahead.
  const Vec3 ahead = character.transform().position() + character.transform().forward();
  int probes = 0;
  for (const platform::DebugLine& l : platform::DebugView::Of(world).lastFrame().lines)
    if (glm::distance(l.start, ahead) < 1e-3f && glm::distance(l.end, ahead - Vec3(0.0f, 1.5f, 0.0f)) < 1e-3f) ++probes;
  EXPECT_EQ(probes, 1);
  bool left = false;
  for (int i = 0; i < 150 && hub->isVaulting; ++i) {
    Step();
    left = left || !hub->isGrounded;
  }
  EXPECT_TRUE(left);
  EXPECT_FALSE(hub->isVaulting);
  EXPECT_FALSE(hub->isJumping);
  Step(20);
  EXPECT_GT(rb->position().z, kRim);
  EXPECT_NEAR(rb->position().y, -1.0f, 0.05f);
}

}  // namespace
}  // namespace Climbing
