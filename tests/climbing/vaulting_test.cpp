// The vaulting runner and the obstacle vaults, through the physics world: a character at the
// origin facing +z on level ground (its capsule on "Ignore Raycast"), an animator with the move
// states (each one second long) and the four settings assets registered by the fixture.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <typeinfo>
#include <vector>

#include "climbing/animation_character_controller.hpp"
#include "climbing/camera_controller.hpp"
#include "climbing/detection_character_controller.hpp"
#include "climbing/climb_controller.hpp"
#include "climbing/input_character_controller.hpp"
#include "climbing/jump_prediction_controller.hpp"
#include "climbing/ledge_vaults.hpp"
#include "climbing/movement_character_controller.hpp"
#include "climbing/obstacle_vaults.hpp"
#include "climbing/switch_cameras.hpp"
#include "climbing/third_person_controller.hpp"
#include "climbing/vaulting_controller.hpp"
#include "platform/camera_rig/virtual_camera.hpp"
#include "platform/core/layers.hpp"
#include "platform/core/log.hpp"
#include "platform/core/resources.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/gizmos.hpp"
#include "tests/climbing/test_rig.hpp"

namespace Climbing {
namespace {

namespace math = platform::math;
using platform::SceneObject;
using platform::Vec3;

using test::kDt;
// The character's origin sits this far above the ground while its capsule still touches it: the
// capsule's bottom is at 0.01 + 0.89 - 0.9 = 0.
constexpr float kSkin = 0.01f;
// Layer of the reach blocks and the ramp. The ground stays on layer 0, outside climbLayer, so the
// wall probe cannot take it for a block.
constexpr int kClimb = 11;
// The four moves that read a settings asset. They need neither ClimbController nor
// JumpPredictionController, so tests can enable them on the plain fixture character.
constexpr VaultActions kObstacleMoves =
    VaultActions::Vault_Obstacle | VaultActions::Vault_Over | VaultActions::Slide | VaultActions::Reach;

// The builder callback is empty, so the clip has a length but no curves. Timing tests can then
// vary the length alone.
std::shared_ptr<platform::AnimationClip> Clip(float seconds) {
  auto clip = platform::AnimationClip::Make("clip", [](platform::AnimationClip&) {});
  clip->length = seconds;
  return clip;
}

// Parameter and state names are matched as strings by the moves and by the assertions below, so
// renaming one here means renaming it there as well.
std::shared_ptr<platform::AnimatorController> TestController() {
  return platform::AnimatorController::Make("Vault Test", [](platform::AnimatorController& c) {
    for (const char* f : {"Velocity", "Horizontal", "LeftFootCurve", "RightFootCurve", "VaultHandWeight",
                          "ReachHandWeight"})
      c.AddFloat(f);
    // Starts at 1 because it drives the speed of "Running Slide", and the slide test expects
    // exactly 1 again once the move has ended.
    c.AddFloat("AnimSpeed", 1.0f);
    for (const char* b : {"Run", "Released", "Jump", "onAir", "Land", "Hanging", "Crouch"}) c.AddBool(b);
    c.AddInt("Climb State");
    platform::AnimatorLayer& layer = c.AddLayer("Base");
    // The hand goals and the Probe's ik counter both depend on this pass; the tests that read them
    // need it on.
    layer.ikPass = true;
    layer.states.push_back({.name = "Locomotion", .loop = true});
    layer.states.push_back({.name = "Vaulting"});
    layer.states.push_back({.name = "Deep Jump"});
    layer.states.push_back({.name = "Running Slide", .speedParameter = "AnimSpeed"});
    // Both reach states start to leave at 0.8 of their one second and blend for 0.2. The reach
    // test relies on this window: a match still running at 0.8 is cut short, so the body does not
    // get all the way to the top.
    for (const char* s : {"Reach", "Reach High"}) {
      layer.states.push_back({.name = s, .tag = "Root"});
      layer.transitions.push_back({.from = s, .to = "Locomotion", .hasExitTime = true, .exitTime = 0.8f,
                                   .duration = 0.2f});
    }
  });
}

// Settings that fit the fixture's obstacles: probes at knee height, one tag per kind.
struct Settings {
  std::shared_ptr<ActionVaultObstacle> obstacle = std::make_shared<ActionVaultObstacle>();
  std::shared_ptr<Action> over = std::make_shared<Action>();
  std::shared_ptr<Action> slide = std::make_shared<Action>();
  std::shared_ptr<ActionVaultReach> reach = std::make_shared<ActionVaultReach>();

  Settings() {
    // The casts are needed because a braced list in a range-for must have one element type, and
    // obstacle and reach point to derived classes.
    for (Action* a : {static_cast<Action*>(obstacle.get()), over.get(), slide.get(), static_cast<Action*>(reach.get())}) {
      a->clip = Clip(1.0f);
      a->kneeRaycastOrigin = {0.0f, 0.5f, 0.0f};
      a->kneeRaycastLength = 1.5f;
      a->landOffset = 1.5f;
    }
    obstacle->tag = "Vault";
    obstacle->HandAnimVariableName = "VaultHandWeight";
    over->tag = "Over";
    slide->tag = "Slide";
    reach->tag = "Reach";
    // Overrides the shared values for the reach. Its probe of 1.0 still finds a block face at z =
    // 0.5, and maxHeight lies between the 1.4 block that is accepted and the 1.8 block that is
    // refused.
    reach->kneeRaycastLength = 1.0f;
    reach->landOffset = 0.3f;
    reach->maxHeight = 1.5f;
    reach->HandAnimVariableName = "ReachHandWeight";
  }
  // Has to run before the first frame, because the runner looks the assets up when it builds its
  // list there and does not build it again.
  void Register() const {
    platform::Resources::Add(VaultingController::kVaultObstaclePath, obstacle);
    platform::Resources::Add(VaultingController::kVaultOverPath, over);
    platform::Resources::Add(VaultingController::kVaultSlidePath, slide);
    platform::Resources::Add(VaultingController::kVaultReachPath, reach);
  }
};

// TestRig is a base rather than a member, so the world, camera and character already exist when
// the members and the constructor body below need them.
struct VaultTest : ::testing::Test, test::TestRig {
  Settings settings;
  VaultingController* vaulting = nullptr;
  SwitchCameras* cameras = nullptr;
  platform::FreeLookCamera* freeLook = nullptr;
  platform::VirtualCamera* slideCam = nullptr;
  SceneObject* ground = nullptr;

  VaultTest() {
    // One unit thick and centred at -0.5, so its top is at y = 0 and obstacle heights equal world
    // heights.
    ground = &Box("ground", {0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f});
    cameras = &camera.AddComponent<SwitchCameras>();
    freeLook = &world.CreateObject("FreeLook").AddComponent<platform::FreeLookCamera>();
    slideCam = &world.CreateObject("Slide").AddComponent<platform::VirtualCamera>();
    cameras->FreeLook = *freeLook;
    cameras->Slide = *slideCam;
    BuildCharacter(
        TestController(), {0.0f, kSkin, 0.0f}, kSkin,
        [this] {
          // A rig of the left hand alone, 0.3 to the body's left: the IK goals need a humanoid.
          world.CreateObject("hand", &character.transform()).transform().SetLocalPosition({-0.3f, 1.2f, 0.0f});
          // The map refers to the bone by object name, so this string must match the child created
          // just above.
          platform::HumanBoneMap map;
          map[platform::HumanBodyBones::LeftHand] = "hand";
          animator->SetBoneMap(map);
        },
        [this] {
          // The facade brings the VaultingController along, so it is fetched here, not added. This
          // callback still runs inside the construction scope, which puts climbLayer in place
          // before the parts wake.
          vaulting = character.GetComponent<VaultingController>();
          probes->climbLayer = platform::LayerMask::Layer(kClimb);
        });
  }

  // A unit box sized by its local scale under an unscaled parent, as the scene builds them:
  // its front face at z = `front` (turned `yaw` about its centre), `depth` deep, `height` high.
  SceneObject& Obstacle(const char* tag, float front, float depth, float height, float yaw = 0.0f,
                        float width = 3.0f) {
    SceneObject& parent = world.CreateObject("obstacles");
    SceneObject& o = world.CreateObject(tag, &parent.transform());
    o.tag = tag;
    // Lifting the centre by half the height stands the box on the ground. Front 0.5 and depth 0.5
    // put the centre at z = 0.75 and the back face at z = 1.
    o.transform().SetLocalPosition({0.0f, height * 0.5f, front + depth * 0.5f});
    o.transform().SetLocalRotation(math::FromYaw(yaw));
    o.transform().SetLocalScale({width, height, depth});
    o.AddComponent<platform::BoxCollider>();
    return o;
  }
  // A reach block on the climb layer, its face at z = 0.5.
  SceneObject& Block(float height, const char* tag = "Reach") {
    // The top ends up at y = height, which is why the reach test compares the target's y with the
    // case's height directly.
    SceneObject& o = Box("block", {0.0f, height * 0.5f, 1.0f}, {2.0f, height, 1.0f});
    o.layer = kClimb;
    o.tag = tag;
    return o;
  }
  // The flags must be set before the frame that builds the list, as later changes have no effect.
  // Changes to the settings belong before this call too, since a move reads values such as its
  // start delay when it is constructed. With Nothing the list stays empty and a test can add its
  // own actions.
  void Start(VaultActions actions) {
    settings.Register();
    vaulting->vaultActions = actions;
    Step();
  }
  // Hides the rig's Step to add a frame length, so a test can land on exact fractions of a move,
  // such as four frames of 0.25 s.
  void Step(int frames = 1, float dt = kDt) {
    for (int i = 0; i < frames; ++i) world.Step(dt);
  }
  // The input is held for one frame only; left on, it could start another move as soon as the
  // first one ended.
  void Jump() {
    input->jump = true;
    Step();
    input->jump = false;
  }
  // Runs the current move to its end, at most `frames` frames.
  int RunOut(int frames = 200) {
    // The cap stops a move that never ends from hanging the test; callers check isVaulting
    // afterwards. 200 frames of 0.02 s are 4 s, against states of one second.
    int n = 0;
    while (hub->isVaulting && n < frames) {
      Step();
      ++n;
    }
    return n;
  }
  Vec3 Position() const { return character.transform().position(); }
};

// Works for each parameter struct with a `name` field. GoogleTest accepts only letters, digits and
// underscores in these names and needs them unique within a suite.
constexpr auto CaseName = [](const auto& c) { return std::string(c.param.name); };

// ---- The runner -------------------------------------------------------------------------------

// An action whose answers the test sets, counting what it is asked.
struct Probe final : VaultAction {
  explicit Probe(ThirdPersonController& hub) : VaultAction(hub) {}
  bool accept = false;
  bool keepOnUpdate = true;
  bool keepOnStep = true;
  int checks = 0, updates = 0, steps = 0, ik = 0, gizmos = 0;
  bool CheckAction() override {
    ++checks;
    // The count goes up before the answer, so a refused question is counted too. Refusing while a
    // move runs keeps a waiting Probe from replacing the current one.
    return accept && !controller->isVaulting;
  }
  bool Update() override {
    ++updates;
    return keepOnUpdate;
  }
  bool FixedUpdate() override {
    ++steps;
    return keepOnStep;
  }
  void DrawGizmos() override { ++gizmos; }
  void OnAnimatorIK(int) override { ++ik; }
};

struct ListCase {
  const char* name;
  VaultActions flags;
  const char* missing;  // a settings path left out, or another class stored there
  bool wrongClass;
  std::vector<const std::type_info*> expected;
  const char* error;
  bool climb = true;  // the character carries the ClimbController
  bool jump = true;   // and the JumpPredictionController
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case name on failure
// instead of the raw bytes of the struct.
void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }
class TheList : public VaultTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(TheList, IsBuiltAtTheFirstFrameInPriorityOrderAndStopsAtABadSettingsAssetOrAMissingComponent) {
  const ListCase& c = GetParam();
  settings.Register();
  if (c.missing != nullptr) {
    platform::Resources::Remove(c.missing);
    // A plain Action is the base class of the type expected at the obstacle path, so the asset is
    // found but has the wrong class, which is a different error from a missing one.
    if (c.wrongClass) platform::Resources::Add(c.missing, std::make_shared<Action>());
  }
  vaulting->vaultActions = c.flags;
  if (c.climb) {
    auto& climb = character.AddComponent<ClimbController>();
    // The test reads only the list and the log and never climbs, so one transform can serve all
    // four limbs.
    climb.LHand = climb.RHand = climb.LFoot = climb.RFoot = character.transform();
  }
  if (c.jump) character.AddComponent<JumpPredictionController>();
  // Opened after the setup and before the first frame, so it catches what building the list
  // reports.
  platform::LogCapture log;
  EXPECT_TRUE(vaulting->Actions().empty());
  Step();
  // Must be an ASSERT: the loop below indexes the runner's list by the expected count.
  ASSERT_EQ(vaulting->Actions().size(), c.expected.size());
  for (std::size_t i = 0; i < c.expected.size(); ++i) {
    // Through a reference to a polymorphic class, typeid gives the type of the actual object, not
    // VaultAction.
    const VaultAction& a = *vaulting->Actions()[i];
    EXPECT_EQ(typeid(a), *c.expected[i]) << i;
  }
  if (c.error != nullptr) {
    EXPECT_TRUE(log.Contains(c.error));
  } else {
    EXPECT_TRUE(log.Entries().empty());
  }
  // Built once: later flags change nothing, and the frames after an error run on.
  vaulting->vaultActions = kObstacleMoves;
  Step(2);
  EXPECT_EQ(vaulting->Actions().size(), c.expected.size());
  EXPECT_FALSE(hub->isVaulting);
}

// An error ends the build but keeps what came before it. In NoClimbController the reach stays,
// while Climb_Ledge and the two flags after it give nothing, even Vault_Down, which DownAlone
// shows needs neither component. The last two fields of a case are climb and jump.
INSTANTIATE_TEST_SUITE_P(
    Cases, TheList,
    ::testing::Values(
        ListCase{"Nothing", VaultActions::Nothing, nullptr, false, {}, nullptr},
        ListCase{"ReachAlone", VaultActions::Reach, nullptr, false, {&typeid(VaultReach)}, nullptr},
        ListCase{"SlideAlone", VaultActions::Slide, nullptr, false, {&typeid(VaultSlide)}, nullptr},
        ListCase{"EveryFlagInOrder",
                 kObstacleMoves | VaultActions::Climb_Ledge | VaultActions::Jump_Prediction |
                     VaultActions::Vault_Down,
                 nullptr,
                 false,
                 {&typeid(VaultObstacle), &typeid(VaultOver), &typeid(VaultSlide), &typeid(VaultReach),
                  &typeid(VaultClimbLedge), &typeid(VaultJumpPrediction), &typeid(VaultDown)},
                 nullptr},
        ListCase{"DownAlone", VaultActions::Vault_Down, nullptr, false, {&typeid(VaultDown)}, nullptr, false, false},
        ListCase{"NoClimbController",
                 VaultActions::Reach | VaultActions::Climb_Ledge | VaultActions::Jump_Prediction |
                     VaultActions::Vault_Down,
                 nullptr, false, {&typeid(VaultReach)},
                 "Vaulting action Climb_Ledge needs a ClimbController on the character", false, true},
        ListCase{"NoJumpPredictionController",
                 VaultActions::Climb_Ledge | VaultActions::Jump_Prediction | VaultActions::Vault_Down, nullptr,
                 false, {&typeid(VaultClimbLedge)},
                 "Vaulting action Jump_Prediction needs a JumpPredictionController on the character", true, false},
        ListCase{"AMissingAsset", kObstacleMoves, VaultingController::kVaultOverPath, false,
                 {&typeid(VaultObstacle)}, "Vaulting settings \"ActionsConfig/VaultOver\" are missing"},
        ListCase{"AWrongClass", kObstacleMoves, VaultingController::kVaultObstaclePath, true, {},
                 "Vaulting settings \"ActionsConfig/VaultObstacle\" are not ActionVaultObstacle"}),
    CaseName);

TEST_F(VaultTest, AnAcceptedMoveIsCurrentGetsItsFirstUpdateAtOnceAndTheActionsAfterItAreNotAsked) {
  Start(VaultActions::Nothing);
  auto first = std::make_unique<Probe>(*hub);
  auto second = std::make_unique<Probe>(*hub);
  // References are taken before ownership moves to the runner; they stay good because the runner
  // keeps its actions after a move has ended.
  Probe& a = *first;
  Probe& b = *second;
  // A null action is dropped, hence the size of 2 below rather than 3.
  vaulting->Add(nullptr);
  vaulting->Add(std::move(first));
  vaulting->Add(std::move(second));
  ASSERT_EQ(vaulting->Actions().size(), 2u);
  // Both would accept, so only the order of the list decides. The first yes ends the search, which
  // leaves b.checks at 0 in this frame.
  a.accept = b.accept = true;
  Step();
  EXPECT_EQ(vaulting->CurAction(), &a);
  EXPECT_TRUE(hub->isVaulting);
  EXPECT_EQ(a.updates, 1);
  EXPECT_EQ(b.checks, 0);
  Step();
  EXPECT_EQ(b.checks, 1);  // asked again while the move runs, and refused
  EXPECT_EQ(vaulting->CurAction(), &a);

  // Update ending the move clears isVaulting at once; the IK pass of that frame still reaches it.
  a.keepOnUpdate = false;
  // Keeps the first action from starting again in the next frame, so that the second, which still
  // accepts, gets its turn.
  a.accept = false;
  const int ik = a.ik;
  Step();
  EXPECT_FALSE(hub->isVaulting);
  EXPECT_EQ(vaulting->CurAction(), &a);
  EXPECT_GT(a.ik, ik);
  // The next frame another move starts.
  Step();
  EXPECT_EQ(vaulting->CurAction(), &b);
  EXPECT_TRUE(hub->isVaulting);
}

TEST_F(VaultTest, FixedUpdateEndsTheMoveInTheStepAndGizmosGoOnlyWithDebug) {
  Start(VaultActions::Nothing);
  auto owned = std::make_unique<Probe>(*hub);
  Probe& a = *owned;
  vaulting->Add(std::move(owned));
  a.accept = true;
  Step(2);
  // Without this the move could be accepted again in the very frame whose step ends it, and the
  // checks on isVaulting and on the unchanged update count would fail.
  a.accept = false;
  EXPECT_EQ(a.steps, 1);  // the step of the starting frame came before the frame
  platform::Gizmos::Collect(world);
  EXPECT_EQ(a.gizmos, 0);
  vaulting->debug = true;
  platform::Gizmos::Collect(world);
  EXPECT_EQ(a.gizmos, 1);

  a.keepOnStep = false;
  const int updates = a.updates;
  Step();
  EXPECT_FALSE(hub->isVaulting);
  EXPECT_EQ(a.updates, updates);  // the step came before the frame and ended it
}

// Both signs give -|delay|, so a move's time can start below zero. The actions are built directly
// on the hub because only their constructor matters here.
TEST_F(VaultTest, AStartDelayOfEitherSignIsStoredNegative) {
  for (float delay : {0.25f, -0.25f}) {
    settings.over->startDelay = delay;
    VaultOver over(*hub, *settings.over);
    EXPECT_EQ(over.StartDelay(), -0.25f);
    EXPECT_EQ(over.Tag(), "Over");
  }
}

// ---- The obstacle probes ------------------------------------------------------------------------

struct ProbeCase {
  const char* name;
  const char* tag;    // of the obstacle
  float yaw;          // of the obstacle about its centre
  bool gap;           // no ground behind it
  bool drop;          // the slide's input, else jump
  VaultActions flags;
  const std::type_info* started;  // null: nothing starts
};
void PrintTo(const ProbeCase& c, std::ostream* os) { *os << c.name; }
class Probes : public VaultTest, public ::testing::WithParamInterface<ProbeCase> {};

TEST_P(Probes, AMoveStartsOnlyAtAFrontOrBackFaceWithTheTagAndGroundBeyond) {
  const ProbeCase& c = GetParam();
  if (c.gap) {
    // The new ground is centred at z = -4 and 9 long, so it covers -8.5 to 0.5: the character
    // still stands on it, but nothing lies behind the obstacle. The pointer is replaced as the old
    // object is gone.
    world.DestroyImmediate(*ground);
    ground = &Box("ground", {0.0f, -0.5f, -4.0f}, {40.0f, 1.0f, 9.0f});  // ends at z = 0.5
  }
  // Narrower than the default so that the side face is within range as well: at yaw 90 it stands
  // at z = 0.75 - 0.6 = 0.15, well inside the 1.5 probe. That case is therefore refused for its
  // face, not for its distance.
  Obstacle(c.tag, 0.5f, 0.5f, 1.0f, c.yaw, 1.2f);
  Start(c.flags);
  (c.drop ? input->drop : input->jump) = true;
  Step();
  if (c.started == nullptr) {
    EXPECT_FALSE(hub->isVaulting);
    EXPECT_EQ(vaulting->CurAction(), nullptr);
    return;
  }
  ASSERT_TRUE(hub->isVaulting);
  const VaultAction& current = *vaulting->CurAction();
  EXPECT_EQ(typeid(current), *c.started);
  // While a move carries the body, physics must not push it; the tests that run a move to its end
  // check that both flags are given back.
  EXPECT_TRUE(rb->isKinematic());
  EXPECT_TRUE(hub->dummy);
}

// The angle cases bracket a limit: the jump over and the slide accept 30 degrees and refuse 60,
// while the obstacle vault still accepts 60. The last two cases press the other move's input.
INSTANTIATE_TEST_SUITE_P(
    Cases, Probes,
    ::testing::Values(
        ProbeCase{"Vault", "Vault", 0.0f, false, false, VaultActions::Vault_Obstacle, &typeid(VaultObstacle)},
        ProbeCase{"BothAcceptObstacleFirst", "Vault", 0.0f, false, false,
                  VaultActions::Vault_Obstacle | VaultActions::Vault_Over, &typeid(VaultObstacle)},
        ProbeCase{"JumpOver", "Over", 0.0f, false, false, kObstacleMoves, &typeid(VaultOver)},
        ProbeCase{"SlideUnder", "Slide", 0.0f, false, true, kObstacleMoves, &typeid(VaultSlide)},
        ProbeCase{"SideFace", "Vault", 90.0f, false, false, kObstacleMoves, nullptr},
        ProbeCase{"Askew60Vaults", "Vault", 60.0f, false, false, VaultActions::Vault_Obstacle,
                  &typeid(VaultObstacle)},
        ProbeCase{"Askew60NoJumpOver", "Over", 60.0f, false, false, VaultActions::Vault_Over, nullptr},
        ProbeCase{"Askew60NoSlide", "Slide", 60.0f, false, true, VaultActions::Slide, nullptr},
        ProbeCase{"Turned30JumpsOver", "Over", 30.0f, false, false, VaultActions::Vault_Over, &typeid(VaultOver)},
        ProbeCase{"Turned30Slides", "Slide", 30.0f, false, true, VaultActions::Slide, &typeid(VaultSlide)},
        ProbeCase{"WrongTag", "Untagged", 0.0f, false, false, kObstacleMoves, nullptr},
        ProbeCase{"GapBehind", "Vault", 0.0f, true, false, VaultActions::Vault_Obstacle, nullptr},
        ProbeCase{"GapBehindNoSlide", "Slide", 0.0f, true, true, VaultActions::Slide, nullptr},
        ProbeCase{"SlideNeedsDrop", "Slide", 0.0f, false, false, VaultActions::Slide, nullptr},
        ProbeCase{"VaultNeedsJump", "Vault", 0.0f, false, true, VaultActions::Vault_Obstacle, nullptr}),
    CaseName);

// ---- Carrying and timing ----------------------------------------------------------------------

TEST_F(VaultTest, TheVaultCarriesTheBodyTurnsByAQuarterAndEndsOncePastOne) {
  // The 30-degree turn gives the body a heading to change, so the rotation check below is not met
  // by standing still.
  Obstacle("Vault", 0.5f, 0.5f, 1.0f, 30.0f, 1.2f);
  Start(VaultActions::Vault_Obstacle);
  const Vec3 start = Position();
  input->jump = true;
  Step(1, 0.25f);  // vaultTime 0.25: the heading is already the target's
  input->jump = false;
  auto* vault = dynamic_cast<VaultObstacle*>(vaulting->CurAction());
  ASSERT_NE(vault, nullptr);
  EXPECT_FLOAT_EQ(vault->VaultTime(), 0.25f);
  // The absolute value is needed because a quaternion and its negative describe the same rotation.
  EXPECT_NEAR(std::fabs(math::Dot(character.transform().rotation(), vault->TargetRot())), 1.0f, 1e-5f);
  const Vec3 quarter = math::LerpUnclamped(start, vault->TargetPos(), 0.25f);
  EXPECT_NEAR(glm::length(Position() - quarter), 0.0f, 1e-4f);
  Step(3, 0.25f);  // exactly 1: carried to the end, still running
  EXPECT_TRUE(hub->isVaulting);
  EXPECT_NEAR(glm::length(Position() - vault->TargetPos()), 0.0f, 1e-4f);
  // Time goes to 1.25. This move ends only above 1, unlike the jump over, which ends on reaching
  // it.
  Step(1, 0.25f);
  EXPECT_FALSE(hub->isVaulting);
  EXPECT_FALSE(rb->isKinematic());
  EXPECT_FALSE(hub->dummy);
  EXPECT_TRUE(hub->allowMovement);
}

TEST_F(VaultTest, TheJumpOverLasts085WhateverItsClipAndEndsAtExactlyOne) {
  Obstacle("Over", 0.5f, 0.5f, 1.0f);
  // Three seconds would give a clearly different length if the move took it from the clip; 0.85
  // must win.
  settings.over->clip = Clip(3.0f);
  Start(VaultActions::Vault_Over);
  const float dt = 0.2125f;
  // Guards the test's own arithmetic: a quarter must be exact in float, or four frames would not
  // add up to exactly 1 and the end condition would not be tested at its boundary.
  ASSERT_EQ(dt / 0.85f, 0.25f);
  input->jump = true;
  Step(1, dt);
  input->jump = false;
  ASSERT_TRUE(hub->isVaulting);
  EXPECT_EQ(vaulting->CurAction()->AnimLength(), 0.85f);
  Step(2, dt);
  EXPECT_TRUE(hub->isVaulting);
  Step(1, dt);  // vaultTime 1
  EXPECT_FALSE(hub->isVaulting);
  EXPECT_FALSE(rb->isKinematic());
}

TEST_F(VaultTest, AStartDelayHoldsTheStartPoseAndShortensTheMove) {
  Obstacle("Vault", 0.5f, 0.5f, 1.0f);
  // The delay is stored as -0.5 and leaves 0.5 s of the one-second clip. A frame of 0.125 s
  // advances the time by 0.125 / 0.5 = 0.25, so it reads -0.25, then 0, then 0.25.
  settings.obstacle->startDelay = 0.5f;
  Start(VaultActions::Vault_Obstacle);
  const Vec3 start = Position();
  input->jump = true;
  Step(1, 0.125f);
  input->jump = false;
  EXPECT_FLOAT_EQ(vaulting->CurAction()->AnimLength(), 0.5f);
  EXPECT_FLOAT_EQ(vaulting->CurAction()->VaultTime(), -0.25f);
  // Exact equality is meant: below zero the body must be held at the start, not extrapolated
  // backwards.
  EXPECT_EQ(Position(), start);
  Step(2, 0.125f);  // 0.25
  EXPECT_GT(Position().z, start.z + 0.1f);
}

TEST_F(VaultTest, TheLeftHandGoesToTheTopMidDepthWeightedByTheNamedFloatWhileVaulting) {
  // Depth 0.6 puts the middle at z = 0.8, clearly apart from the front face at 0.5, so the two
  // cannot be confused.
  SceneObject& box = Obstacle("Vault", 0.5f, 0.6f, 1.0f);
  Start(VaultActions::Vault_Obstacle);
  input->jump = true;
  Step();
  input->jump = false;
  auto* vault = dynamic_cast<VaultObstacle*>(vaulting->CurAction());
  ASSERT_NE(vault, nullptr);
  // Mid-depth, on top, and shifted by the hand's local x along the face (n x up is +x here).
  EXPECT_NEAR(vault->LeftHandPosition().z, box.transform().position().z, 1e-4f);
  EXPECT_NEAR(vault->LeftHandPosition().y, 1.0f, 1e-5f);
  EXPECT_NEAR(vault->LeftHandPosition().x, -0.3f, 1e-5f);
  EXPECT_NEAR(math::Dot(math::Forward(vault->LeftHandRotation()), Vec3(0.0f, 0.0f, 1.0f)), 1.0f, 1e-5f);
  animator->SetFloat("VaultHandWeight", 0.6f);
  Step();
  EXPECT_NEAR(animator->GetIKPositionWeight(platform::AvatarIKGoal::LeftHand), 0.6f, 1e-6f);
  EXPECT_NEAR(animator->GetIKRotationWeight(platform::AvatarIKGoal::LeftHand), 0.6f, 1e-6f);
  EXPECT_NEAR(glm::length(animator->GetIKPosition(platform::AvatarIKGoal::LeftHand) - vault->LeftHandPosition()),
              0.0f, 1e-5f);
  RunOut();
  // The IK pass of the ending frame still reaches the move, so one more frame is needed before the
  // weight drops. The float is still 0.6, so the zero comes from the move being over.
  Step();
  EXPECT_EQ(animator->GetIKPositionWeight(platform::AvatarIKGoal::LeftHand), 0.0f);
}

struct SlideCase {
  const char* name;
  float landOffset;  // the landing 0.5 + this ahead
  // Expected playback speed, which matches 4 divided by the landing distance: 0.5 + 3.5 gives 4 /
  // 4 = 1, and 0.5 + 1.5 gives 4 / 2 = 2.
  float dis;
};
void PrintTo(const SlideCase& c, std::ostream* os) { *os << c.name; }
class Slides : public VaultTest, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(Slides, TheSlideSpeedsUpShortSlidesUsesTheSlideCameraAndRestoresEverythingAtItsEnd) {
  const SlideCase& c = GetParam();
  Obstacle("Slide", 0.5f, 0.5f, 1.0f);
  settings.slide->landOffset = c.landOffset;
  Start(VaultActions::Slide);
  input->drop = true;
  Step();
  input->drop = false;
  auto* slide = dynamic_cast<VaultSlide*>(vaulting->CurAction());
  ASSERT_NE(slide, nullptr);
  EXPECT_NEAR(slide->Dis(), c.dis, 1e-4f);
  EXPECT_NEAR(animator->GetFloat("AnimSpeed"), c.dis, 1e-4f);
  EXPECT_GT(slideCam->Priority, freeLook->Priority);
  // Copied while the move runs, for comparison with the final position after it has ended.
  const Vec3 target = slide->TargetPos();
  RunOut();
  EXPECT_FALSE(hub->isVaulting);
  EXPECT_EQ(animator->GetFloat("AnimSpeed"), 1.0f);
  EXPECT_GT(freeLook->Priority, slideCam->Priority);
  EXPECT_FALSE(rb->isKinematic());
  EXPECT_TRUE(hub->allowMovement);
  // The tolerance is wide because the move ends on a whole frame, not exactly at the target.
  EXPECT_NEAR(Position().z, target.z, 0.2f);
}

INSTANTIATE_TEST_SUITE_P(Cases, Slides,
                         ::testing::Values(SlideCase{"FourUnits", 3.5f, 1.0f}, SlideCase{"TwoUnits", 1.5f, 2.0f}),
                         CaseName);

// ---- The reach --------------------------------------------------------------------------------

struct ReachCase {
  const char* name;
  float height;
  const char* state;
  bool handGoal;
};
void PrintTo(const ReachCase& c, std::ostream* os) { *os << c.name; }
class Reaches : public VaultTest, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(Reaches, TheReachPlaysItsStateMatchesTheTopAndGivesTheBodyBackInTheTransitionOut) {
  const ReachCase& c = GetParam();
  Block(c.height);
  Start(kObstacleMoves);
  animator->SetFloat("ReachHandWeight", 0.7f);
  Jump();
  auto* reach = dynamic_cast<VaultReach*>(vaulting->CurAction());
  ASSERT_NE(reach, nullptr);
  // Height is measured from the feet, which stand kSkin above the ground, so a 0.9 block reads
  // 0.89, while the target's y is a world height.
  EXPECT_NEAR(reach->Height(), c.height - kSkin, 1e-4f);
  EXPECT_NEAR(reach->TargetPos().y, c.height, 1e-4f);
  Step(5);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName(c.state));
  EXPECT_NEAR(animator->GetIKPositionWeight(platform::AvatarIKGoal::LeftHand), c.handGoal ? 0.7f : 0.0f, 1e-6f);
  // By normalised time 0.3 only the high reach has been matched onto the top.
  while (animator->GetCurrentAnimatorStateInfo(0).normalizedTime < 0.3f) Step();
  // At 0.3 the high reach must already be on the target and the low one still on its way, which
  // tells their two match windows apart.
  const float offTarget = glm::length(Position() - reach->TargetPos());
  if (c.handGoal) {
    EXPECT_LT(offTarget, 1e-3f);
  } else {
    EXPECT_GT(offTarget, 0.1f);
  }
  RunOut();
  EXPECT_FALSE(hub->isVaulting);
  // The action outlives its move in the runner's list, so its measured height has to be cleared
  // for the next reach.
  EXPECT_EQ(reach->Height(), 0.0f);
  EXPECT_FALSE(rb->isKinematic());
  EXPECT_FALSE(hub->dummy);
  // The clips here carry no root motion: the match alone moved the body, all the way only when
  // it ended before the transition out.
  if (c.handGoal) {
    EXPECT_LT(glm::length(Position() - reach->TargetPos()), 0.05f);
  }
}

// Both heights are under the maxHeight of 1.5 and fall on either side of the switch to the high
// state.
INSTANTIATE_TEST_SUITE_P(Cases, Reaches,
                         ::testing::Values(ReachCase{"Low", 0.9f, "Reach", false},
                                           ReachCase{"High", 1.4f, "Reach High", true}),
                         CaseName);

TEST_F(VaultTest, NoReachAboveMaxHeightOrOntoABlockWithoutTheTag) {
  SceneObject& high = Block(1.8f);
  Start(kObstacleMoves);
  Jump();
  EXPECT_FALSE(hub->isVaulting);
  world.DestroyImmediate(high);
  // 0.9 is a height the low reach accepts, so only the tag can cause this refusal.
  Block(0.9f, "Untagged");
  Step();
  Jump();
  EXPECT_FALSE(hub->isVaulting);
}

TEST_F(VaultTest, StandingOnATiltedBlockThatTheWallProbeHitsStartsNoReach) {
  world.DestroyImmediate(*ground);
  // A 20-degree ramp on the climb layer whose top passes through the feet.
  const platform::Quat tilt = math::Euler(-20.0f, 0.0f, 0.0f);
  // The centre is half a thickness below the origin along the tilted up axis, which puts the
  // middle of the top face exactly at the feet. The pitch passed to Box must equal the one in
  // tilt.
  SceneObject& ramp = Box("ramp", -math::Rotate(tilt, Vec3(0.0f, 0.5f, 0.0f)), {4.0f, 1.0f, 12.0f}, 0.0f, -20.0f);
  ramp.layer = kClimb;
  ramp.tag = "Reach";
  character.transform().SetPosition(Vec3(0.0f));
  // A kinematic body neither slides down nor sinks into the ramp during the frames that follow.
  rb->SetIsKinematic(true);
  // The ramp rises ahead and meets the knee ray, 0.5 up, at about 0.5 / tan 20° = 1.37. The usual
  // length of 1.0 would miss it and the test would pass for the wrong reason.
  settings.reach->kneeRaycastLength = 3.0f;
  Start(VaultActions::Reach);
  hub->isGrounded = true;
  input->jump = true;
  Step();
  EXPECT_FALSE(hub->isVaulting);
}

struct AirCase {
  const char* name;
  bool jumping;
  bool grounded;
};
void PrintTo(const AirCase& c, std::ostream* os) { *os << c.name; }
class InTheAir : public VaultTest, public ::testing::WithParamInterface<AirCase> {};

TEST_P(InTheAir, JumpingOrAirborneTheReachRefusesWhileTheVaultsStillAccept) {
  const AirCase& c = GetParam();
  const float y = c.grounded ? kSkin : 1.0f;  // the ground probe reaches 0.4 below the feet
  // The top stays 0.9 above the feet in both cases, a height the reach accepts from the ground, so
  // the refusal comes from jumping or being airborne.
  Block(y + 0.9f);
  Start(VaultActions::Reach);
  hub->isJumping = c.jumping;
  character.transform().SetPosition({0.0f, y, 0.0f});
  rb->SetIsKinematic(true);
  input->jump = true;
  Step();
  EXPECT_FALSE(hub->isVaulting);

  // Two units high so that the knee ray still hits it from y = 1, where it runs at 1.5. The
  // character is then moved to z = 3, past the block and 0.5 from this face.
  Obstacle("Vault", 3.5f, 0.5f, 2.0f);
  character.transform().SetPosition({0.0f, y, 3.0f});
  VaultObstacle vault(*hub, *settings.obstacle);
  VaultOver over(*hub, *settings.over);
  settings.over->tag = "Vault";
  // An action keeps the tag it was built with: this one takes "Vault", while `over`, built before
  // the change, still looks for "Over".
  VaultOver overVault(*hub, *settings.over);
  // Set again because a frame has run since the first time. The checks are then called directly,
  // with no frame in between that could change it.
  hub->isJumping = c.jumping;
  EXPECT_TRUE(vault.CheckAction());
  EXPECT_TRUE(overVault.CheckAction());
  EXPECT_FALSE(over.CheckAction());  // its own tag is "Over"
}

// Each case breaks one condition alone: jumping while on the ground, and off the ground without a
// jump.
INSTANTIATE_TEST_SUITE_P(Cases, InTheAir,
                         ::testing::Values(AirCase{"Jumping", true, true}, AirCase{"Airborne", false, false}),
                         CaseName);

}  // namespace
}  // namespace Climbing
