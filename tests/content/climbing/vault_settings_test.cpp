// The obstacle moves' packed settings and states, and runs of the real figure at each kind of
// obstacle, headless at 60 frames per second.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "climbing/obstacle_vaults.hpp"
#include "climbing/switch_cameras.hpp"
#include "climbing/third_person_controller.hpp"
#include "climbing/vaulting_controller.hpp"
#include "content/climbing/climbing.hpp"
#include "content/content.hpp"
#include "tests/content/climbing/figure_world.hpp"
#include "platform/core/log.hpp"
#include "platform/core/resources.hpp"
#include "platform/input/input.hpp"
#include "platform/camera_rig/camera_brain.hpp"
#include "platform/input/scripted_input.hpp"
#include "platform/physics/collider.hpp"

namespace {

namespace math = platform::math;
using platform::KeyCode;
using platform::SceneObject;
using platform::Vec3;
using Climbing::VaultingController;

// One frame of the runs. Runs and Lanes also set the world's fixed step to it, so frame and
// physics step have the same length there.
constexpr float kDt = 1.0f / 60.0f;

TEST(VaultSettings, EachPackedAssetHasItsClassAClipLongerThanItsDelayATagAndAProbeAboveTheGround) {
  content::RegisterAll();
  EXPECT_NE(platform::Resources::Load<Climbing::ActionVaultObstacle>(VaultingController::kVaultObstaclePath), nullptr);
  const auto reach = platform::Resources::Load<Climbing::ActionVaultReach>(VaultingController::kVaultReachPath);
  ASSERT_NE(reach, nullptr);
  // ReachHigh below runs at a box centred at 0.7 and 1.4 tall, so its top is at 1.4; the limit has
  // to lie above that.
  EXPECT_GT(reach->maxHeight, 1.4f);
  EXPECT_EQ(reach->HandAnimVariableName, "ReachHandWeight");
  EXPECT_EQ(platform::Resources::Load<Climbing::ActionVaultObstacle>(VaultingController::kVaultObstaclePath)
                ->HandAnimVariableName,
            "VaultHandWeight");
  // A set drops repeats: two assets sharing a tag would leave three entries and fail the count
  // after the loop.
  std::set<std::string> tags;
  for (const char* path : {VaultingController::kVaultObstaclePath, VaultingController::kVaultOverPath,
                           VaultingController::kVaultSlidePath, VaultingController::kVaultReachPath}) {
    SCOPED_TRACE(path);
    const auto s = platform::Resources::Load<Climbing::Action>(path);
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->clip, nullptr);
    // The delay may carry either sign, so its size is what is compared with the clip's length.
    EXPECT_LT(std::fabs(s->startDelay), s->clip->length);  // else the move never ends
    EXPECT_FALSE(s->tag.empty());
    tags.insert(s->tag);
    EXPECT_GT(s->kneeRaycastOrigin.y, 0.0f);  // a ray from the ground's face misses it
  }
  EXPECT_EQ(tags.size(), 4u);  // one tag per obstacle kind
}

TEST(VaultSettings, TheHighReachHoldsItsRootAfterAQuarterAndTheMovesHaveTheirStates) {
  content::RegisterAll();
  const auto controller = content::climbing::ClimbingController();
  const platform::AnimatorLayer& layer = controller->layers.at(0);
  // Finds a state by name, or gives null. The result points into the layer, so it is good only
  // while the controller lives. The return type is spelled out because the two returns, a pointer
  // and nullptr, would not deduce to one type.
  auto state = [&](const char* name) -> const platform::AnimatorState* {
    for (const platform::AnimatorState& s : layer.states)
      if (s.name == name) return &s;
    return nullptr;
  };
  for (const char* name : {"Vaulting", "Deep Jump", "Running Slide", "Reach", "Reach High"}) {
    SCOPED_TRACE(name);
    // The assertion leaves the whole test on a missing state, so the lookups after the loop can
    // follow the pointer for the names listed here.
    ASSERT_NE(state(name), nullptr);
    EXPECT_NE(state(name)->clip, nullptr);
  }
  EXPECT_EQ(state("Running Slide")->speedParameter, "AnimSpeed");
  EXPECT_EQ(state("Reach")->tag, "Root");
  EXPECT_EQ(state("Reach High")->tag, "Root");
  const platform::AnimationClip& high = *state("Reach High")->clip;
  // Counts the root curves that were compared. Without the count, a clip lacking RootY or RootZ
  // would pass with nothing checked.
  int roots = 0;
  for (const platform::AnimationClip::Curve& c : high.curves()) {
    if (c.target.property != platform::Property::RootZ && c.target.property != platform::Property::RootY) continue;
    ++roots;
    // The value at a quarter of the clip must equal the one at its end exactly, and the value at a
    // tenth must differ. For a clip of 2 s the samples lie at 0.5, 2.0 and 0.2 s. The last
    // comparison rules out a curve that is flat from the start and so holds nothing.
    const float quarter = platform::EvaluateCurve(high.Keys(c), 0.25f * high.length);
    EXPECT_EQ(platform::EvaluateCurve(high.Keys(c), high.length), quarter);
    EXPECT_NE(platform::EvaluateCurve(high.Keys(c), 0.1f * high.length), quarter);
  }
  EXPECT_EQ(roots, 2);
}

// ---- Runs with the real figure -------------------------------------------------------------------

struct RunCase {
  const char* name;
  const char* tag;
  Vec3 centre;  // of the obstacle, a unit box scaled to `size`
  Vec3 size;
  // Puts the box on the climb layer; the two reach cases set it, the others leave the box on the
  // layer it was made with.
  bool climbLayer;
  KeyCode key;
  // Held by pointer, since a type_info cannot be copied. The tests compare the objects pointed to,
  // not the addresses, because one type may have more than one type_info address.
  const std::type_info* move;
  float endZ;  // the feet end beyond this (far side), or on top at this height when `onTop`
  bool onTop;
};
// GoogleTest finds this through the argument's namespace and prints the case's name in place of
// its raw bytes.
void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

class Runs : public ::testing::TestWithParam<RunCase>, public content::climbing::test::FigureWorld {};

// Four stages: settle, approach until a move starts, follow the move to its end, then compare the
// feet with the landing the move itself announced. Both loops stop at 400 frames, and the
// assertion after each tells a timeout from a real start or end.
TEST_P(Runs, ARunAtTheObstacleEndsBeyondItOrOnTopWithTheFeetAtTheLandingAndTheHubInControl) {
  const RunCase& c = GetParam();
  world.time().SetFixedDeltaTime(kDt);
  {
    platform::World::ConstructionScope scope(world);
    Box("ground", {0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f});
    SceneObject& o = UnitBox(c.tag, c.centre, c.size);
    if (c.climbLayer) o.layer = content::climbing::kClimbLayer;
    SpawnCharacter();
  }
  auto* vaulting = character->GetComponent<VaultingController>();
  for (int i = 0; i < 30; ++i) world.Step(kDt);
  // Input is booked for the frame after the current count, the one the next Step runs. Booking
  // must therefore come before the Step that is to see it.
  script.At(world.time().frameCount() + 1).KeyDown(KeyCode::W);
  // Walk up to the obstacle, then press the key until the move starts.
  int frames = 0;
  while (!hub->isVaulting && frames < 400) {
    // From 1 m before the near face the key goes down on even frames and up on odd ones, so every
    // second frame brings a fresh press; a key simply held would give one press, perhaps too early
    // for the move to start. For Vault the near face is at 3.0 - 0.2 = 2.8, so tapping begins
    // beyond z = 1.8.
    if (character->transform().position().z > c.centre.z - c.size.z * 0.5f - 1.0f && frames % 2 == 0) {
      script.At(world.time().frameCount() + 1).KeyDown(c.key);
    } else {
      script.At(world.time().frameCount() + 1).KeyUp(c.key);
    }
    world.Step(kDt);
    ++frames;
  }
  // Has to stop the test here: the current action is dereferenced just below.
  ASSERT_TRUE(hub->isVaulting) << "no move started";
  script.At(world.time().frameCount() + 1).KeyUp(c.key);
  script.At(world.time().frameCount() + 1).KeyUp(KeyCode::W);
  const Climbing::VaultAction& move = *vaulting->CurAction();
  // The reference is to the base class, so typeid gives the class of the running move, not
  // VaultAction.
  EXPECT_EQ(typeid(move), *c.move);
  // Copied while the move is running, because the loop below goes on until it has ended.
  const Vec3 target = move.TargetPos();
  Vec3 last = character->transform().position();
  // The ending frame does not carry: allow the progress of the frame before it.
  float lastStep = 0.0f;
  float step = 0.0f;
  for (frames = 0; hub->isVaulting && frames < 400; ++frames) {
    world.Step(kDt);
    // Shifted before step is overwritten, so after the loop step belongs to the ending frame and
    // lastStep to the one before. With steps of 0.04, 0.03 and then 0 in the ending frame, the
    // feet may be up to 0.05 + 0.03 = 0.08 from the target.
    lastStep = step;
    step = glm::length(character->transform().position() - last);
    last = character->transform().position();
  }
  ASSERT_FALSE(hub->isVaulting) << "the move never ended";
  EXPECT_FALSE(hub->dummy);
  EXPECT_TRUE(hub->allowMovement);
  const Vec3 feet = character->transform().position();
  EXPECT_LT(glm::length(feet - target), 0.05f + lastStep);
  // endZ has two readings: a height for the boxes the figure ends on, a z position for those it
  // passes.
  if (c.onTop) {
    EXPECT_NEAR(feet.y, c.endZ, 0.05f);
  } else {
    EXPECT_GT(feet.z, c.endZ);
  }
  EXPECT_TRUE(log.Texts(platform::LogLevel::Error).empty());
}

// endZ follows from each box and has to change with it. For those passed it is the far face: Vault
// 3.0 + 0.2 = 3.2, JumpOver 3.0 + 0.6 = 3.6, SlideUnder 3.0 + 0.15 = 3.15. For the reaches it is
// the top: 0.45 + 0.45 = 0.9 and 0.7 + 0.7 = 1.4.
INSTANTIATE_TEST_SUITE_P(
    Cases, Runs,
    ::testing::Values(
        RunCase{"Vault", content::climbing::kVaultTag, {0.0f, 0.5f, 3.0f}, {2.0f, 1.0f, 0.4f}, false, KeyCode::Space,
                &typeid(Climbing::VaultObstacle), 3.2f, false},
        RunCase{"JumpOver", content::climbing::kVaultOverTag, {0.0f, 0.25f, 3.0f}, {2.0f, 0.5f, 1.2f}, false,
                KeyCode::Space, &typeid(Climbing::VaultOver), 3.6f, false},
        RunCase{"SlideUnder", content::climbing::kSlideTag, {0.0f, content::climbing::kSlideBarHeight, 3.0f},
                {2.0f, 0.2f, 0.3f}, false, KeyCode::C, &typeid(Climbing::VaultSlide), 3.15f, false},
        RunCase{"ReachLow", content::climbing::kReachTag, {0.0f, 0.45f, 3.5f}, {2.0f, 0.9f, 1.0f}, true,
                KeyCode::Space, &typeid(Climbing::VaultReach), 0.9f, true},
        RunCase{"ReachHigh", content::climbing::kReachTag, {0.0f, 0.7f, 3.5f}, {2.0f, 1.4f, 1.0f}, true,
                KeyCode::Space, &typeid(Climbing::VaultReach), 1.4f, true}),
    [](const auto& c) { return std::string(c.param.name); });

// ---- The yard's section -------------------------------------------------------------------------

TEST(VaultSection, EachKindStandsTwiceAsUnitBoxesUnderUnscaledParentsAndTheSlideCameraTakesTheSlide) {
  // Declared before the world, so it is there while the scene loads and is destroyed after the
  // world.
  platform::LogCapture log;
  platform::World world;
  // The world's input takes ownership of the backend; the reference is good only as long as the
  // backend stays in place.
  platform::ScriptedInput& script =
      platform::Input::Of(world).SetBackend(std::make_unique<platform::ScriptedInput>());
  content::RegisterAll();
  world.LoadScene(content::climbing::kScene);
  for (const char* tag : {content::climbing::kVaultTag, content::climbing::kVaultOverTag,
                          content::climbing::kSlideTag, content::climbing::kReachTag}) {
    SCOPED_TRACE(tag);
    const std::vector<SceneObject*> found = world.FindObjectsWithTag(tag);
    ASSERT_EQ(found.size(), 2u);
    for (const SceneObject* o : found) {
      // Lanes works out a near face from the box's own localScale, which is its real depth only
      // while the parent adds no scale.
      EXPECT_EQ(o->transform().parent()->localScale(), Vec3(1.0f));
      // Comparing two truths checks both directions: the reach boxes are on the climb layer and
      // the other three kinds are not.
      EXPECT_EQ(o->layer == content::climbing::kClimbLayer, std::string(tag) == content::climbing::kReachTag);
    }
  }

  // The character before the first bar, sliding under it on C.
  SceneObject* character = world.Find("Climbing Character");
  ASSERT_NE(character, nullptr);
  SceneObject* bar = world.FindObjectsWithTag(content::climbing::kSlideTag).front();
  const Vec3 barAt = bar->transform().position();
  character->transform().SetPosition({barAt.x, 0.0f, barAt.z - 1.0f});
  world.StepFor(0.5f, kDt);
  auto* hub = character->GetComponent<Climbing::ThirdPersonController>();
  auto& brain = *world.Find(content::climbing::kMainCamera)->GetComponent<platform::CameraBrain>();
  const platform::VirtualCamera* slideCam =
      world.Find(content::climbing::kSlideCamera)->GetComponent<platform::VirtualCamera>();
  script.At(world.time().frameCount() + 1).KeyDown(KeyCode::C);
  world.Step(kDt);
  script.At(world.time().frameCount() + 1).KeyUp(KeyCode::C);
  ASSERT_TRUE(hub->isVaulting);
  // The camera is looked at one step after the move has started, and below one step after it has
  // ended, which leaves the brain a frame to take up the switch.
  world.Step(kDt);
  EXPECT_EQ(brain.ActiveVirtualCamera(), slideCam);
  for (int i = 0; hub->isVaulting && i < 200; ++i) world.Step(kDt);
  EXPECT_FALSE(hub->isVaulting);
  world.Step(kDt);
  EXPECT_NE(brain.ActiveVirtualCamera(), slideCam);
  EXPECT_GT(character->transform().position().z, barAt.z);
  EXPECT_TRUE(log.Texts(platform::LogLevel::Error).empty());
}

// ---- Running each lane of the yard's section as a player would -------------------------------

struct LaneCase {
  const char* name;
  const char* tag;  // the lane's obstacles
  bool press;       // tap the key (six frames) 1.2 m before each obstacle's near face
  KeyCode key;
  const std::type_info* move;  // the move each tap starts
};
void PrintTo(const LaneCase& c, std::ostream* os) { *os << c.name; }

class Lanes : public ::testing::TestWithParam<LaneCase>, public content::climbing::test::FigureWorld {};

// Running down the lane: every obstacle is passed (each tap starting its move, a third of a
// second ahead of the obstacle), and the character comes out beyond the lane's end on the
// ground, the hub in control: no obstacle leaves it stranded on top.
TEST_P(Lanes, RunningDownTheLaneEachTapStartsItsMoveAndTheCharacterComesOutOnTheGroundBeyond) {
  const LaneCase& c = GetParam();
  world.time().SetFixedDeltaTime(kDt);
  world.LoadScene(content::climbing::kScene);
  std::vector<SceneObject*> obstacles = world.FindObjectsWithTag(c.tag);
  ASSERT_FALSE(obstacles.empty());
  // The order matters three times: next walks pressAt from the nearest box on, front gives the
  // lane's start and back gives its end.
  std::sort(obstacles.begin(), obstacles.end(),
            [](SceneObject* a, SceneObject* b) { return a->transform().position().z < b->transform().position().z; });
  std::vector<float> pressAt;
  for (SceneObject* o : obstacles)
    pressAt.push_back(o->transform().position().z - o->transform().localScale().z * 0.5f - 1.2f);
  const float laneX = obstacles.front()->transform().position().x;
  const float endZ = obstacles.back()->transform().position().z + 5.0f;

  // The scene already holds the character, so nothing is spawned and the fixture's character and
  // hub are set by hand.
  character = world.Find("Climbing Character");
  ASSERT_NE(character, nullptr);
  hub = character->GetComponent<Climbing::ThirdPersonController>();
  auto* vaulting = character->GetComponent<VaultingController>();
  // A run-up of 4.5 m before the lane's first obstacle, wherever the course puts the lane.
  character->transform().SetPosition({laneX, 0.0f, obstacles.front()->transform().position().z - 4.5f});
  world.StepFor(0.5f, kDt);
  script.At(world.time().frameCount() + 1).KeyDown(KeyCode::W).KeyDown(KeyCode::LeftShift);
  std::vector<const std::type_info*> started;
  std::size_t next = 0;
  // No frame has this number, so nothing is released before the first tap.
  int releaseAt = -1;
  bool was = false;
  for (int frame = 0; frame < 900 && character->transform().position().z < endZ; ++frame) {
    const Vec3 at = character->transform().position();
    // Each obstacle gets one tap, since next moves on at once. A press booked in frame 100 is
    // released in frame 106. One releaseAt serves the whole lane, so the obstacles must lie more
    // than six frames of running apart.
    if (c.press && next < pressAt.size() && at.z > pressAt[next]) {
      script.At(world.time().frameCount() + 1).KeyDown(c.key);
      releaseAt = frame + 6;
      ++next;
    }
    if (frame == releaseAt) script.At(world.time().frameCount() + 1).KeyUp(c.key);
    world.Step(kDt);
    // Only the change from not vaulting to vaulting is recorded, so a move lasting many frames
    // counts once. The type is kept rather than the action, which need not outlast its move.
    if (hub->isVaulting && !was) {
      const Climbing::VaultAction& move = *vaulting->CurAction();
      started.push_back(&typeid(move));
    }
    was = hub->isVaulting;
  }
  const Vec3 end = character->transform().position();
  EXPECT_GT(end.z, endZ) << "stuck at " << end.x << ", " << end.y << ", " << end.z;
  EXPECT_NEAR(end.y, 0.0f, 0.05f);
  EXPECT_NEAR(end.x, laneX, 0.3f);
  // An assertion, because JumpBoxesRunOver has a null move: its started list must be empty for the
  // loop below never to follow that pointer.
  ASSERT_EQ(started.size(), c.press ? obstacles.size() : 0u);
  for (const std::type_info* t : started) EXPECT_EQ(*t, *c.move);
  EXPECT_FALSE(hub->isVaulting);
  EXPECT_FALSE(hub->dummy);
  EXPECT_TRUE(log.Texts(platform::LogLevel::Error).empty());
}

// JumpBoxesRunOver goes down the same lane as JumpOver without a tap: no move may start, yet the
// character must still come out on the ground beyond. Its key is never pressed.
INSTANTIATE_TEST_SUITE_P(
    Cases, Lanes,
    ::testing::Values(
        LaneCase{"Vault", content::climbing::kVaultTag, true, KeyCode::Space, &typeid(Climbing::VaultObstacle)},
        LaneCase{"JumpOver", content::climbing::kVaultOverTag, true, KeyCode::Space, &typeid(Climbing::VaultOver)},
        LaneCase{"JumpBoxesRunOver", content::climbing::kVaultOverTag, false, KeyCode::Space, nullptr},
        LaneCase{"SlideUnder", content::climbing::kSlideTag, true, KeyCode::C, &typeid(Climbing::VaultSlide)},
        LaneCase{"ReachAndDownTheStairs", content::climbing::kReachTag, true, KeyCode::Space,
                 &typeid(Climbing::VaultReach)}),
    [](const auto& c) { return std::string(c.param.name); });

// ---- The figure clears the obstacle ----------------------------------------------------------

struct ClearCase {
  const char* name;
  const char* tag;
  Vec3 centre;  // of the obstacle, a unit box scaled to `size`
  Vec3 size;
  KeyCode key;
  float pressAt;  // running, the key goes down this far before the near face; 0: walk into it, press there
  float slack = 0.0f;  // how far a leg point may sink below the box's top
};
void PrintTo(const ClearCase& c, std::ostream* os) { *os << c.name; }

class Clearance : public ::testing::TestWithParam<ClearCase>, public content::climbing::test::FigureWorld {};

// The moves carry the body level from start to landing whatever the pose, so the clip and the
// tuning have to keep the figure out of the obstacle: under a bar the head (its top 0.27 above
// the head bone, 0.16 round) stays below it; over a box no point of a shin (knee to ankle) or a
// sole (heel to toe, the shoe's underside in the foot's frame) comes inside its volume.
TEST_P(Clearance, TheFigureKeepsOutOfTheObstacle) {
  const ClearCase& c = GetParam();
  // Chooses what is measured: the head against the bar's underside, or the legs against the box's
  // top. The tag is made a string so that its text is compared, not its address.
  const bool under = std::string(c.tag) == content::climbing::kSlideTag;
  {
    platform::World::ConstructionScope scope(world);
    Box("ground", {0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f});
    UnitBox(c.tag, c.centre, c.size);
    SpawnCharacter();
  }
  using platform::HumanBodyBones;
  const platform::Transform* head = animator->GetBoneTransform(HumanBodyBones::Head);
  struct Leg {
    const platform::Transform* knee;
    const platform::Transform* foot;
  };
  const Leg legs[] = {
      {animator->GetBoneTransform(HumanBodyBones::LeftLowerLeg), animator->GetBoneTransform(HumanBodyBones::LeftFoot)},
      {animator->GetBoneTransform(HumanBodyBones::RightLowerLeg),
       animator->GetBoneTransform(HumanBodyBones::RightFoot)}};
  Step(30);
  Press(KeyCode::W);
  if (c.pressAt > 0.0f) Press(KeyCode::LeftShift);
  const float nearFace = c.centre.z - c.size.z * 0.5f;
  const float farFace = c.centre.z + c.size.z * 0.5f;
  for (int i = 0; i < 300; ++i) {
    const float z = character->transform().position().z;
    // The conditional binds more loosely than &&, so the speed test belongs to the walking case
    // alone. With the slide bar's near face at 2.85, the running case presses beyond z = 1.85; the
    // walking case waits until the body is beyond 2.5 and has all but stopped moving forward.
    if (c.pressAt > 0.0f ? z > nearFace - c.pressAt : z > nearFace - 0.35f && rb->velocity().z < 0.01f) break;
    Step();
  }
  Press(c.key);
  Step();
  Release(c.key);
  ASSERT_TRUE(hub->isVaulting) << "no move";
  const auto* vaulting = character->GetComponent<VaultingController>();
  const float startDistance = nearFace - character->transform().position().z;
  const float underside = c.centre.y - c.size.y * 0.5f;
  const float top = c.centre.y + c.size.y * 0.5f;
  // Looks at x and z only; the height is judged afterwards. A point exactly on a face counts as
  // outside.
  const auto inFootprint = [&](Vec3 at) {
    return at.z > nearFace && at.z < farFace && std::fabs(at.x - c.centre.x) < c.size.x * 0.5f;
  };
  // Both starting values lie outside what a passing figure can give. If nothing crosses the
  // obstacle, worst stays at -1 or 10 and the first check of its branch fails; without that check,
  // no samples at all would look like a clear passage.
  float worst = under ? -1.0f : 10.0f;  // the highest head top, or the lowest leg point, over the obstacle
  Vec3 worstAt{0.0f};
  float worstProgress = 0.0f;
  for (int i = 0; i < 120 && hub->isVaulting; ++i) {
    Step();
    if (under) {
      const Vec3 at = head->position();
      // The window is widened by the head's radius at both ends, since the head reaches the bar
      // before its bone does. For a bar from 2.85 to 3.15 the bone is sampled between 2.69 and
      // 3.31.
      if (at.z > nearFace - 0.16f && at.z < farFace + 0.16f) worst = std::max(worst, at.y + 0.27f);
      continue;
    }
    for (const Leg& leg : legs) {
      const Vec3 knee = leg.knee->position(), ankle = leg.foot->position();
      std::vector<Vec3> points;
      for (float f : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) points.push_back(glm::mix(knee, ankle, f));
      // Heel, middle and toe, 0.08 below the foot's origin. They go through the foot's transform,
      // so the sole tilts with the ankle.
      for (float z : {-0.085f, 0.055f, 0.195f}) points.push_back(leg.foot->TransformPoint({0.0f, -0.08f, z}));
      for (const Vec3& at : points)
        if (inFootprint(at) && at.y < worst) {
          worst = at.y;
          worstAt = at;
          // Step may just have ended the move and left no current action; -1 then marks the
          // progress as unknown.
          worstProgress = vaulting->CurAction() != nullptr ? vaulting->CurAction()->VaultTime() : -1.0f;
        }
    }
  }
  // The loop also stops after 120 steps, so this catches a move that is still running by then.
  EXPECT_FALSE(hub->isVaulting);
  if (under) {
    EXPECT_GT(worst, 0.0f) << "the head never passed the bar";
    EXPECT_LT(worst, underside);
  } else {
    EXPECT_LT(worst, 10.0f) << "no foot passed over the box";
    EXPECT_GT(worst, top - c.slack) << "started " << startDistance << " from the box; at progress " << worstProgress
                                    << ", " << worstAt.x << ", " << worstAt.y << ", " << worstAt.z;
  }
}

// The vault is started from three distances because the clip meets the box at a different point
// each time: with the near face at 2.8, the key goes down beyond z = 2.3, 2.05 and 1.75. Only the
// jump has slack: its leg points may dip to 0.05 below the top.
INSTANTIATE_TEST_SUITE_P(
    Cases, Clearance,
    ::testing::Values(
        ClearCase{"SlideWalkedUpTo", content::climbing::kSlideTag, {0.0f, content::climbing::kSlideBarHeight, 3.0f},
                  {2.0f, 0.2f, 0.3f}, KeyCode::C, 0.0f},
        ClearCase{"SlideRunAt", content::climbing::kSlideTag, {0.0f, content::climbing::kSlideBarHeight, 3.0f},
                  {2.0f, 0.2f, 0.3f}, KeyCode::C, 1.0f},
        ClearCase{"JumpOverRunAt", content::climbing::kVaultOverTag,
                  {0.0f, content::climbing::kJumpBoxHeight * 0.5f, 3.0f}, {2.0f, content::climbing::kJumpBoxHeight, 1.2f},
                  KeyCode::Space, 1.05f, 0.05f},
        ClearCase{"VaultRunAtHalfAMetre", content::climbing::kVaultTag, {0.0f, 0.5f, 3.0f}, {2.0f, 1.0f, 0.4f},
                  KeyCode::Space, 0.5f},
        ClearCase{"VaultRunAtThreeQuarters", content::climbing::kVaultTag, {0.0f, 0.5f, 3.0f}, {2.0f, 1.0f, 0.4f},
                  KeyCode::Space, 0.75f},
        ClearCase{"VaultRunAtTheProbesReach", content::climbing::kVaultTag, {0.0f, 0.5f, 3.0f}, {2.0f, 1.0f, 0.4f},
                  KeyCode::Space, 1.05f}),
    [](const auto& c) { return std::string(c.param.name); });

}  // namespace
