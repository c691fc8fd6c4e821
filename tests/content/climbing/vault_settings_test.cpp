// The obstacle moves' packed settings and states, and runs of the real figure at each kind of
// obstacle, headless at 60 frames per second.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <set>
#include <string>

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

constexpr float kDt = 1.0f / 60.0f;

TEST(VaultSettings, EachPackedAssetHasItsClassAClipLongerThanItsDelayATagAndAProbeAboveTheGround) {
  content::RegisterAll();
  EXPECT_NE(platform::Resources::Load<Climbing::ActionVaultObstacle>(VaultingController::kVaultObstaclePath), nullptr);
  const auto reach = platform::Resources::Load<Climbing::ActionVaultReach>(VaultingController::kVaultReachPath);
  ASSERT_NE(reach, nullptr);
  EXPECT_GT(reach->maxHeight, 1.4f);
  EXPECT_EQ(reach->HandAnimVariableName, "ReachHandWeight");
  EXPECT_EQ(platform::Resources::Load<Climbing::ActionVaultObstacle>(VaultingController::kVaultObstaclePath)
                ->HandAnimVariableName,
            "VaultHandWeight");
  std::set<std::string> tags;
  for (const char* path : {VaultingController::kVaultObstaclePath, VaultingController::kVaultOverPath,
                           VaultingController::kVaultSlidePath, VaultingController::kVaultReachPath}) {
    SCOPED_TRACE(path);
    const auto s = platform::Resources::Load<Climbing::Action>(path);
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->clip, nullptr);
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
  auto state = [&](const char* name) -> const platform::AnimatorState* {
    for (const platform::AnimatorState& s : layer.states)
      if (s.name == name) return &s;
    return nullptr;
  };
  for (const char* name : {"Vaulting", "Deep Jump", "Running Slide", "Reach", "Reach High"}) {
    SCOPED_TRACE(name);
    ASSERT_NE(state(name), nullptr);
    EXPECT_NE(state(name)->clip, nullptr);
  }
  EXPECT_EQ(state("Running Slide")->speedParameter, "AnimSpeed");
  EXPECT_EQ(state("Reach")->tag, "Root");
  EXPECT_EQ(state("Reach High")->tag, "Root");
  const platform::AnimationClip& high = *state("Reach High")->clip;
  int roots = 0;
  for (const platform::AnimationClip::Curve& c : high.curves()) {
    if (c.target.property != platform::Property::RootZ && c.target.property != platform::Property::RootY) continue;
    ++roots;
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
  bool climbLayer;
  KeyCode key;
  const std::type_info* move;
  float endZ;  // the feet end beyond this (far side), or on top at this height when `onTop`
  bool onTop;
};
void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

class Runs : public ::testing::TestWithParam<RunCase>, public content::climbing::test::FigureWorld {};

TEST_P(Runs, ARunAtTheObstacleEndsBeyondItOrOnTopWithTheFeetAtTheLandingAndTheHubInControl) {
  const RunCase& c = GetParam();
  world.time().SetFixedDeltaTime(kDt);
  {
    platform::World::ConstructionScope scope(world);
    Box("ground", {0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f});
    SceneObject& parent = world.CreateObject("obstacles");
    SceneObject& o = world.CreateObject("obstacle", &parent.transform());
    o.tag = c.tag;
    if (c.climbLayer) o.layer = content::climbing::kClimbLayer;
    o.transform().SetLocalPosition(c.centre);
    o.transform().SetLocalScale(c.size);
    o.AddComponent<platform::BoxCollider>();
    SpawnCharacter();
  }
  auto* vaulting = character->GetComponent<VaultingController>();
  for (int i = 0; i < 30; ++i) world.Step(kDt);
  script.At(world.time().frameCount() + 1).KeyDown(KeyCode::W);
  // Walk up to the obstacle, then press the key until the move starts.
  int frames = 0;
  while (!hub->isVaulting && frames < 400) {
    if (character->transform().position().z > c.centre.z - c.size.z * 0.5f - 1.0f && frames % 2 == 0) {
      script.At(world.time().frameCount() + 1).KeyDown(c.key);
    } else {
      script.At(world.time().frameCount() + 1).KeyUp(c.key);
    }
    world.Step(kDt);
    ++frames;
  }
  ASSERT_TRUE(hub->isVaulting) << "no move started";
  script.At(world.time().frameCount() + 1).KeyUp(c.key);
  script.At(world.time().frameCount() + 1).KeyUp(KeyCode::W);
  const Climbing::VaultAction& move = *vaulting->CurAction();
  EXPECT_EQ(typeid(move), *c.move);
  const Vec3 target = move.TargetPos();
  Vec3 last = character->transform().position();
  // The ending frame does not carry: allow the progress of the frame before it.
  float lastStep = 0.0f;
  float step = 0.0f;
  for (frames = 0; hub->isVaulting && frames < 400; ++frames) {
    world.Step(kDt);
    lastStep = step;
    step = glm::length(character->transform().position() - last);
    last = character->transform().position();
  }
  ASSERT_FALSE(hub->isVaulting) << "the move never ended";
  EXPECT_FALSE(hub->dummy);
  EXPECT_TRUE(hub->allowMovement);
  const Vec3 feet = character->transform().position();
  EXPECT_LT(glm::length(feet - target), 0.05f + lastStep);
  if (c.onTop) {
    EXPECT_NEAR(feet.y, c.endZ, 0.05f);
  } else {
    EXPECT_GT(feet.z, c.endZ);
  }
  EXPECT_TRUE(log.Texts(platform::LogLevel::Error).empty());
}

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
  platform::LogCapture log;
  platform::World world;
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
      EXPECT_EQ(o->transform().parent()->localScale(), Vec3(1.0f));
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
  world.Step(kDt);
  EXPECT_EQ(brain.ActiveVirtualCamera(), slideCam);
  for (int i = 0; hub->isVaulting && i < 200; ++i) world.Step(kDt);
  EXPECT_FALSE(hub->isVaulting);
  world.Step(kDt);
  EXPECT_NE(brain.ActiveVirtualCamera(), slideCam);
  EXPECT_GT(character->transform().position().z, barAt.z);
  EXPECT_TRUE(log.Texts(platform::LogLevel::Error).empty());
}

}  // namespace
