// Jump prediction on a character at the origin facing +z, 0.3 short of a 1 m drop (the capsule on
// "Ignore Raycast"), driven as the jump-prediction action drives it: CheckJump each frame while
// no flight or stand runs, then each physics step isMidPoint without a flight, else hasEndedJump
// and FollowParabola(0.7).
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "climbing/animation_character_controller.hpp"
#include "climbing/camera_controller.hpp"
#include "climbing/detection_character_controller.hpp"
#include "climbing/grab_points.hpp"
#include "climbing/input_character_controller.hpp"
#include "climbing/jump_prediction_controller.hpp"
#include "climbing/movement_character_controller.hpp"
#include "climbing/third_person_controller.hpp"
#include "platform/core/layers.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/debug_view.hpp"
#include "tests/climbing/jump_action.hpp"
#include "tests/climbing/test_rig.hpp"

namespace Climbing {
namespace {

namespace math = platform::math;
using platform::SceneObject;
using platform::Vec3;

using test::kDt;
// The capsule reaches this far below the origin, so the body rests with its origin above the
// ground and the rays down from it start outside the ground.
constexpr float kSkin = 0.02f;

std::shared_ptr<platform::AnimatorController> TestController() {
  return platform::AnimatorController::Make("Jump Test", [](platform::AnimatorController& c) {
    for (const char* f : {"Velocity", "LeftFootCurve", "RightFootCurve"}) c.AddFloat(f);
    for (const char* b : {"Run", "Released", "Jump", "onAir", "Land", "Crouch", "PredictedJump"}) c.AddBool(b);
    platform::AnimatorLayer& layer = c.AddLayer("Base");
    layer.states.push_back({.name = "Locomotion", .loop = true});
    layer.states.push_back({.name = "Predicted Jump"});
  });
}

struct JumpTest : ::testing::Test, test::TestRig {
  JumpPredictionController* jump = nullptr;

  JumpTest() {
    Box("ground", {0.0f, -0.5f, -9.85f}, {40.0f, 1.0f, 20.3f});  // its rim 0.3 ahead
    Box("lower ground", {0.0f, -1.5f, 10.0f}, {40.0f, 1.0f, 20.0f});
    BuildCharacter(TestController(), {}, kSkin, {}, [this] {
      jump = &character.AddComponent<JumpPredictionController>();
      mover->walkSpeed = 1.3f;
      mover->fallForce = 2.0f;
    });
  }

  // A thin pole whose top is at `top`, its set below it and the one point on the top; the pole
  // object, the set's grandparent, is tagged "Pole".
  Point& Spot(Vec3 top, PointType type = PointType::Pole, SceneObject* on = nullptr) {
    SceneObject& pole = on != nullptr ? *on : Box("pole", top - Vec3(0.0f, 0.5f, 0.0f), {0.1f, 1.0f, 0.1f});
    pole.tag = "Pole";
    HandlePoints* set = pole.GetComponentInChildren<HandlePoints>();
    if (set == nullptr) {
      set = &world.CreateObject("set", &pole.transform()).AddComponent<HandlePoints>();
      set->pointType = type;
    }
    SceneObject& o = world.CreateObject("point", &set->transform());
    o.transform().SetPosition(top);
    auto& p = o.AddComponent<Point>();
    p.type = type;
    set->pointsInOrder.emplace_back(p);
    return p;
  }
  // Settles, then stands at an edge with jump held and the stick forward.
  void Ready(platform::Vec2 stick = {0.0f, 1.0f}) {
    Step(3);
    mover->limitMovement = true;
    input->jump = true;
    input->movement = stick;
  }
};

constexpr auto CaseName = [](const auto& c) { return std::string(c.param.name); };

// ---- Refusals -------------------------------------------------------------------------------

struct Refusal {
  const char* name;
  void (*set)(JumpTest&);
};
void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }
class JumpRefusals : public JumpTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(JumpRefusals, NoFlightStartsAndNothingChanges) {
  Ready();
  GetParam().set(*this);
  const bool wasJumping = hub->isJumping;
  const Vec3 origin = jump->origin();
  jump->CheckJump();
  EXPECT_EQ(jump->origin(), origin);
  EXPECT_EQ(hub->isJumping, wasJumping);
  EXPECT_FALSE(rb->isKinematic());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JumpRefusals,
    ::testing::Values(Refusal{"FlightRunning", [](JumpTest& f) { f.jump->SetParabola({0, 0, 0}, {0, 0, 1}); }},
                      Refusal{"IsJumping", [](JumpTest& f) { f.hub->isJumping = true; }},
                      Refusal{"AirborneWithoutAPoint", [](JumpTest& f) { f.hub->isGrounded = false; }},
                      Refusal{"NotAtAnEdge", [](JumpTest& f) { f.mover->limitMovement = false; }},
                      Refusal{"JumpNotHeld", [](JumpTest& f) { f.input->jump = false; }},
                      Refusal{"StickAtRest", [](JumpTest& f) { f.input->movement = {1e-6f, 0.0f}; }}),
    CaseName);

// ---- Target choice --------------------------------------------------------------------------

TEST_F(JumpTest, OfTwoPolesAheadTheNearerIsChosenAndLedgesTheCurrentPointAndWideOnesAreIgnored) {
  Point& far = Spot({0.0f, 0.5f, 3.0f});
  Point& near = Spot({0.3f, 0.5f, 2.0f});  // 8.5 degrees off the stick
  Spot({0.0f, 0.4f, 1.0f}, PointType::Ledge);            // a ledge set
  Point& wide = Spot({0.5f, 0.5f, 1.0f});                // 26.6 degrees off
  Point& ledgePoint = Spot({0.0f, 0.5f, 1.5f}, PointType::Pole, &near.transform().parent()->parent()->gameObject());
  ledgePoint.type = PointType::Ledge;  // a ledge point in a pole set
  Ready();
  jump->CheckJump();
  EXPECT_EQ(jump->curPoint.get(), &near);
  EXPECT_EQ(jump->target(), near.transform().position());
  (void)far;
  (void)wide;
}

TEST_F(JumpTest, TheCurrentPointIsSkippedAndOfEquallyNearPointsTheFirstMetWins) {
  Point& current = Spot({0.0f, 0.5f, 1.5f});
  Point& first = Spot({0.2f, 0.5f, 2.5f}, PointType::Pole, &Box("twin", {0.0f, -0.5f, 2.5f}, {0.1f, 1.0f, 0.1f}));
  Spot({-0.2f, 0.5f, 2.5f}, PointType::Pole, &first.transform().parent()->parent()->gameObject());
  Ready();
  jump->curPoint = current;
  jump->CheckJump();
  EXPECT_EQ(jump->curPoint.get(), &first);
}

TEST_F(JumpTest, TheSetUnderTheFeetIsIgnoredSoTheJumpGoesToTheGroundAhead) {
  // The character stands on a wide block whose set reaches ahead of it.
  SceneObject& block = Box("block", {0.0f, 0.1f, 1.0f}, {2.0f, 0.2f, 4.0f});
  Spot({0.0f, 0.2f, 2.0f}, PointType::Ground, &block);
  character.transform().SetPosition({0.0f, 0.21f, 0.0f});
  Ready();
  jump->CheckJump();
  EXPECT_FALSE(jump->curPoint);
  EXPECT_TRUE(jump->moving());  // the ground jump
}

TEST_F(JumpTest, WithNoReferencePointNothingIsExcludedAndAMissingPointIsSkipped) {
  Point& p = Spot({0.0f, 0.5f, 2.0f});
  HandlePoints& set = *p.transform().parent()->GetComponent<HandlePoints>();
  set.pointsInOrder.insert(set.pointsInOrder.begin(), platform::Ref<Point>());  // a point gone
  Ready();
  jump->CheckJump();
  EXPECT_EQ(jump->curPoint.get(), &p);
}

// ---- SetParabola ----------------------------------------------------------------------------

struct Reach {
  const char* name;
  Vec3 end;
  bool accepted;
};
void PrintTo(const Reach& c, std::ostream* os) { *os << c.name; }
class JumpReaches : public JumpTest, public ::testing::WithParamInterface<Reach> {};

TEST_P(JumpReaches, TooHighOrTooFarIsRefusedAndAFarDropIsAccepted) {
  const Reach& c = GetParam();
  EXPECT_EQ(jump->SetParabola({1.0f, 2.0f, 0.0f}, c.end), c.accepted);
  EXPECT_EQ(jump->moving(), c.accepted);
  if (c.accepted) {
    EXPECT_EQ(jump->target(), c.end);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, JumpReaches,
                         ::testing::Values(Reach{"OnePointSixAbove", {1.0f, 3.6f, 1.0f}, false},
                                           Reach{"OnePointFiveAbove", {1.0f, 3.5f, 1.0f}, true},
                                           Reach{"FivePointOneAway", {1.0f, 2.0f, 5.1f}, false},
                                           Reach{"FourPointNineAwayThreeBelow", {1.0f, -1.0f, 3.9166f}, true}),
                         CaseName);

TEST_F(JumpTest, APointTooHighGivesWayToTheGroundJump) {
  Spot({0.0f, 1.6f, 2.0f});
  Ready();
  jump->CheckJump();
  EXPECT_FALSE(jump->curPoint);
  EXPECT_TRUE(jump->moving());
  EXPECT_NEAR(jump->target().z - jump->origin().z, 4.0f, 1e-4f);
}

// ---- The ground jump ------------------------------------------------------------------------

TEST_F(JumpTest, AnObstacleNearerThanRootTwoGivesNoJumpAndAFartherOneAimsTwoRadiiOff) {
  SceneObject& wall = Box("wall", {0.0f, 0.5f, 1.5f}, {4.0f, 2.0f, 1.0f});  // its face 1 ahead
  Ready();
  jump->CheckJump();
  EXPECT_FALSE(jump->moving());
  wall.transform().SetPosition({0.0f, 0.5f, 3.0f});  // its face 2.5 ahead
  Step();
  mover->limitMovement = true;
  jump->CheckJump();
  ASSERT_TRUE(jump->moving());
  EXPECT_NEAR(jump->target().z, 2.5f - 0.6f, 1e-3f);
}

TEST_F(JumpTest, NothingAheadFliesFourAheadAndHandsTheBodyBackAtSeventyPercent) {
  auto& action = character.AddComponent<JumpAction>();
  action.jump = jump;
  Ready();
  const Vec3 start = character.transform().position();
  Step();  // the frame's CheckJump starts the flight
  ASSERT_TRUE(jump->moving());
  EXPECT_FALSE(jump->curPoint);
  EXPECT_LT(glm::distance(jump->origin(), start), 0.01f);
  EXPECT_NEAR(glm::distance(jump->target(), jump->origin() + Vec3(0.0f, 0.0f, 4.0f)), 0.0f, 1e-5f);
  EXPECT_TRUE(mover->stopMotion);
  EXPECT_TRUE(rb->isKinematic());
  EXPECT_FALSE(animator->GetBool("PredictedJump"));
  input->jump = false;
  int steps = 0;
  Vec3 handBack{0.0f};
  for (; jump->moving() && steps < 100; ++steps) {
    handBack = JumpPredictionController::SampleParabola(jump->origin(), jump->target(), jump->maxHeight, jump->progress());
    Step();
    EXPECT_TRUE(jump->moving() || !rb->isKinematic());
  }
  // 25 steps of the flight reach 0.714 (0.686 after 24); the 26th hands back.
  EXPECT_NEAR(steps * kDt, 0.52f, 1e-4f);
  EXPECT_FALSE(rb->isKinematic());
  EXPECT_FALSE(mover->stopMotion);
  EXPECT_TRUE(hub->isJumping);
  EXPECT_LT(glm::distance(rb->position(), handBack), 0.05f);
  Step();
  EXPECT_FALSE(action.running);  // isMidPoint ended it
  EXPECT_EQ(action.enables, 1);
  EXPECT_EQ(action.handBacks, 2);  // hasEndedJump's EnableController, then isMidPoint's
  for (int i = 0; i < 100 && hub->isJumping; ++i) Step();
  EXPECT_FALSE(hub->isJumping);  // the mover landed it
  EXPECT_FALSE(std::isnan(rb->position().y));
}

// ---- Arrival --------------------------------------------------------------------------------

TEST_F(JumpTest, AGroundPointHandsTheBodyBackAtProgressOne) {
  auto& action = character.AddComponent<JumpAction>();
  action.jump = jump;
  Point& spot = Spot({0.0f, 0.0f, 3.0f}, PointType::Ground);
  Ready();
  Step();
  ASSERT_EQ(jump->curPoint.get(), &spot);
  EXPECT_TRUE(animator->GetBool("PredictedJump"));
  EXPECT_FALSE(animator->GetBool("Crouch"));
  input->jump = false;
  Step(35);  // 0.7 s of flight reaches progress 1
  EXPECT_TRUE(jump->moving());
  EXPECT_TRUE(rb->isKinematic());
  EXPECT_LT(glm::distance(rb->position(), spot.transform().position()), 1e-4f);
  Step();
  EXPECT_FALSE(jump->moving());
  EXPECT_FALSE(rb->isKinematic());
  EXPECT_FALSE(hub->isJumping);
  EXPECT_FALSE(animator->GetBool("PredictedJump"));
  Step();
  EXPECT_FALSE(action.running);
}

TEST_F(JumpTest, APoleKeepsTheBodyTurnsWithTheStickWaitsATenthAndLetsDropFall) {
  auto& action = character.AddComponent<JumpAction>();
  action.jump = jump;
  Point& pole = Spot({0.0f, 0.5f, 2.0f});
  Point& next = Spot({0.0f, 0.5f, 4.0f});
  Ready();
  Step();
  ASSERT_EQ(jump->curPoint.get(), &pole);
  EXPECT_TRUE(animator->GetBool("Crouch"));
  EXPECT_TRUE(mover->stopMotion);
  Step(36);  // arrived
  ASSERT_FALSE(jump->moving());
  EXPECT_TRUE(rb->isKinematic());
  // Jump and the stick stay held: the stand ignores them for five steps.
  input->movement = {1.0f, 1.0f};
  mover->smoothSpeed = 2.0f;
  const float yaw = math::EulerAngles(character.transform().rotation()).y;
  for (int i = 0; i < 5; ++i) {
    mover->limitMovement = true;
    Step();
    EXPECT_FALSE(jump->moving()) << i;
  }
  EXPECT_NEAR(jump->standTime(), 0.1f, 1e-6f);
  EXPECT_EQ(mover->smoothSpeed, 0.0f);
  EXPECT_NE(math::EulerAngles(character.transform().rotation()).y, yaw);
  input->movement = {0.0f, 1.0f};
  character.transform().SetRotation(math::kIdentity);
  mover->limitMovement = true;
  Step();
  EXPECT_TRUE(jump->moving());
  EXPECT_EQ(jump->curPoint.get(), &next);
  Step(37);
  ASSERT_FALSE(jump->moving());
  input->drop = true;
  input->jump = false;
  Step();
  EXPECT_FALSE(action.running);
  EXPECT_FALSE(jump->curPoint);
  EXPECT_FALSE(rb->isKinematic());
}

// A drop steps the body off the pole top along its facing, 2 capsule radii, and falls as a jump;
// with the way ahead blocked it stays standing rather than being put into the obstacle. Beside a
// low top the ground probe still reaches the ground: the step is no jump, as the mover would
// never see it airborne to land it. Either way no jump is left set.
struct PoleDrop {
  const char* name;
  bool blocked;
  float topHeight;  // above the lower ground
  bool jumps;
};
void PrintTo(const PoleDrop& c, std::ostream* os) { *os << c.name; }
class JumpPoleDrops : public JumpTest, public ::testing::WithParamInterface<PoleDrop> {};

TEST_P(JumpPoleDrops, StepOffAlongTheFacingUnlessTheWayIsBlocked) {
  const PoleDrop& c = GetParam();
  auto& action = character.AddComponent<JumpAction>();
  action.jump = jump;
  const Vec3 top{0.0f, c.topHeight - 1.0f, 2.0f};
  Spot(top);
  if (c.blocked) Box("wall", top + Vec3(0.0f, 0.7f, 0.5f), {2.0f, 1.0f, 0.1f});
  Ready();
  Step(37);  // the flight and its arrival
  ASSERT_FALSE(jump->moving());
  ASSERT_TRUE(action.running);
  input->jump = false;
  input->movement = {0.0f, 0.0f};
  input->drop = true;
  Step();
  EXPECT_FALSE(action.running);
  EXPECT_FALSE(rb->isKinematic());
  const Vec3 expected = c.blocked ? top : top + Vec3(0.0f, 0.0f, 0.6f);
  EXPECT_LT(glm::distance(rb->position(), expected), 0.02f);
  EXPECT_EQ(hub->isJumping, c.jumps);
  EXPECT_EQ(animator->GetBool("Crouch"), c.blocked);
  input->drop = false;
  Step(50);
  EXPECT_TRUE(hub->isGrounded);
  EXPECT_FALSE(hub->isJumping);
  EXPECT_FALSE(hub->onAir);
}

INSTANTIATE_TEST_SUITE_P(Cases, JumpPoleDrops,
                         ::testing::Values(PoleDrop{"WayFree", false, 1.5f, true},
                                           PoleDrop{"WayBlocked", true, 1.5f, false},
                                           PoleDrop{"LowTop", false, 0.3f, false}),
                         CaseName);

// ---- The arc --------------------------------------------------------------------------------

TEST(JumpArc, LeavesTheStartPeaksAboveTheChordsMiddleAndReachesTheEnd) {
  const Vec3 a{1.0f, 2.0f, 3.0f};
  const Vec3 b{3.0f, 0.0f, 7.0f};
  EXPECT_EQ(JumpPredictionController::SampleParabola(a, b, 1.5f, 0.0f), a);
  const Vec3 mid = JumpPredictionController::SampleParabola(a, b, 1.5f, 0.5f);
  EXPECT_NEAR(glm::distance(mid, (a + b) * 0.5f + Vec3(0.0f, 1.5f, 0.0f)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(JumpPredictionController::SampleParabola(a, b, 1.5f, 1.0f), b), 0.0f, 1e-5f);
}

TEST_F(JumpTest, ProgressGrowsByTheStepOverTheLengthCappedAtOne) {
  Step();
  jump->FollowParabola(0.7f);  // no flight: nothing
  EXPECT_EQ(jump->progress(), 0.0f);
  ASSERT_TRUE(jump->SetParabola({0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 2.0f}));
  hub->DisableController();
  jump->FollowParabola(0.7f);
  EXPECT_NEAR(jump->progress(), kDt / 0.7f, 1e-6f);
  for (int i = 0; i < 40; ++i) jump->FollowParabola(0.7f);
  EXPECT_EQ(jump->progress(), 1.0f);
  EXPECT_LT(glm::distance(rb->position(), Vec3(0.0f, 1.0f, 2.0f)), 1e-5f);
}

TEST_F(JumpTest, TheDebugViewDrawsTheArcInFiftySamplesFromTheFlightsStart) {
  platform::DebugView::Of(world).SetEnabled(true);
  jump->showDebug = true;
  Step();
  ASSERT_TRUE(jump->SetParabola({0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 4.0f}));
  Step();
  const platform::Color yellow{1.0f, 0.92156863f, 0.015686275f, 1.0f};
  std::vector<platform::DebugLine> arc;
  for (const platform::DebugLine& l : platform::DebugView::Of(world).lastFrame().lines)
    if (l.color == yellow) arc.push_back(l);
  int beads = 0;
  for (const platform::GizmoSphere& b : platform::DebugView::Of(world).lastFrame().spheres)
    if (b.wire && b.radius == 0.02f) ++beads;
  ASSERT_EQ(arc.size(), 50u);
  EXPECT_EQ(beads, 50);
  EXPECT_EQ(arc.front().start, Vec3(0.0f, 1.0f, 0.0f));
  EXPECT_NEAR(glm::distance(arc[25].end, Vec3(0.0f, 2.5f, 2.0f)), 0.0f, 1e-5f);  // t 0.5: the peak
  EXPECT_EQ(arc[1].start, arc[0].end);
}

}  // namespace
}  // namespace Climbing
