// The character hub, the ground mover and the animation facade, through the physics world: a
// character at the origin facing +z on level ground, its capsule on "Ignore Raycast", an animator
// with the climbing parameters and a few empty states (each one second long).
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "climbing/animation_character_controller.hpp"
#include "climbing/camera_controller.hpp"
#include "climbing/detection_character_controller.hpp"
#include "climbing/input_character_controller.hpp"
#include "climbing/movement_character_controller.hpp"
#include "climbing/third_person_controller.hpp"
#include "climbing/vaulting_controller.hpp"
#include "platform/core/layers.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/rigidbody.hpp"
#include "tests/climbing/test_rig.hpp"

namespace Climbing {
namespace {

namespace math = platform::math;
using platform::SceneObject;
using platform::Vec2;
using platform::Vec3;

using test::kDt;
// Walk and run lie on either side of the smoothSpeed of 2 that the run and walk cases start from.
// Easing toward either one stays below kRun in a single step, so a jump straight to kRun stands
// out.
constexpr float kWalk = 1.3f;
constexpr float kRun = 3.6f;
// A force of 1 would make the (kFallForce - 1) term in the slope test vanish. With 2 it comes to
// exactly one extra gravity, so leaving it out shows up.
constexpr float kFallForce = 2.0f;
// Signed, so expected vertical speeds add it: one step of free fall from -1 gives -1 + kG * kDt.
constexpr float kG = -9.81f;
// Where a body rests above the ground: a ray from inside a collider finds nothing.
constexpr float kSkin = 0.01f;

// Builds the controller that the fixture hands to the rig. The tests read these parameters and
// play these states by name, so a string renamed here has to be renamed in them as well. No
// transitions are added, so a transition seen in the hop and hang tests can only come from a
// cross-fade.
std::shared_ptr<platform::AnimatorController> TestController() {
  return platform::AnimatorController::Make("Climbing Test", [](platform::AnimatorController& c) {
    for (const char* f : {"Velocity", "Horizontal", "AnimSpeed", "LeftFootCurve", "RightFootCurve"}) c.AddFloat(f);
    for (const char* b : {"Run", "Released", "Jump", "onAir", "Land", "Hanging", "Crouch"}) c.AddBool(b);
    c.AddInt("Climb State");
    platform::AnimatorLayer& layer = c.AddLayer("Base");
    layer.ikPass = true;
    layer.states.push_back({.name = "Locomotion", .loop = true});
    layer.states.push_back({.name = "Fall", .loop = true});
    // The tags carry the meaning here, not the names. The root motion test expects true for Vault
    // and Drop and false for the untagged Locomotion and Fall.
    layer.states.push_back({.name = "Vault", .tag = "Root"});
    layer.states.push_back({.name = "Drop", .tag = "Drop"});
    for (const char* s : {"Idle To Freehang", "Idle To Braced Hang", "Braced Hang Hop Left", "Braced Hang Hop Right",
                          "Braced Hang Hop Up", "Braced Hang Hop Down", "Drop To Freehang", "Drop To Bracedhang"})
      layer.states.push_back({.name = s});
  });
}

// Fixture for the hub, mover and facade tests. It owns the ground and the tuned speeds, and the
// rig supplies the world, the character and its components. Tests either run whole frames with
// Step or call one mover or facade method directly, when exactly one application has to lie
// between setup and check.
struct CharacterTest : ::testing::Test, test::TestRig {
  // Kept so that the edge, slope and free-fall tests can destroy the ground. The pointer is not
  // reset by that, so a test must not use it afterwards.
  SceneObject* ground = nullptr;

  CharacterTest() {
    // One unit thick and centred at -0.5, so its top lies at height 0: -0.5 + 1 / 2.
    ground = &Box("ground", {0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f});
    // The speeds are set in the callback given to BuildCharacter because mover does not exist
    // before the rig has built the character.
    BuildCharacter(TestController(), {}, 0.0f, {}, [this] {
      mover->walkSpeed = kWalk;
      mover->RunSpeed = kRun;
      mover->fallForce = kFallForce;
    });
  }

  // In degrees. Compare values near the wrap through DeltaAngle, since 350 and -10 are the same
  // facing.
  float Yaw() const { return math::EulerAngles(character.transform().rotation()).y; }
  // Leaves out the vertical part, so falling does not count as driving speed.
  float FlatSpeed() const { return glm::length(math::Flatten(rb->velocity())); }
};

// Names a parameterised case by its `name` field.
constexpr auto CaseName = [](const auto& c) { return std::string(c.param.name); };

// ---- The hub --------------------------------------------------------------------------------

TEST_F(CharacterTest, TheHubFindsTheWholeSetAtCreationAndTheFacadeRunsBeforeTheMover) {
  // These checks come before the first Step, so the references must have been filled while the
  // components were being created, not in a first frame.
  EXPECT_EQ(hub->characterInput, input);
  EXPECT_EQ(hub->characterMovement, mover);
  EXPECT_EQ(hub->characterAnimation, facade);
  EXPECT_NE(hub->characterDetection, nullptr);
  EXPECT_NE(hub->vaultingController, nullptr);
  EXPECT_NE(character.GetComponent<CameraController>(), nullptr);
  Step();
  EXPECT_EQ(mover->anim, animator);  // the facade's first frame came first
}

// Uses a bare world instead of the fixture, whose character has a camera controller. The log
// capture has to exist before AddComponent, because the message is written during that call.
TEST(CharacterHub, AMissingCameraControllerIsReportedAtCreation) {
  platform::World world;
  platform::LogCapture log;
  world.CreateObject("character").AddComponent<ThirdPersonController>();
  EXPECT_TRUE(log.Contains("Attach the Camera Controller located in the Free Look Camera"));
}

// One frame of the run toggle: the state before it, how far the stick is pushed forward, whether
// run is held, and what must hold afterwards.
struct RunCase {
  const char* name;
  MovementState from;
  float input;
  bool run;
  MovementState to;
  bool speedsSet;  // curSpeed and smoothSpeed jumped to RunSpeed this frame
};
// GoogleTest calls this to describe a failing parameter. Without it the struct would be printed as
// raw bytes.
void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

class RunAndWalk : public CharacterTest, public ::testing::WithParamInterface<RunCase> {};

// In WalkingAt06 run is held and 0.6 exceeds 0.5, so the state turns to Running and both speeds
// become 3.6 in that frame. RepeatedToggle holds run while already running, and there smoothSpeed
// must go on easing from 2 rather than jump again.
TEST_P(RunAndWalk, RunHeldAbovePointFiveRunsReleasedWalksAndARepeatedToggleChangesNothing) {
  const RunCase& c = GetParam();
  Step();
  mover->SetCurrentState(c.from);
  // The animator's bool is brought into line with the forced state, so the frame starts from a
  // consistent pair and the later check sees what that frame did.
  animator->SetBool("Run", c.from == MovementState::Running);
  mover->smoothSpeed = 2.0f;
  input->movement = {0.0f, c.input};
  input->run = c.run;
  Step();
  EXPECT_EQ(mover->currentState, c.to);
  EXPECT_EQ(animator->GetBool("Run"), c.to == MovementState::Running);
  if (c.speedsSet) {
    EXPECT_EQ(mover->smoothSpeed, kRun);
    EXPECT_EQ(mover->curSpeed, kRun);
  } else {
    EXPECT_LT(mover->smoothSpeed, kRun);  // eases; never set at once
    // curSpeed is the state's full speed, the goal, while smoothSpeed follows behind. Closing four
    // percent of the gap takes 2 to 2.064 on the way to 3.6.
    EXPECT_EQ(mover->curSpeed, c.to == MovementState::Running ? kRun : kWalk);
  }
}

// The two cases at 0.4 show that the threshold guards only the entry: with run held, a walk stays
// a walk and a run stays a run. Releasing the button is what ends the run in RunReleased.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunAndWalk,
    ::testing::Values(RunCase{"WalkingAt04", MovementState::Walking, 0.4f, true, MovementState::Walking, false},
                      RunCase{"RunningAt04", MovementState::Running, 0.4f, true, MovementState::Running, false},
                      RunCase{"WalkingAt06", MovementState::Walking, 0.6f, true, MovementState::Running, true},
                      RunCase{"RunReleased", MovementState::Running, 0.6f, false, MovementState::Walking, false},
                      RunCase{"RepeatedToggle", MovementState::Running, 0.8f, true, MovementState::Running, false}),
    CaseName);

// The yaw of 40 differs from the default camera direction, so a turn made without input would be
// visible. Starting from Running makes the return to Walking visible too.
TEST_F(CharacterTest, NoInputGivesNoMoveWalksSetsReleasedAndKeepsTheYaw) {
  character.transform().SetRotation(math::FromYaw(40.0f));
  Step();
  mover->SetCurrentState(MovementState::Running);
  input->movement = {0.0f, 0.0f};
  Step(3);
  EXPECT_EQ(mover->velocity, Vec3(0.0f));
  EXPECT_EQ(mover->currentState, MovementState::Walking);
  EXPECT_TRUE(animator->GetBool("Released"));
  EXPECT_NEAR(Yaw(), 40.0f, 1e-3f);
}

// A camera looking straight down has no level part in its forward, so the direction has to come
// from its yaw. Input (1, 1) is cut to length 1, which leaves sqrt(0.5), about 0.707, on each
// axis.
TEST_F(CharacterTest, TheMoveIsCameraRelativeLevelAndNoLongerThanOne) {
  camera.transform().SetRotation(math::Euler(90.0f, 90.0f, 0.0f));  // straight down, yawed a quarter turn
  Step();
  input->movement = {1.0f, 1.0f};  // a keyboard diagonal, 1.41 long
  Step();
  EXPECT_NEAR(glm::length(mover->velocity), 1.0f, 1e-5f);
  EXPECT_EQ(mover->velocity.y, 0.0f);
  // Forward is the camera's +x; right its -z.
  EXPECT_NEAR(mover->velocity.x, std::sqrt(0.5f), 1e-4f);
  EXPECT_NEAR(mover->velocity.z, -std::sqrt(0.5f), 1e-4f);
  EXPECT_FALSE(animator->GetBool("Released"));
  // The pivot stands at the camera's yaw of 90, the frame in which a downward camera still has a
  // level forward.
  EXPECT_NEAR(math::EulerAngles(pivot.transform().rotation()).y, 90.0f, 1e-3f);
}

// From 350 to 10 is 20 degrees through zero and 340 the other way. Easing the raw numbers would
// take the long way round.
TEST_F(CharacterTest, ATurnFrom350TowardTenGoesThroughZero) {
  character.transform().SetRotation(math::FromYaw(350.0f));
  Step();
  const float ten = glm::radians(10.0f);
  input->movement = {std::sin(ten), std::cos(ten)};
  Step();
  // DeltaAngle is signed and folded at the wrap: a yaw of 355 gives 5 and a yaw of 2 gives 12,
  // while a turn the long way comes out negative. The bounds of 0.5 and 20 ask for a partial turn
  // in the right direction.
  const float turned = math::DeltaAngle(350.0f, Yaw());
  EXPECT_GT(turned, 0.5f);
  EXPECT_LT(turned, 20.0f);
  Step(60);
  EXPECT_NEAR(math::DeltaAngle(Yaw(), 10.0f), 0.0f, 0.5f);
  // Called directly, this returns the full goal rotation at once. The easing seen in the frames
  // above is not part of it.
  const platform::Quat q = hub->RotateToCameraDirection({std::sin(ten), 0.0f, std::cos(ten)});
  EXPECT_NEAR(math::EulerAngles(q).y, 10.0f, 1e-3f);
}

TEST_F(CharacterTest, DisableAndEnableControllerHandTheBodyOverAndBack) {
  Step();
  // A fall speed and a stopMotion flag are put in place first, so that EnableController has
  // something to replace and to clear.
  rb->SetVelocity({0.0f, -1.0f, 0.0f});
  mover->stopMotion = true;
  hub->DisableController();
  EXPECT_TRUE(rb->isKinematic());
  EXPECT_FALSE(mover->enableFeetIK);
  EXPECT_TRUE(hub->dummy);
  EXPECT_FALSE(hub->allowMovement);

  // Under scripted control the input does nothing, and isGrounded follows the probe.
  input->movement = {0.0f, 1.0f};
  Step();
  EXPECT_EQ(mover->velocity, Vec3(0.0f));
  EXPECT_TRUE(hub->isGrounded);
  // Lifted off the ground while the body is kinematic, so it stays at 3 and only the ground
  // probe's answer changes.
  character.transform().SetPosition({0.0f, 3.0f, 0.0f});
  Step();
  EXPECT_FALSE(hub->isGrounded);
  EXPECT_EQ(character.transform().position(), Vec3(0.0f, 3.0f, 0.0f));

  hub->EnableController();
  EXPECT_FALSE(rb->isKinematic());
  EXPECT_TRUE(mover->enableFeetIK);
  EXPECT_FALSE(mover->stopMotion);
  EXPECT_FALSE(hub->dummy);
  EXPECT_TRUE(hub->allowMovement);
  // The body resumes with a downward speed of 0.3, not with the 1 it was falling at before the
  // handover.
  EXPECT_NEAR(rb->velocity().y, -0.3f, 1e-5f);
}

TEST_F(CharacterTest, ResetMovementAndGetCurrentVelocityAreInTheMethodTable) {
  Step();
  mover->smoothSpeed = 2.0f;
  EXPECT_TRUE(hub->InvokeMethod("ResetMovement"));
  EXPECT_EQ(mover->smoothSpeed, 0.0f);
  // The call by name shows only that the method can be found. Its value is checked below by a
  // direct call: (3, 4, 0) gives 5, so vertical speed counts, where a flat speed would give 3.
  EXPECT_TRUE(hub->InvokeMethod("GetCurrentVelocity"));
  rb->SetVelocity({3.0f, 4.0f, 0.0f});
  EXPECT_NEAR(hub->GetCurrentVelocity(), 5.0f, 1e-5f);
}

// ---- The mover --------------------------------------------------------------------------------

TEST_F(CharacterTest, TheSpeedClosesFourPercentOfTheGapPerStepAndKeeps648ThousandthsWithoutInput) {
  Step();
  mover->curSpeed = 1.0f;
  mover->smoothSpeed = 0.0f;
  mover->velocity = {0.0f, 0.0f, 1.0f};
  // Called directly so that exactly one easing step is measured: 0 + 0.04 * (1 - 0) = 0.04. A
  // whole frame would also let the hub write velocity from the input.
  mover->ApplyInputMovement();
  EXPECT_NEAR(mover->smoothSpeed, 0.04f, 1e-6f);
  mover->smoothSpeed = 1.0f;
  mover->velocity = {0.0f, 0.0f, 0.3f};  // 0.3 counts as none
  mover->ApplyInputMovement();
  EXPECT_NEAR(mover->smoothSpeed, 0.648f, 1e-5f);
}

struct DriveCase {
  const char* name;
  MovementState state;
  float input;
  float speed;  // the body's flat speed with a current speed of 2
};
void PrintTo(const DriveCase& c, std::ostream* os) { *os << c.name; }
class Drive : public CharacterTest, public ::testing::WithParamInterface<DriveCase> {};

// Walking scales the speed by the input: 2 * 0.31 = 0.62 and 2 * 0.4 = 0.8. Running at 0.4 still
// gives the full 2. The threshold is strict, so 0.3 itself moves nothing.
TEST_P(Drive, InputAbovePointThreeMovesTheBodyAndRunningIgnoresHowFarTheStickIsPushed) {
  const DriveCase& c = GetParam();
  Step();
  mover->currentState = c.state;
  // With both speeds equal there is no gap to ease, so with input the call drives from exactly 2.
  mover->curSpeed = mover->smoothSpeed = 2.0f;
  mover->velocity = {0.0f, 0.0f, c.input};
  mover->ApplyInputMovement();
  EXPECT_NEAR(FlatSpeed(), c.speed, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Cases, Drive,
                         ::testing::Values(DriveCase{"Walking030", MovementState::Walking, 0.3f, 0.0f},
                                           DriveCase{"Walking031", MovementState::Walking, 0.31f, 0.62f},
                                           DriveCase{"Walking040", MovementState::Walking, 0.4f, 0.8f},
                                           DriveCase{"Running040", MovementState::Running, 0.4f, 2.0f}),
                         CaseName);

// A 4 x 1 x 4 box, top at height 0, turned `yaw`: its front face (normal along the yaw) passes
// through `face`, or, with `corner`, the corner between its front and left faces stands there.
SceneObject& Platform(CharacterTest& t, float yaw, Vec3 face, bool corner = false, float height = 1.0f) {
  // The outward normal of the front face: yaw 0 gives +z and yaw 45 gives the diagonal between +x
  // and +z.
  const Vec3 n(std::sin(glm::radians(yaw)), 0.0f, std::cos(glm::radians(yaw)));
  // The way from the box's centre to the wanted point: 2 to a face, or the half diagonal 2 *
  // sqrt(2) to a corner. The corner vector is fixed to +z, so `corner` fits only a yaw of 45,
  // where that corner points along +z.
  const Vec3 back = corner ? Vec3(0.0f, 0.0f, 2.0f * std::sqrt(2.0f)) : n * 2.0f;
  // Lowered by half the height so that the top stays at face.y. For yaw 0, face z 0.3 and height 1
  // the centre is (0, -0.5, -1.7).
  return t.Box("platform", face - back - Vec3(0.0f, height * 0.5f, 0.0f), {4.0f, height, 4.0f}, yaw);
}

struct EdgeCase {
  const char* name;
  float yaw;
  bool corner;
  float height;
  Vec3 face;
  Vec3 input;
  bool limited;
  Vec3 after;  // the input after the check
};
void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.name; }
class Edges : public CharacterTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(Edges, AtAnEdgeTheInputIsLimitedToASlideAlongAStraightRim) {
  const EdgeCase& c = GetParam();
  // The ground has to go first, or it would lie under the rim and there would be no drop to find.
  world.DestroyImmediate(*ground);
  Platform(*this, c.yaw, c.face, c.corner, c.height);
  // Kinematic, so the frame before the check cannot let the body fall or slide away from its place
  // at the rim.
  rb->SetIsKinematic(true);
  Step();
  mover->velocity = c.input;
  // CheckBoundaries edits velocity in place and returns whether it limited it, so the input is set
  // after Step and read back from the same field.
  EXPECT_EQ(mover->CheckBoundaries(), c.limited);
  EXPECT_NEAR(mover->velocity.x, c.after.x, 1e-4f);
  EXPECT_NEAR(mover->velocity.y, c.after.y, 1e-4f);
  EXPECT_NEAR(mover->velocity.z, c.after.z, 1e-4f);
}

constexpr float kHalf = 0.70710678f;
INSTANTIATE_TEST_SUITE_P(
    Cases, Edges,
    ::testing::Values(
        EdgeCase{"GroundAheadIsNoEdge", 0.0f, false, 1.0f, {0.0f, 0.0f, 1.0f}, {0, 0, 1}, false, {0, 0, 1}},
        EdgeCase{"StraightAtTheDrop", 0.0f, false, 1.0f, {0.0f, 0.0f, 0.3f}, {0, 0, 1}, true, {0, 0, 0}},
        EdgeCase{"At45DegreesSlidesAt07", 0.0f, false, 1.0f, {0.0f, 0.0f, 0.3f}, {kHalf, 0, kHalf}, true,
                 {0.7f, 0, 0}},
        EdgeCase{"UnderPoint4AlongTheRim", 0.0f, false, 1.0f, {0.0f, 0.0f, 0.3f}, {0.3f, 0, 0.9539f}, true,
                 {0, 0, 0}},
        EdgeCase{"ACorner", 45.0f, true, 1.0f, {-0.02f, 0.0f, 0.3f}, {kHalf, 0, kHalf}, true, {0, 0, 0}},
        EdgeCase{"CentreRayMisses", 0.0f, false, 0.04f, {0.0f, 0.0f, 0.3f}, {0, 0, 1}, false, {0, 0, 1}},
        // The rim turned 30 degrees: ground 0.5 ahead is missing under the left side ray only.
        EdgeCase{"OnlyTheLeftSideRayMisses", -30.0f, false, 1.0f, {0.0f, 0.0f, 0.6f}, {0, 0, 1}, true,
                 {0.4330127f, 0, 0.25f}}),
    CaseName);

TEST_F(CharacterTest, AKerbOf03IsClimbed02PerStepAndAWallOf1IsNot) {
  SceneObject& kerb = Box("kerb", {0.0f, 0.15f, 0.85f}, {2.0f, 0.3f, 1.0f});
  character.transform().SetPosition({0.0f, kSkin, 0.0f});
  // Kinematic, so gravity cannot take back the height gained on the kerb before the wall is tried.
  rb->SetIsKinematic(true);
  Step();
  mover->curSpeed = mover->smoothSpeed = 1.0f;
  mover->velocity = {0.0f, 0.0f, 1.0f};
  mover->ApplyInputMovement();
  // The kerb's top is at 0.3, but one call raises the body by 0.2 only, from 0.01 to 0.21.
  EXPECT_NEAR(rb->position().y, kSkin + 0.2f, 1e-5f);
  EXPECT_FALSE(hub->inSlope);

  world.DestroyImmediate(kerb);
  Box("wall", {0.0f, 0.7f, 0.85f}, {2.0f, 1.0f, 1.0f});  // from 0.2 (where the body now stands) to 1.2
  Step();
  // The frame just run had no input and so cleared velocity. It is set again before the direct
  // call.
  mover->velocity = {0.0f, 0.0f, 1.0f};
  mover->ApplyInputMovement();
  EXPECT_NEAR(rb->position().y, kSkin + 0.2f, 1e-5f);
}

struct SlopeCase {
  const char* name;
  float pitch;   // of the ground; 0 level
  float height;  // of the character
  bool inSlope;
};
void PrintTo(const SlopeCase& c, std::ostream* os) { *os << c.name; }
class Slopes : public CharacterTest, public ::testing::WithParamInterface<SlopeCase> {};

TEST_P(Slopes, OnASlopeOrOverNothingTheExtraPullOf16GApplies) {
  const SlopeCase& c = GetParam();
  world.DestroyImmediate(*ground);
  Box("slope", {0.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f}, 0.0f, c.pitch);
  character.transform().SetPosition({0.0f, c.height, 0.0f});
  Step();
  // Zeroed so that the vertical speed after the single call is the sum of its pulls and nothing
  // else.
  rb->SetVelocity(Vec3(0.0f));
  mover->curSpeed = mover->smoothSpeed = 1.0f;
  mover->velocity = {0.0f, 0.0f, 1.0f};
  mover->ApplyInputMovement();
  EXPECT_EQ(hub->inSlope, c.inSlope);
  // On a slope the pulls add up to 1.6 + 1 = 2.6 times gravity for one step, on level ground to 1
  // times. Standing over nothing counts as a slope here.
  const float pull = c.inSlope ? kG * 1.6f * kDt : 0.0f;
  EXPECT_NEAR(rb->velocity().y, pull + kG * (kFallForce - 1.0f) * kDt, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Cases, Slopes,
                         ::testing::Values(SlopeCase{"Level", 0.0f, kSkin, false},
                                           SlopeCase{"Slope", 20.0f, 0.3f, true},
                                           SlopeCase{"OverNothing", 0.0f, 5.0f, true}),
                         CaseName);

TEST_F(CharacterTest, AJumpRaisesOnFallEveryAirborneFrameAndOnLandedOnce) {
  character.transform().SetPosition({0.0f, 1.5f, 0.0f});
  Step();
  int falls = 0;
  int lands = 0;
  bool goalsCleared = false;
  mover->OnFall.Add([&] { ++falls; });
  mover->OnLanded.Add([&] { ++lands; });
  mover->OnLanded.Add([&] {  // after the facade's Land, which the hub subscribed at its first frame
    goalsCleared = mover->leftFootGoal() == Vec3(0.0f) && mover->rightFootGoal() == Vec3(0.0f) &&
                   mover->pelvisHeight() == 0.0f;
  });
  // The jump is set by hand with the character already 1.5 up, so no take-off is involved. The
  // loop below is bounded, so a landing that does not happen fails the checks instead of hanging
  // the test.
  hub->isJumping = true;
  int airborne = 0;
  bool sawFacadeFall = false;
  for (int i = 0; i < 100 && hub->isJumping; ++i) {
    Step();
    if (!hub->isGrounded) {
      ++airborne;
      // Overwritten on each airborne frame, so what is checked in the end is the last one before
      // landing.
      sawFacadeFall = animator->GetBool("onAir") && !mover->enableFeetIK;
    }
  }
  // Without this, a character that was grounded all along would pass the next check with zero
  // falls in zero airborne frames.
  EXPECT_GT(airborne, 5);
  EXPECT_EQ(falls, airborne);
  EXPECT_EQ(lands, 1);
  EXPECT_TRUE(sawFacadeFall);
  EXPECT_FALSE(hub->isJumping);
  EXPECT_FALSE(hub->onAir);
  EXPECT_TRUE(animator->GetBool("Land"));
  EXPECT_FALSE(animator->GetBool("onAir"));
  EXPECT_TRUE(mover->enableFeetIK);
  EXPECT_TRUE(goalsCleared);
  Step(5);
  EXPECT_EQ(lands, 1);
}

TEST_F(CharacterTest, InTheFallStateTheInputMovesNothingButTheJumpPushStillApplies) {
  world.DestroyImmediate(*ground);
  character.transform().SetPosition({0.0f, 20.0f, 0.0f});
  Step();
  // The facade's animState is refreshed by a frame, so Play needs the following Step before the
  // state can be read there.
  animator->Play("Fall");
  Step();
  ASSERT_TRUE(facade->animState.IsName("Fall"));
  facade->SetAnimVelocity({1.0f, 0.0f, 0.0f});
  input->movement = {0.0f, 1.0f};
  hub->isJumping = true;
  Step();  // the hub writes the input
  rb->SetVelocity({0.0f, -1.0f, 0.0f});
  const float z = rb->position().z;
  Step();
  EXPECT_EQ(FlatSpeed(), 0.0f);
  EXPECT_EQ(facade->GetAnimVelocity(), Vec3(1.0f, 0.0f, 0.0f));
  EXPECT_NEAR(rb->velocity().y, -1.0f + kG * kDt, 1e-3f);  // the engine's gravity only
  // The flat velocity is zero, yet z has advanced by 1.3 * kDt, so the jump push moves the
  // position and not the velocity. The stored animation velocity points along x and adds nothing.
  EXPECT_NEAR(rb->position().z - z, kWalk * kDt, 1e-4f);
}

// ---- The facade ------------------------------------------------------------------------------

struct HopCase {
  const char* name;
  ClimbState state;
  Vec3 direction;
  const char* hop;  // null: no cross-fade
  float start;
  float end;
};
void PrintTo(const HopCase& c, std::ostream* os) { *os << c.name; }
class Hops : public CharacterTest, public ::testing::WithParamInterface<HopCase> {};

TEST_P(Hops, ABracedHangHopsByTheExactDirectionAndSetsItsMatchWindow) {
  const HopCase& c = GetParam();
  Step();
  // Two different impossible times. The cases without a hop expect them back, which shows that
  // LedgeToLedge leaves its outputs alone when it picks no hop.
  float start = -1.0f;
  float end = -2.0f;
  facade->LedgeToLedge(c.state, c.direction, start, end);
  Step();
  EXPECT_EQ(start, c.start);
  EXPECT_EQ(end, c.end);
  if (c.hop != nullptr)
    EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName(c.hop));
  else
    EXPECT_FALSE(animator->IsInTransition(0));
  // The climb state and the Hanging flag are set in the cases without a hop too.
  EXPECT_EQ(animator->GetInteger("Climb State"), static_cast<int>(c.state));
  EXPECT_TRUE(animator->GetBool("Hanging"));
}

// The directions are compared as whole values: (-1, 1) is the left hop, while (-1, 0.5) matches
// nothing. A free hang gets no hop even for straight up.
INSTANTIATE_TEST_SUITE_P(
    Cases, Hops,
    ::testing::Values(HopCase{"Left", ClimbState::BHanging, {-1, 1, 0}, "Braced Hang Hop Left", 0.2f, 0.49f},
                      HopCase{"Right", ClimbState::BHanging, {1, -1, 0}, "Braced Hang Hop Right", 0.2f, 0.49f},
                      HopCase{"Up", ClimbState::BHanging, {0, 1, 0}, "Braced Hang Hop Up", 0.3f, 0.48f},
                      HopCase{"Down", ClimbState::BHanging, {0, -1, 0}, "Braced Hang Hop Down", 0.3f, 0.7f},
                      HopCase{"LeftHalfUp", ClimbState::BHanging, {-1, 0.5f, 0}, nullptr, -1.0f, -2.0f},
                      HopCase{"FreeHang", ClimbState::FHanging, {0, 1, 0}, nullptr, -1.0f, -2.0f}),
    CaseName);

TEST_F(CharacterTest, HangLedgeCrossFadesOnlyForAHang) {
  Step();
  // None still clears Land and sets Hanging. Only the cross-fade depends on the kind of hang.
  facade->HangLedge(ClimbState::None);
  Step();
  EXPECT_FALSE(animator->IsInTransition(0));
  EXPECT_FALSE(animator->GetBool("Land"));
  EXPECT_TRUE(animator->GetBool("Hanging"));
  facade->HangLedge(ClimbState::FHanging);
  Step();
  EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("Idle To Freehang"));
  EXPECT_EQ(animator->GetInteger("Climb State"), 2);
}

TEST_F(CharacterTest, SetMatchTargetReadsTheFractionalTimeAndIgnoresACallWhileAMatchRuns) {
  rb->SetIsKinematic(true);
  Step();
  // Whole loops are dropped: 1.6 counts as 0.6. A window ending at 0.5 has then passed and is
  // refused, while one ending at 0.7 is still open.
  facade->animState.normalizedTime = 1.6f;
  facade->SetMatchTarget(platform::AvatarTarget::Root, {0, 0, 1}, math::kIdentity, Vec3(0.0f), 0.0f, 0.5f);
  EXPECT_FALSE(animator->isMatchingTarget());
  facade->SetMatchTarget(platform::AvatarTarget::Root, {0, 0, 1}, math::kIdentity, Vec3(0.0f), 0.0f, 0.7f);
  EXPECT_TRUE(animator->isMatchingTarget());

  // A fresh state leaves the first match behind. If that match were still running, the next call
  // would be ignored like the one after it.
  animator->Play("Vault");
  Step();
  facade->animState.normalizedTime = 0.0f;
  facade->SetMatchTarget(platform::AvatarTarget::Root, {0, 0, 1}, math::kIdentity, {0, 0, 0.5f}, 0.0f, 0.5f);
  facade->SetMatchTarget(platform::AvatarTarget::Root, {4, 0, 4}, math::kIdentity, Vec3(0.0f), 0.0f, 0.5f);
  Step(40);
  // The first call's target and offset add up to z 1 + 0.5 = 1.5. Had the second call replaced it,
  // the character would be heading for (4, 0, 4).
  EXPECT_NEAR(character.transform().position().z, 1.5f, 1e-3f);
  EXPECT_NEAR(character.transform().position().x, 0.0f, 1e-3f);
}

TEST_F(CharacterTest, RootMotionIsOnExactlyInStatesTaggedRootOrDrop) {
  Step();
  // Tagged and untagged states alternate, so each answer has to differ from the one before and a
  // stale value fails.
  for (auto [state, root] : {std::pair{"Vault", true}, {"Locomotion", false}, {"Drop", true}, {"Fall", false}}) {
    animator->Play(state);
    Step();
    EXPECT_EQ(facade->RootMotion(), root) << state;
  }
}

TEST_F(CharacterTest, FallAndLandSetTheAirBoolsAndSwitchTheFeetOffAndOn) {
  Step();
  facade->Fall();
  EXPECT_TRUE(animator->GetBool("onAir"));
  EXPECT_FALSE(animator->GetBool("Land"));
  EXPECT_FALSE(mover->enableFeetIK);
  facade->Land();
  EXPECT_FALSE(animator->GetBool("onAir"));
  EXPECT_TRUE(animator->GetBool("Land"));
  EXPECT_FALSE(animator->GetBool("Jump"));
  EXPECT_TRUE(mover->enableFeetIK);
}

TEST_F(CharacterTest, AfterADropVelocityIsOneUntilTheMoverWritesAgain) {
  Step();
  // With the controller disabled the mover writes no Velocity, so the 1 set by the drop is still
  // there after a frame. Enabling it again lets the mover bring the value down.
  hub->DisableController();
  facade->DropToFree(ClimbState::FHanging);
  Step();
  EXPECT_EQ(animator->GetFloat("Velocity"), 1.0f);
  EXPECT_TRUE(animator->GetBool("Hanging"));
  EXPECT_TRUE(facade->InvokeMethod("EnableController"));
  Step(10);
  EXPECT_LT(animator->GetFloat("Velocity"), 1.0f);
}

}  // namespace
}  // namespace Climbing
