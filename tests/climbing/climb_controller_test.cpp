// The ledge climb through the physics world: a character at the origin facing +z on level
// ground, a ledge ahead whose hold (its origin) is 1.55 up at z 0.6, a wall below it for the
// feet, and an animator with the climbing states (each one second long, the moves ending in a
// transition). A driver calls the climb as the climb-ledge action will.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "climbing/animation_character_controller.hpp"
#include "climbing/camera_controller.hpp"
#include "climbing/climb_controller.hpp"
#include "climbing/detection_character_controller.hpp"
#include "climbing/grab_points.hpp"
#include "climbing/input_character_controller.hpp"
#include "climbing/third_person_controller.hpp"
#include "platform/core/layers.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/rigidbody.hpp"
#include "tests/climbing/climb_driver.hpp"
#include "tests/climbing/test_rig.hpp"

namespace Climbing {
namespace {

namespace math = platform::math;
using platform::SceneObject;
using platform::Vec2;
using platform::Vec3;

using test::kDt;
// Ledge probes are masked to the first layer and feet probes to the second, so the wall cannot be
// taken for a ledge, nor a ledge for the wall under the feet.
constexpr int kLedgeLayer = 8;
constexpr int kClimbLayer = 9;
constexpr float kHoldHeight = 1.55f;
// The plane shared by the wall's front, the ledge's front and the hold. Standing at kStandZ leaves
// 0.4 between the character and it.
constexpr float kWallZ = 0.6f;
constexpr float kStandZ = 0.2f;

// The moves that end in a hang. TestController gives each of them a transition to "Hanging
// Movement"; the two climb-ups are kept apart because they lead to "Locomotion".
const char* const kMoves[] = {"Idle To Freehang",     "Idle To Braced Hang",  "Drop To Freehang",
                              "Drop To Bracedhang",   "Braced Hang Hop Left", "Braced Hang Hop Right",
                              "Braced Hang Hop Up",   "Braced Hang Hop Down", "Free Hang To Braced",
                              "Braced To FreeHang"};

// Builds the climbing animator. The moves are empty clips, but their ends matter: the climb takes
// a move as arrived on its closing transition, so the states are of no use without the
// transitions.
std::shared_ptr<platform::AnimatorController> TestController() {
  return platform::AnimatorController::Make("Climb Test", [](platform::AnimatorController& c) {
    for (const char* f : {"Velocity", "Horizontal", "AnimSpeed", "LeftFootCurve", "RightFootCurve"}) c.AddFloat(f);
    for (const char* b : {"Run", "Released", "Jump", "onAir", "Land", "Hanging", "Crouch"}) c.AddBool(b);
    c.AddInt("Climb State");
    platform::AnimatorLayer& layer = c.AddLayer("Base");
    layer.ikPass = true;
    layer.states.push_back({.name = "Locomotion", .loop = true});
    layer.states.push_back({.name = "Hanging Movement", .loop = true, .tag = "Root", .group = "Braced"});
    for (const char* s : kMoves) {
      layer.states.push_back({.name = s});
      // Starts by exit time, without a condition, and lasts 0.1. A grab arrives while this
      // transition is running, which the arrival tests check with IsInTransition.
      layer.transitions.push_back({.from = s, .to = "Hanging Movement", .hasExitTime = true, .duration = 0.1f});
    }
    for (const char* s : {"Braced Hang To Crouch", "Freehang Climb"}) {
      layer.states.push_back({.name = s});
      layer.transitions.push_back({.from = s, .to = "Locomotion", .hasExitTime = true, .duration = 0.1f});
    }
  });
}

using test::ClimbDriver;

// Fixture for the climb. It sets up one wall, one ledge with three holds and a character with a
// ClimbController. Tests here call the climb's methods directly; those built on HangTest let a
// driver call them each frame.
struct ClimbTest : ::testing::Test, test::TestRig {
  ClimbController* climb = nullptr;
  CameraController* cameras = nullptr;
  SceneObject* wall = nullptr;
  SceneObject* ledge = nullptr;
  HandlePoints* points = nullptr;

  ClimbTest() {
    Box("ground", {0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f});
    // Spans heights -0.5 to 1.4 and starts at z 0.6. It is tall enough for the feet probes but
    // ends below the hold at 1.55.
    wall = &Box("wall", {0.0f, 0.45f, kWallZ + 0.4f}, {6.0f, 1.9f, 0.8f}, 0.0f, 0.0f, kClimbLayer);
    ledge = &Ledge("ledge", {0.0f, kHoldHeight, kWallZ}, 3);
    points = ledge->GetComponentInChildren<HandlePoints>();
    BuildCharacter(TestController(), {0.0f, 0.0f, kStandZ}, 0.0f, {}, [this] {
      probes->ledgeLayer = platform::LayerMask::Layer(kLedgeLayer);
      probes->climbLayer = platform::LayerMask::Layer(kClimbLayer);
      probes->OriginLedgeRay = {0.0f, 1.0f, 0.0f};
      probes->OriginFeetRay = {0.0f, -1.2f, -0.3f};
      cameras = cameraController;
      // Added inside the callback because it needs the built character, and its bones and offsets
      // are then set before the first Step.
      climb = &character.AddComponent<ClimbController>();
      climb->LHand = Bone("LHand", {-0.2f, 1.5f, 0.2f});
      climb->RHand = Bone("RHand", {0.2f, 1.5f, 0.2f});
      climb->LFoot = Bone("LFoot", {-0.1f, 0.3f, 0.2f});
      climb->RFoot = Bone("RFoot", {0.1f, 0.3f, 0.2f});
      // Without a humanoid rig the match moves the root: it hangs 0.3 (braced) or 0.1 (free) off
      // the wall, the hands 1.5 up; the hand probes start just above the hold.
      climb->BracedHangOffset = {0.0f, -kHoldHeight, -0.3f};
      // The -1.55 cancels the height of the hold. Matched to a hold at (0, 1.55, 0.6), a braced
      // root ends at (0, 0, 0.3) and a free one at (0, 0, 0.5).
      climb->FreeHangOffset = {0.0f, -kHoldHeight, -0.1f};
      climb->originHandIKBracedOffset = climb->originHandIKFreeOffset = {0.0f, kHoldHeight + 0.02f, 0.0f};
    });
  }

  // A ledge facing the character (forward into the wall), its origin at the hold, with `count`
  // points 0.5 apart centred on it, the last its right end.
  SceneObject& Ledge(const char* name, Vec3 hold, int count) {
    SceneObject& l = world.CreateObject(name);
    l.layer = kLedgeLayer;
    l.transform().SetPosition(hold);
    l.AddComponent<platform::BoxCollider>().SetSize({2.0f, 0.1f, 0.2f});
    // Moves the box down by half its height and back by half its depth, so its top and front faces
    // pass through the ledge's origin. A test that changes the size has to change this centre too.
    l.GetComponent<platform::BoxCollider>()->SetCenter({0.0f, -0.05f, 0.1f});
    // The points sit on a child object, so the tests look them up with GetComponentInChildren and
    // not on the ledge itself.
    SceneObject& set = world.CreateObject("points", &l.transform());
    auto& h = set.AddComponent<HandlePoints>();
    for (int i = 0; i < count; ++i) {
      SceneObject& p = world.CreateObject("point", &set.transform());
      // Centres the row: for a count of 3 the places are -0.5, 0 and 0.5, and a single point lands
      // at 0.
      p.transform().SetLocalPosition({0.5f * (static_cast<float>(i) - 0.5f * static_cast<float>(count - 1)), 0.0f, 0.0f});
      h.pointsInOrder.emplace_back(p.AddComponent<Point>());
    }
    // front() and back() are undefined on an empty vector, so a ledge without points keeps its two
    // ends unset.
    if (count > 0) {
      h.furthestLeft = h.pointsInOrder.front();
      h.furthestRight = h.pointsInOrder.back();
    }
    return l;
  }
  platform::Transform& Bone(const char* name, Vec3 at) {
    // A direct child of the character, so the bare name is also its path when a bone map refers to
    // it.
    SceneObject& b = world.CreateObject(name, &character.transform());
    b.transform().SetLocalPosition(at);
    return b.transform();
  }
  // The first frames run, then the character stands on the ground ready to climb.
  void Ready() {
    Step(2);
    ASSERT_TRUE(hub->isGrounded);
  }
  // Names the climb move the animator is heading for. The answer is empty when there is no
  // transition and also when the destination is not listed, as with "Hanging Movement" or
  // "Locomotion". An empty string therefore means that no listed move has begun, not that the
  // animator is at rest.
  std::string Next() const {
    const auto next = animator->GetNextAnimatorStateInfo(0);
    for (const char* s : {"Idle To Freehang", "Idle To Braced Hang", "Drop To Freehang", "Drop To Bracedhang",
                          "Braced Hang Hop Left", "Braced Hang Hop Right", "Braced Hang Hop Up",
                          "Braced Hang Hop Down", "Braced Hang To Crouch", "Freehang Climb"})
      if (next.IsName(s)) return s;
    return "";
  }
};

constexpr auto CaseName = [](const auto& c) { return std::string(c.param.name); };

// ---- Entering a hang ---------------------------------------------------------------------------

struct Refusal {
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture and reach everything
  // through the fixture they are given.
  void (*set)(ClimbTest&);
};
// GoogleTest prints a failing parameter with this operator.
std::ostream& operator<<(std::ostream& os, const Refusal& r) { return os << r.name; }

struct Refusals : ClimbTest, ::testing::WithParamInterface<Refusal> {};

// Each case spoils one condition of a setup that would otherwise start a grab, so the refusal can
// be put down to that condition.
TEST_P(Refusals, StartNothingAndLeaveTheHubAlone) {
  Ready();
  GetParam().set(*this);
  input->jump = true;
  // Read after the case has run, since the Dummy case sets it to true. The check is that
  // ClimbCheck leaves it as found, not that it is false.
  const bool dummy = hub->dummy;
  EXPECT_FALSE(climb->ClimbCheck());
  EXPECT_FALSE(climb->active);
  EXPECT_EQ(hub->dummy, dummy);
  EXPECT_EQ(climb->curLedge, nullptr);
  EXPECT_EQ(climb->curClimbState, ClimbState::None);
  EXPECT_EQ(Next(), "");
}

INSTANTIATE_TEST_SUITE_P(
    ClimbCheck, Refusals,
    ::testing::Values(Refusal{"Airborne", [](ClimbTest& f) { f.hub->isGrounded = false; }},
                      Refusal{"Dummy", [](ClimbTest& f) { f.hub->dummy = true; }},
                      Refusal{"JumpWhileToLedge", [](ClimbTest& f) { f.climb->toLedge = true; }},
                      Refusal{"MissingBone", [](ClimbTest& f) { f.climb->RFoot = nullptr; }},
                      Refusal{"LedgeWithoutHandlePoints",
                              [](ClimbTest& f) {
                                // The destruction is given a step to take effect before ClimbCheck
                                // looks for the points.
                                f.world.Destroy(*f.points);
                                f.world.Step(kDt);
                              }},
                      Refusal{"HandlePointsWithoutPoints",
                              [](ClimbTest& f) {
                                // The list keeps its three entries while the objects behind them
                                // go, so its length alone does not tell whether there is something
                                // to hold.
                                for (auto& p : f.points->pointsInOrder) f.world.Destroy(p->gameObject());
                                f.world.Step(kDt);
                              }}),
    CaseName);

TEST_F(ClimbTest, AJumpWithNoLedgeAheadResetsOnlyTheTarget) {
  ledge->SetActive(false);
  Ready();
  // Marks the fields with values that differ from their reset state. The failed search must bring
  // target and targetRot back to zero and identity but leave the start time at 0.7.
  climb->target = {1.0f, 2.0f, 3.0f};
  climb->targetRot = math::Euler(0.0f, 40.0f, 0.0f);
  climb->startTime = 0.7f;
  input->jump = true;
  EXPECT_FALSE(climb->ClimbCheck());
  EXPECT_EQ(climb->target, Vec3(0.0f));
  EXPECT_EQ(climb->targetRot, math::kIdentity);
  EXPECT_FLOAT_EQ(climb->startTime, 0.7f);
  EXPECT_FALSE(hub->dummy);
}

struct Entry {
  const char* name;
  bool jump, drop, wall;
  ClimbState state;
  const char* move;
};
std::ostream& operator<<(std::ostream& os, const Entry& e) { return os << e.name; }

struct Entries : ClimbTest, ::testing::WithParamInterface<Entry> {};

// The ledge is the same in both cases; the wall alone decides. Found, it gives a braced hang,
// otherwise a free one, and the animator's integer follows the state. toLedge stays set because
// the character is only on its way.
TEST_P(Entries, PickTheHangByTheWallForTheFeet) {
  const Entry& e = GetParam();
  if (!e.wall) wall->SetActive(false);
  if (e.drop) {
    // On top of the ledge's block, facing away from the drop, the hold behind and below.
    ledge->transform().SetRotation(math::Euler(0.0f, 180.0f, 0.0f));
    character.transform().SetPosition({0.0f, kHoldHeight + 0.01f, kWallZ - 0.4f});
    Box("top", {0.0f, kHoldHeight - 0.5f, kWallZ - 1.2f}, {6.0f, 1.0f, 1.6f});
    ledge->transform().SetPosition({0.0f, kHoldHeight - 0.0f, kWallZ - 0.4f});
    character.transform().SetPosition({0.0f, kHoldHeight, kWallZ - 1.0f});
  }
  Ready();
  input->jump = e.jump;
  input->drop = e.drop;
  ASSERT_TRUE(climb->ClimbCheck());
  EXPECT_TRUE(climb->active);
  EXPECT_TRUE(climb->toLedge);
  EXPECT_TRUE(hub->dummy);
  EXPECT_EQ(climb->wallFound, e.wall);
  EXPECT_EQ(climb->curClimbState, e.state);
  EXPECT_EQ(animator->GetInteger("Climb State"), static_cast<int>(e.state));
  EXPECT_EQ(climb->curLedge, ledge);
  // ClimbCheck has only asked for the cross-fade; the animator shows it as the next state after a
  // frame.
  Step();
  EXPECT_EQ(Next(), e.move);
}

INSTANTIATE_TEST_SUITE_P(ClimbCheck, Entries,
                         ::testing::Values(Entry{"JumpWithWall", true, false, true, ClimbState::BHanging,
                                                 "Idle To Braced Hang"},
                                           Entry{"JumpWithoutWall", true, false, false, ClimbState::FHanging,
                                                 "Idle To Freehang"}),
                         CaseName);

struct HoldCase {
  const char* name;
  float x;
  float hold;
};
std::ostream& operator<<(std::ostream& os, const HoldCase& c) { return os << c.name; }

struct Holds : ClimbTest, ::testing::WithParamInterface<HoldCase> {};

// From x -0.4 the distances to the points are 0.1, 0.4 and 0.9, so -0.5 is taken. From 0.25 the
// points at 0 and 0.5 are equally far and the earlier one wins. From 0.45 the right end is
// nearest, and the hold moves in from 0.5 to 0.
TEST_P(Holds, AreTheNearestPointAndHalfAMetreInFromTheRightEnd) {
  character.transform().SetPosition({GetParam().x, 0.0f, kStandZ});
  Ready();
  input->jump = true;
  ASSERT_TRUE(climb->ClimbCheck());
  EXPECT_NEAR(climb->target.x, GetParam().hold, 1e-5f);
  EXPECT_NEAR(climb->target.y, kHoldHeight, 1e-5f);
  EXPECT_NEAR(climb->target.z, kWallZ, 1e-5f);
}

// Points at -0.5, 0 and 0.5 (the right end).
INSTANTIATE_TEST_SUITE_P(ReachLedge, Holds,
                         ::testing::Values(HoldCase{"Nearest", -0.4f, -0.5f},
                                           HoldCase{"EarlierOnTies", 0.25f, 0.0f},
                                           HoldCase{"RightEndMovesLeft", 0.45f, 0.0f}),
                         CaseName);

TEST_F(ClimbTest, AHubWithoutItsCameraControllerStillGrabsAndLetsGo) {
  hub->cameraController = nullptr;
  Ready();
  input->jump = true;
  ASSERT_TRUE(climb->ClimbCheck());
  // The arrival is set by hand, with toLedge cleared to match, so that a single ClimbUpdate can be
  // asked to let go without running the grab.
  climb->onLedge = true;
  climb->toLedge = false;
  input->jump = false;
  input->drop = true;
  EXPECT_TRUE(climb->ClimbUpdate());
  EXPECT_EQ(climb->curLedge, nullptr);
  // The controller still exists on the character, but the hub no longer points to it, so neither
  // the grab nor the release starts a blend.
  EXPECT_FALSE(cameras->blending());
}

// On a block whose edge (z 1) holds a ledge, facing the drop a little askew; a second ledge
// hangs in the air ahead for the grab from below.
struct DropTest : ClimbTest {
  SceneObject* edge = nullptr;
  // The base fixture's wall and ledge are switched off so that they cannot answer the probes. The
  // block reaches from z 1 to 3 with its top at 1.5, and the edge's hold lies on its upper front
  // rim.
  DropTest() {
    ledge->SetActive(false);
    wall->SetActive(false);
    Box("block", {0.0f, 0.75f, 2.0f}, {6.0f, 1.5f, 2.0f});
    edge = &Ledge("edge", {0.0f, 1.5f, 1.0f}, 3);
    // Taller than the usual ledge at 0.3. The centre drops to -0.15 with it, which keeps the top
    // face at the hold.
    edge->GetComponent<platform::BoxCollider>()->SetSize({2.0f, 0.3f, 0.2f});
    edge->GetComponent<platform::BoxCollider>()->SetCenter({0.0f, -0.15f, 0.1f});
    // Standing 0.3 in from the edge. Facing -z would be yaw 180, so 170 leaves 10 degrees for the
    // drop to correct.
    character.transform().SetPositionAndRotation({0.0f, 1.5f, 1.3f}, math::Euler(0.0f, 170.0f, 0.0f));
  }
};

TEST_F(DropTest, ADropTurnsTheCharacterSquareToTheEdgeAndMatchesLate) {
  Ready();
  input->drop = true;
  ASSERT_TRUE(climb->ClimbCheck());
  EXPECT_EQ(climb->curLedge, edge);
  EXPECT_NEAR(climb->target.z, 1.0f, 1e-5f);
  EXPECT_NEAR(climb->target.y, 1.5f, 1e-5f);
  EXPECT_FLOAT_EQ(climb->startTime, 0.3f);
  EXPECT_FLOAT_EQ(climb->endTime, 0.45f);
  // No frame has run since ClimbCheck, so the turn to face -z is made at once inside that call and
  // not eased in.
  EXPECT_NEAR(glm::dot(character.transform().forward(), Vec3(0.0f, 0.0f, -1.0f)), 1.0f, 1e-5f);
  EXPECT_TRUE(climb->wallFound);  // the block's face below the edge
  EXPECT_EQ(climb->curClimbState, ClimbState::BHanging);
  Step();
  EXPECT_EQ(Next(), "Drop To Bracedhang");
}

// The ledge ahead is turned to face the character, to offer the jump something to grab. Its hold
// is at 2.8 and the edge's at 1.5, so the target's height tells which one was taken.
TEST_F(DropTest, WithJumpAndDropBothHeldTheDropWins) {
  Ledge("ahead", {0.0f, 2.8f, 0.5f}, 3).transform().SetRotation(math::Euler(0.0f, 180.0f, 0.0f));
  character.transform().SetRotation(math::Euler(0.0f, 180.0f, 0.0f));
  Ready();
  input->jump = true;
  input->drop = true;
  ASSERT_TRUE(climb->ClimbCheck());
  EXPECT_EQ(climb->curLedge, edge);
  EXPECT_NEAR(climb->target.y, 1.5f, 1e-5f);
  EXPECT_FLOAT_EQ(climb->startTime, 0.3f);
  Step();
  EXPECT_EQ(Next(), "Drop To Bracedhang");
}

// ---- Hanging, letting go, arriving ---------------------------------------------------------------

struct HangTest : ClimbTest {
  // Added by Hang, or by the test itself when it needs to watch the grab. It calls the climb each
  // frame, and its `running` flag tells whether the action is still going.
  ClimbDriver* driver = nullptr;
  // Grabs from below and steps until the hang's arrival.
  void Hang() {
    driver = &character.AddComponent<ClimbDriver>();
    driver->climb = climb;
    Ready();
    input->jump = true;
    // Jump stays held until the arrival. The bound of 100 steps makes a grab that does not arrive
    // fail the assertion below instead of looping on.
    for (int i = 0; i < 100 && !climb->onLedge; ++i) Step();
    // Released so that the hang starts with no further move asked for.
    input->jump = false;
    // A failed ASSERT returns only from this helper, and the test that called it carries on.
    ASSERT_TRUE(climb->onLedge);
  }
};

// Starts 10 degrees off so that there is something to turn. By the time the closing transition
// begins, the turn toward the wall must be within half a degree of done.
TEST_F(HangTest, AGrabArrivesOnItsStatesTransitionWithTheCharacterFacingTheWall) {
  character.transform().SetRotation(math::Euler(0.0f, 10.0f, 0.0f));
  Hang();
  EXPECT_TRUE(animator->IsInTransition(0));
  EXPECT_FALSE(climb->toLedge);
  EXPECT_TRUE(climb->active);
  EXPECT_NEAR(math::EulerAngles(character.transform().rotation()).y, 0.0f, 0.5f);
}

TEST_F(HangTest, EachMatchingFrameTurnsByItsShareOfTheRest) {
  driver = &character.AddComponent<ClimbDriver>();
  driver->climb = climb;
  character.transform().SetRotation(math::Euler(0.0f, 20.0f, 0.0f));
  Ready();
  input->jump = true;
  // Waits for the grab's state itself, because the turn under test belongs to the frames spent in
  // it.
  for (int i = 0; i < 50 && !facade->animState.IsName("Idle To Braced Hang"); ++i) Step();
  ASSERT_TRUE(facade->animState.IsName("Idle To Braced Hang"));
  const float before = math::Angle(character.transform().rotation(), climb->targetRot);
  // Makes sure that enough angle is left to measure. With next to nothing remaining, the tolerance
  // of 0.01 would pass whatever the frame did.
  ASSERT_GT(before, 1.0f);
  Step();
  // The share is taken from what is still left, so the rest shrinks by a factor and not by a fixed
  // step: of 10 degrees, 10 * (1 - kDt / 0.15) remain after a frame.
  EXPECT_NEAR(math::Angle(character.transform().rotation(), climb->targetRot), before * (1.0f - kDt / 0.15f), 0.01f);
}

TEST_F(HangTest, TheFeetLosingAndFindingTheWallSwitchTheHangInOneFrame) {
  Hang();
  // Gets past the arrival's transition and into the hanging state, where the wall is probed again
  // each frame.
  Step(10);
  wall->SetActive(false);
  Step();
  EXPECT_EQ(climb->curClimbState, ClimbState::FHanging);
  // The integers are the enum's own values, 2 for a free hang and 1 for a braced one. State and
  // animator have to change in the same frame.
  EXPECT_EQ(animator->GetInteger("Climb State"), 2);
  wall->SetActive(true);
  Step();
  EXPECT_EQ(climb->curClimbState, ClimbState::BHanging);
  EXPECT_EQ(animator->GetInteger("Climb State"), 1);
}

struct LetGo {
  const char* name;
  bool groundBelow;  // the hang's feet reach the ground probe
};
std::ostream& operator<<(std::ostream& os, const LetGo& c) { return os << c.name; }
struct LettingGo : HangTest, ::testing::WithParamInterface<LetGo> {};

// Only a hang clear of the ground falls as a jump: one whose feet reach the ground probe would
// never be seen airborne, so never landed, and would stay jumping.
TEST_P(LettingGo, NeedsDropWithTheStickAtRestAndHoldsTheActionUntilTheHubIsBack) {
  Hang();
  // Lowered rather than destroyed: its top is now at -4.5, out of the ground probe's reach.
  if (!GetParam().groundBelow) world.Find("ground")->transform().SetPosition({0.0f, -5.0f, 0.0f});
  input->drop = true;
  // A small downward push, given together with drop, to show that even 0.2 blocks the release.
  input->movement = {0.0f, -0.2f};
  Step();
  EXPECT_NE(climb->curLedge, nullptr);  // a deflected stick does not let go
  // Confirms that the scene gives the intended case before the release, as the expected isJumping
  // depends on it.
  ASSERT_EQ(hub->isGrounded, GetParam().groundBelow);
  input->movement = {0.0f, 0.0f};
  Step();
  EXPECT_EQ(climb->curLedge, nullptr);
  EXPECT_FALSE(climb->onLedge);
  EXPECT_FALSE(climb->wallFound);
  EXPECT_EQ(climb->curClimbState, ClimbState::None);
  EXPECT_EQ(hub->isJumping, !GetParam().groundBelow);
  EXPECT_FALSE(animator->GetBool("Hanging"));
  input->drop = false;
  Step(5);
  // The ledge has been forgotten, but the action keeps running while the hub is disabled. The
  // EnableController call below is what lets it finish.
  EXPECT_TRUE(driver->running);
  facade->EnableController();
  Step();
  EXPECT_FALSE(driver->running);
}

INSTANTIATE_TEST_SUITE_P(Hang, LettingGo,
                         ::testing::Values(LetGo{"ClearOfTheGround", false}, LetGo{"FeetOnTheGroundProbe", true}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(HangTest, AClimbUpEndsTheActionOnItsArrivalFrameWhileTheHubIsStillDisabled) {
  // A floor behind the wall with its top exactly at the hold's height, running from z 0.8 to 3.4,
  // for the climb-up to land on.
  Box("top", {0.0f, kHoldHeight - 0.5f, kWallZ + 1.5f}, {6.0f, 1.0f, 2.6f});
  climb->IKHandRayLength = 0.6f;  // the room probe reaches just below the top
  Hang();
  Step(10);  // into "Hanging Movement"
  input->jump = true;
  // Mostly up and a little aside. The sideways part of 0.25 is inside the 0.3 allowed for a
  // climb-up.
  input->movement = {0.25f, 1.0f};
  Step();
  input->jump = false;
  input->movement = {0.0f, 0.0f};
  EXPECT_EQ(Next(), "Braced Hang To Crouch");
  for (int i = 0; i < 100 && driver->running; ++i) Step();
  EXPECT_FALSE(driver->running);
  // The action ends while the transition to "Locomotion" is still blending. The hub stays disabled
  // at that point, so ending the action is not what gives control back.
  EXPECT_TRUE(animator->IsInTransition(0));
  EXPECT_TRUE(hub->dummy);
}

// Each move's state matches its body part onto the target over its window. The rig's four bones
// are mapped as the humanoid's hands and feet; the state is played directly with the move's
// fields set, facing the target's rotation so that no turn moves the body.
struct MatchCase {
  const char* name;
  const char* state;
  bool wall, jumping;
  ClimbState climbState;
  platform::HumanBodyBones part;
  // Written as a small code because the offsets are members of the climb and exist only once the
  // fixture is built; the test turns it into a vector.
  int offset;  // 1 BracedHangOffset, 2 FreeHangOffset, -1 its negation, 0 none
  float end;   // 0: the move's endTime
};
std::ostream& operator<<(std::ostream& os, const MatchCase& c) { return os << c.name; }

struct Matches : HangTest, ::testing::WithParamInterface<MatchCase> {};

TEST_P(Matches, BringTheirBodyPartOntoTheTargetOverTheirWindow) {
  const MatchCase& c = GetParam();
  using platform::HumanBodyBones;
  platform::HumanBoneMap map;
  map[HumanBodyBones::LeftHand] = "LHand";
  map[HumanBodyBones::RightHand] = "RHand";
  map[HumanBodyBones::LeftFoot] = "LFoot";
  map[HumanBodyBones::RightFoot] = "RFoot";
  // The map makes the rig's loose bones known as hands and feet, so a match moves the chosen part
  // onto the target. Without a humanoid rig the root would be matched instead.
  animator->SetBoneMap(map);
  driver = &character.AddComponent<ClimbDriver>();
  driver->climb = climb;
  Ready();
  // Puts the hub into the state a real grab would have left it in. The fields below stand in for
  // ClimbCheck, so they have to agree with each other and with the state being played.
  hub->DisableController();
  climb->active = driver->running = true;
  climb->toLedge = true;
  climb->curLedge = ledge;
  climb->wallFound = c.wall;
  climb->jumping = c.jumping;
  climb->curClimbState = c.climbState;
  // A window from 0.2 to 0.4 of the state, which the cases use unless they give an end of their
  // own.
  climb->startTime = 0.2f;
  climb->endTime = 0.4f;
  climb->target = {0.3f, 2.0f, 0.5f};
  climb->targetRot = character.transform().rotation();
  animator->Play(c.state, 0);
  const float end = c.end > 0.0f ? c.end : climb->endTime;
  // Indexed by offset + 1, so the order matters: -1 picks the negated braced offset, 0 none, 1 the
  // braced and 2 the free one.
  const Vec3 offsets[] = {-climb->BracedHangOffset, Vec3(0.0f), climb->BracedHangOffset, climb->FreeHangOffset};
  // For a braced grab this is (0.3, 2, 0.5) + (0, -1.55, -0.3) = (0.3, 0.45, 0.2). For a braced
  // drop the offset is taken away instead, which gives (0.3, 3.55, 0.8).
  const Vec3 goal = climb->target + offsets[c.offset + 1];
  const platform::Transform& part = *animator->GetBoneTransform(c.part);
  const Vec3 start = character.transform().position();
  while (facade->animState.normalizedTime < 0.15f) Step();
  // At 0.15 the window has not opened, so the root must still be in place. A match begun too early
  // would pass the final check and fail only here.
  EXPECT_LT(glm::distance(character.transform().position(), start), 1e-4f) << "moved before the window";
  while (facade->animState.normalizedTime < end + 0.05f) Step();
  EXPECT_LT(glm::distance(part.position(), goal), 1e-3f);
}

// The two grabs run to 0.56 whatever endTime says; the others give 0 and use the move's 0.4. The
// hop is set up with no wall found and still takes the braced offset, so that flag does not choose
// a hop's offset.
INSTANTIATE_TEST_SUITE_P(
    ClimbUpdate, Matches,
    ::testing::Values(
        MatchCase{"GrabBraced", "Idle To Braced Hang", true, false, ClimbState::BHanging,
                  platform::HumanBodyBones::LeftHand, 1, 0.56f},
        MatchCase{"GrabFree", "Idle To Freehang", false, false, ClimbState::FHanging,
                  platform::HumanBodyBones::LeftHand, 2, 0.56f},
        MatchCase{"HopTakesTheBracedOffset", "Braced Hang Hop Up", false, true, ClimbState::BHanging,
                  platform::HumanBodyBones::LeftHand, 1, 0.0f},
        MatchCase{"ClimbUpBracedLeftFoot", "Braced Hang To Crouch", true, false, ClimbState::BHanging,
                  platform::HumanBodyBones::LeftFoot, 0, 0.0f},
        MatchCase{"ClimbUpFreeRightFoot", "Freehang Climb", false, false, ClimbState::FHanging,
                  platform::HumanBodyBones::RightFoot, 0, 0.0f},
        MatchCase{"DropBracedNegatesTheOffset", "Drop To Bracedhang", true, false, ClimbState::BHanging,
                  platform::HumanBodyBones::LeftHand, -1, 0.0f},
        MatchCase{"DropFreeNoOffset", "Drop To Freehang", false, false, ClimbState::FHanging,
                  platform::HumanBodyBones::LeftHand, 0, 0.0f}),
    CaseName);

// ---- Hops ------------------------------------------------------------------------------------------

struct CandidateCase {
  // One choice among neighbours: where the stick points, whether drop is held, the neighbours'
  // places and the index that must be picked.
  const char* name;
  Vec3 stick;
  bool drop;
  std::vector<Vec3> neighbours;  // in the from point's frame; the null target is skipped
  int chosen;                    // -1 for none
};
std::ostream& operator<<(std::ostream& os, const CandidateCase& c) { return os << c.name; }

struct Candidates : ClimbTest, ::testing::WithParamInterface<CandidateCase> {};

TEST_P(Candidates, PickTheNeighbourNearestInAngle) {
  const CandidateCase& c = GetParam();
  SceneObject& from = world.CreateObject("from");
  // Moved away from the origin and turned a quarter, so a choice made in world axes instead of the
  // point's own frame would go wrong.
  from.transform().SetPositionAndRotation({2.0f, 3.0f, 1.0f}, math::Euler(0.0f, 90.0f, 0.0f));
  std::vector<Neighbour> list;
  for (Vec3 v : c.neighbours) {
    // A NaN x marks an entry whose target is null. It keeps its place in the list, so the expected
    // index still counts it.
    if (std::isnan(v.x)) {
      list.push_back({{0.0f, 1.0f, 0.0f}, nullptr});
      continue;
    }
    SceneObject& to = world.CreateObject("to");
    to.transform().SetPosition(from.transform().TransformPoint(v));
    // The stored direction is the same for each neighbour, so the choice has to come from where
    // the targets really stand.
    list.push_back({{1.0f, 1.0f, 0.0f}, to.AddComponent<Point>()});
  }
  float x = 0.0f;
  const Neighbour* n = climb->CandidatePointOnDirection(c.stick, &from.AddComponent<Point>(), list, x, c.drop);
  if (c.chosen < 0) {
    EXPECT_EQ(n, nullptr);
  } else {
    ASSERT_NE(n, nullptr);
    // The result points into the list that was passed in, so the address is compared. It stays
    // valid only as long as that vector is neither changed nor destroyed.
    EXPECT_EQ(n, &list[static_cast<std::size_t>(c.chosen)]);
    // x returns the chosen target's sideways offset in the point's own frame, not in world space.
    EXPECT_NEAR(x, c.neighbours[static_cast<std::size_t>(c.chosen)].x, 1e-4f);
  }
}

const float kNaN = std::nanf("");
// The sideways part that puts a target one unit up at 39 degrees from vertical, about 0.81.
const float k39 = std::tan(39.0f * 3.14159265f / 180.0f);

// In TheSmallestAngleWins the three targets lie about 27, 6 and 17 degrees off the stick, so the
// middle one is taken. A tie at 11 degrees goes to the earlier entry. A drop needs a height below
// zero, and a jump still takes -0.6 but not -0.7.
INSTANTIATE_TEST_SUITE_P(
    CandidatePointOnDirection, Candidates,
    ::testing::Values(
        CandidateCase{"DropTakesOnlyStrictlyLower", {0, -1, 0}, true, {{0.3f, 0, 0}, {0, -0.2f, 0}}, 1},
        CandidateCase{"DropRefusesLevel", {1, 0, 0}, true, {{1, 0, 0}}, -1},
        CandidateCase{"JumpTakesDownToSixBelow", {0, -1, 0}, false, {{0, -0.6f, 0}}, 0},
        CandidateCase{"JumpRefusesFurtherDown", {0, -1, 0}, false, {{0, -0.7f, 0}}, -1},
        CandidateCase{"ThirtyNineDegreesIsTaken", {0, 1, 0}, false, {{k39, 1, 0}}, 0},
        CandidateCase{"FortyFiveNever", {0, 1, 0}, false, {{1, 1, 0}}, -1},
        CandidateCase{"TheSmallestAngleWins", {1, 0, 0}, false, {{1, 0.5f, 0}, {1, 0.1f, 0}, {1, -0.3f, 0}}, 1},
        CandidateCase{"TheEarlierOnTies", {1, 0, 0}, false, {{1, 0.2f, 0}, {1, -0.2f, 0}}, 0},
        CandidateCase{"MissingTargetsSkipped", {0, 1, 0}, false, {{kNaN, 0, 0}, {0, 1, 0}}, 1},
        CandidateCase{"ExactlyAlongADiagonal", {0.7f, 0.7f, 0}, false, {{0.3f, 0.3f, 0}}, 0}),
    CaseName);

// (0.2, 1) and a neighbour 1.11 times along it: the dot of the two unit vectors rounds to just
// above 1.
TEST_F(ClimbTest, ANeighbourExactlyAlongTheStickIsChosen) {
  SceneObject& from = world.CreateObject("from");
  SceneObject& to = world.CreateObject("to");
  to.transform().SetPosition({0.2f * 1.11f, 1.11f, 0.0f});
  const std::vector<Neighbour> list{{{0.0f, 1.0f, 0.0f}, to.AddComponent<Point>()}};
  float x = 0.0f;
  // The arccosine of a value just above 1 is not a number, and no comparison would pick it. The
  // neighbour in the best possible direction must still be chosen.
  EXPECT_EQ(climb->CandidatePointOnDirection({0.2f, 1.0f, 0.0f}, &from.AddComponent<Point>(), list, x, false),
            &list[0]);
}

// Two ledges above the first one, near straight and far to the side, linked from its points.
struct HopTest : HangTest {
  // The ledge to hop to. It is null until Link has run, which the tests do before Hang.
  SceneObject* upper = nullptr;
  void Link(Vec3 offset) {
    upper = &Ledge("upper", {offset.x, kHoldHeight + offset.y, kWallZ}, 3);
    // Each point of the first ledge is linked to the upper one's middle point, so the hop does not
    // depend on which hold the grab took.
    for (const auto& p : points->pointsInOrder)
      p->neighbours.push_back(
          {{1.0f, 1.0f, 0.0f}, upper->GetComponentInChildren<HandlePoints>()->pointsInOrder[1]});
  }
  void HopWith(Vec2 stick) {
    // The hop is asked for from the settled hanging state, not during the arrival's transition.
    Step(10);
    input->jump = true;
    input->movement = stick;
    // Jump and stick are held for this one frame and then released, so the tests see the answer to
    // a single request.
    Step();
    input->jump = false;
    input->movement = {0.0f, 0.0f};
  }
};

// The target lies about 31 degrees from vertical, and the hop played is the straight one although
// the target is 0.3 to the side.
TEST_F(HopTest, ANearlyStraightTargetTakesTheStraightHop) {
  Link({0.3f, 0.5f, 0.0f});
  Hang();
  HopWith({0.0f, 1.0f});
  EXPECT_EQ(Next(), "Braced Hang Hop Up");
  EXPECT_TRUE(climb->jumping);
  EXPECT_EQ(climb->curLedge, upper);
}

// The stick points 45 degrees to the right and the target lies about 41 degrees from vertical. At
// 0.6 aside it is too far over for the straight hop.
TEST_F(HopTest, AFarTargetKeepsTheSidewaysHop) {
  Link({0.6f, 0.7f, 0.0f});
  Hang();
  HopWith({0.7f, 0.7f});
  EXPECT_EQ(Next(), "Braced Hang Hop Right");
}

// Same link and same stick as the straight hop above; only the wall for the feet is gone. The
// missing hop can therefore be put down to the free hang.
TEST_F(HopTest, AFreeHangNeverHops) {
  Link({0.3f, 0.5f, 0.0f});
  wall->SetActive(false);
  Hang();
  HopWith({0.0f, 1.0f});
  EXPECT_EQ(Next(), "");
  EXPECT_EQ(climb->curLedge, ledge);
}

// Stick up with jump: a climb-up only within 0.3 of straight up and with room above the hold;
// otherwise, with the feet on the wall, a hop to the ledge above.
struct ClimbOrHopCase {
  const char* name;
  // The stick's sideways part; the upward part is 1 in each case.
  float x;
  bool room;
  const char* move;
};
std::ostream& operator<<(std::ostream& os, const ClimbOrHopCase& c) { return os << c.name; }

struct ClimbOrHop : HopTest, ::testing::WithParamInterface<ClimbOrHopCase> {};

TEST_P(ClimbOrHop, TakesTheMoveTheStickAndTheRoomAllow) {
  const ClimbOrHopCase& c = GetParam();
  Box("top", {0.0f, kHoldHeight - 0.5f, kWallZ + 1.5f}, {6.0f, 1.0f, 2.6f});
  // Fills heights 1.95 to 2.35 over the front of the floor, so the hold is reachable but there is
  // no room to stand above it.
  if (!c.room) Box("overhead", {0.0f, kHoldHeight + 0.6f, kWallZ + 0.6f}, {6.0f, 0.4f, 0.8f});
  climb->IKHandRayLength = 0.6f;  // the room probe reaches just below the top
  Link({0.3f, 0.7f, 0.0f});       // above the room probe's body ray
  Hang();
  HopWith({c.x, 1.0f});
  EXPECT_EQ(Next(), c.move);
}

// The stick at 0.25 climbs with room and hops without it. At 0.35 it hops although there is room,
// because the stick is past the 0.3 limit.
INSTANTIATE_TEST_SUITE_P(ClimbMovement, ClimbOrHop,
                         ::testing::Values(ClimbOrHopCase{"NearlyStraightWithRoomClimbs", 0.25f, true,
                                                          "Braced Hang To Crouch"},
                                           ClimbOrHopCase{"TooFarAsideHops", 0.35f, true, "Braced Hang Hop Up"},
                                           ClimbOrHopCase{"NoRoomHops", 0.25f, false, "Braced Hang Hop Up"}),
                         CaseName);

TEST_F(HopTest, APointOutsideALedgeIsNoHop) {
  SceneObject& loose = world.CreateObject("loose");
  loose.transform().SetPosition({0.0f, kHoldHeight + 0.5f, kWallZ});
  // The loose point is a good target by direction, but there is no ledge above it in the
  // hierarchy, and that is what rules it out.
  for (const auto& p : points->pointsInOrder) p->neighbours.push_back({{0.0f, 1.0f, 0.0f}, loose.AddComponent<Point>()});
  Hang();
  // Taken before the attempt, to show that a refused hop leaves the current hold's target, ledge
  // and flags untouched.
  const Vec3 target = climb->target;
  HopWith({0.0f, 1.0f});
  EXPECT_EQ(Next(), "");
  EXPECT_EQ(climb->curLedge, ledge);
  EXPECT_EQ(climb->target, target);
  EXPECT_FALSE(climb->jumping);
  EXPECT_EQ(climb->targetPoint, nullptr);
}

// ---- Sideways -------------------------------------------------------------------------------------

TEST_F(HangTest, ShimmyingStopsAtTheLedgesEndWithoutProbingAgain) {
  Hang();
  Step(10);
  input->movement = {1.0f, 0.0f};
  Step();
  // The first step sideways must still be allowed, or the loop below would end at once and prove
  // nothing.
  ASSERT_FALSE(climb->reachedEnd);
  // The test states carry no root motion: the character is carried along by hand.
  for (int i = 0; i < 300 && !climb->reachedEnd; ++i) {
    // At 0.01 a step, 300 steps would carry the character 3 units, well past the ledge's right end
    // at 1, so the loop has room to find it.
    character.transform().Translate({0.01f, 0.0f, 0.0f});
    Step();
  }
  const float end = character.transform().position().x;
  EXPECT_GT(end, 0.5f);
  ASSERT_TRUE(climb->reachedEnd);
  // The stick is still held toward the end. The flag has to survive these frames, and Horizontal
  // must have settled near zero so that the sideways animation stops.
  Step(60);
  EXPECT_TRUE(climb->reachedEnd);
  EXPECT_NEAR(animator->GetFloat("Horizontal"), 0.0f, 0.05f);
  input->movement = {-1.0f, 0.0f};
  // Pushing the other way clears the flag, so the end blocks only the direction it was found in.
  Step();
  EXPECT_FALSE(climb->reachedEnd);
}

// Turned 20 degrees, 0.2 off the ledge's face with both hand probes at the ledge's height: with
// both hands on the ledge the body squares up and stands 0.3 off; with the left probe past the
// ledge's end it keeps its facing and its place.
struct CorrectionCase {
  const char* name;
  // The body's place along the ledge. At -0.75 the left probe starts near -1.1, past the ledge's
  // end at -1, while the right probe still meets the ledge.
  float x;
  bool corrected;
};
std::ostream& operator<<(std::ostream& os, const CorrectionCase& c) { return os << c.name; }

struct Corrections : ClimbTest, ::testing::WithParamInterface<CorrectionCase> {};

TEST_P(Corrections, SquareUpAndKeepTheDistanceOnlyWithBothHandsOnTheLedge) {
  const CorrectionCase& c = GetParam();
  Ready();
  hub->DisableController();
  // Selects the braced distance for the correction, which is the one the expected place is
  // computed from.
  climb->curClimbState = ClimbState::BHanging;
  climb->curOriginGrabOffset = {0.0f, kHoldHeight - 0.03f, 0.0f};
  // The hands are pulled back to the body's own plane, so neither probe starts inside the ledge
  // with only 0.2 of space in front.
  climb->LHand->SetLocalPosition({-0.2f, 1.5f, 0.0f});
  climb->RHand->SetLocalPosition({0.2f, 1.5f, 0.0f});
  const auto turned = math::Euler(0.0f, 20.0f, 0.0f);
  character.transform().SetPositionAndRotation({c.x, 0.0f, kWallZ - 0.2f}, turned);
  // True in both cases: for a move to the right, the right hand's contact is enough. The
  // correction is a separate matter and needs both contacts to find the ledge's direction.
  EXPECT_TRUE(climb->CheckValidMovement(1.0f));
  const platform::Transform& t = character.transform();
  if (c.corrected) {
    EXPECT_LT(math::Angle(t.rotation(), math::kIdentity), 0.01f);
    // Moved from z 0.4 back to 0.3, which is the 0.6 of the face less the braced distance of 0.3.
    EXPECT_NEAR(t.position().z, kWallZ - climb->distanceToLedgeBraced, 1e-3f);
  } else {
    EXPECT_LT(math::Angle(t.rotation(), turned), 0.01f);
    EXPECT_NEAR(t.position().z, kWallZ - 0.2f, 1e-5f);
  }
  EXPECT_NEAR(t.position().x, c.x, 0.2f);
}

// The ledge runs from x -1 to 1; the left probe starts 0.38 left of the body.
INSTANTIATE_TEST_SUITE_P(CheckValidMovement, Corrections,
                         ::testing::Values(CorrectionCase{"BothHandsHit", 0.0f, true},
                                           CorrectionCase{"OnlyTheRightHandHits", -0.75f, false}),
                         CaseName);

// A braced hang on a humanoid whose left foot finds no wall: the probe's weight of 0 is
// overridden by the IK pass, and the foot stays where the animation has it; the right foot
// takes its depth from the wall.
TEST_F(ClimbTest, AMissedFootFollowsItsAnimatedPlace) {
  using platform::HumanBodyBones;
  platform::HumanBoneMap map;
  map[HumanBodyBones::Hips] = "Hips";
  for (const char* side : {"L", "R"}) {
    const float x = side[0] == 'L' ? -0.1f : 0.1f;
    // The bone map takes slash-separated paths, so each level repeats the path of the one above
    // it.
    const std::string leg = std::string(side) + "Leg";
    const std::string knee = leg + "/" + side + "Knee";
    const std::string foot = knee + "/" + side + "Foot";
    SceneObject& l = world.CreateObject(leg, &Bone("Hips", {0.0f, 1.0f, 0.0f}));
    l.transform().SetLocalPosition({x, 0.0f, 0.0f});
    SceneObject& k = world.CreateObject(std::string(side) + "Knee", &l.transform());
    // Each knee sits 0.04 forward and the foot comes back by as much, so the leg is slightly bent.
    // The foot ends at height 1 - 0.45 - 0.45 = 0.1.
    k.transform().SetLocalPosition({0.0f, -0.45f, 0.04f});
    world.CreateObject(std::string(side) + "Foot", &k.transform()).transform().SetLocalPosition({0.0f, -0.45f, -0.04f});
    map[side[0] == 'L' ? HumanBodyBones::LeftUpperLeg : HumanBodyBones::RightUpperLeg] = "Hips/" + leg;
    map[side[0] == 'L' ? HumanBodyBones::LeftLowerLeg : HumanBodyBones::RightLowerLeg] = "Hips/" + knee;
    map[side[0] == 'L' ? HumanBodyBones::LeftFoot : HumanBodyBones::RightFoot] = "Hips/" + foot;
  }
  animator->SetBoneMap(map);
  // Replaces the fixture's loose feet with those at the ends of the mapped legs, so the climb
  // probes from the same bones that the IK pass moves.
  climb->LFoot = animator->GetBoneTransform(HumanBodyBones::LeftFoot);
  climb->RFoot = animator->GetBoneTransform(HumanBodyBones::RightFoot);
  ASSERT_TRUE(climb->LFoot && climb->RFoot);
  // Only the right foot has wall ahead of it.
  wall->SetActive(false);
  // Covers x 0.05 to 1.05 with its front at z 0.3, so the foot at 0.1 has wall ahead and the one
  // at -0.1 has none.
  Box("right wall", {0.55f, 0.5f, 0.6f}, {1.0f, 2.0f, 0.6f}, 0.0f, 0.0f, kClimbLayer);
  auto& driver = character.AddComponent<ClimbDriver>();
  driver.climb = climb;
  Ready();
  // Taken before the climb is switched on, as the place the animation alone gives the foot.
  const Vec3 animatedLeft = climb->LFoot->position();
  hub->DisableController();
  climb->active = driver.running = true;
  climb->onLedge = true;
  climb->curLedge = ledge;
  climb->wallFound = true;
  climb->curClimbState = ClimbState::BHanging;
  Step(3);
  // One foot on the wall is enough to keep the hang braced, and both feet checks below depend on
  // that.
  ASSERT_TRUE(climb->wallFound);
  // A probe that hits nothing leaves zero here. Used as a goal it would pull the foot to the
  // world's origin, so the next check makes sure that it does not.
  EXPECT_EQ(climb->leftFootPosition, Vec3(0.0f));
  EXPECT_LT(glm::distance(climb->LFoot->position(), animatedLeft), 1e-3f);
  // The wall's front is at 0.3 and the foot is held 0.15 before it.
  EXPECT_NEAR(climb->RFoot->position().z, 0.3f - 0.15f, 1e-3f);
}

TEST_F(HangTest, ContactsAtOnePointKeepTheFacing) {
  Hang();
  Step(10);
  const auto turned = math::Euler(0.0f, 20.0f, 0.0f);
  character.transform().SetRotation(turned);
  // The left probe's origin lies 0.18 left of its bone: both probes start at one place.
  climb->LHand->SetPosition(climb->RHand->position() + character.transform().right() * 0.18f);
  // With both contacts at one place the line between them has no length and gives no direction to
  // square up to. The move is still valid, and the 20 degrees must remain.
  ASSERT_TRUE(climb->CheckValidMovement(1.0f));
  EXPECT_LT(math::Angle(character.transform().rotation(), turned), 0.01f);
}

}  // namespace
}  // namespace Climbing
