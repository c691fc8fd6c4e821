// The climbing camera rig in the climbing yard: its parts, the slide switch through the blend,
// the look input orbiting the free-look camera (and nothing else), the cursor lock, and a
// smooth follow around the character as it walks.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/auto_player.hpp"
#include "climbing/camera_controller.hpp"
#include "climbing/input_character_controller.hpp"
#include "climbing/switch_cameras.hpp"
#include "content/climbing/climbing.hpp"
#include "content/content.hpp"
#include "platform/camera_rig/camera_brain.hpp"
#include "platform/camera_rig/input_axis_provider.hpp"
#include "platform/render/camera.hpp"
#include "platform/core/log.hpp"
#include "platform/input/input.hpp"
#include "platform/input/scripted_input.hpp"
#include "platform/physics/physics.hpp"

namespace {

namespace math = platform::math;
using content::climbing::kFreeLookCamera;
using content::climbing::kMainCamera;
using content::climbing::kSlideCamera;
using platform::SceneObject;
using platform::Vec2;
using platform::Vec3;

struct Yard : ::testing::Test {
  platform::LogCapture log;
  platform::World world;
  platform::ScriptedInput& script =
      platform::Input::Of(world).SetBackend(std::make_unique<platform::ScriptedInput>());
  SceneObject* main = nullptr;
  SceneObject* freeLook = nullptr;
  SceneObject* slide = nullptr;
  SceneObject* character = nullptr;

  Yard() {
    content::RegisterAll();
    world.LoadScene(content::climbing::kScene);
    main = world.Find(kMainCamera);
    freeLook = world.Find(kFreeLookCamera);
    slide = world.Find(kSlideCamera);
    character = world.Find("Climbing Character");
  }
  void SetUp() override {
    ASSERT_NE(main, nullptr);
    ASSERT_NE(freeLook, nullptr);
    ASSERT_NE(slide, nullptr);
    ASSERT_NE(character, nullptr);
  }
  Climbing::SwitchCameras& switcher() { return *main->GetComponent<Climbing::SwitchCameras>(); }
  platform::FreeLookCamera& orbit() { return *freeLook->GetComponent<platform::FreeLookCamera>(); }
  void StepUntilLanded() { world.StepFor(0.2f, 0.02f); }
};

// What later parts find: the switch on the main camera's object, the offset tween beside the
// camera-offset extension on the free-look camera, the free-look camera live from the start.
TEST_F(Yard, TheRigHasItsPartsWhereTheCharacterLooksForThem) {
  world.Step(0.02f);
  EXPECT_EQ(main->tag, "MainCamera");
  EXPECT_EQ(platform::Camera::main(world), main->GetComponent<platform::Camera>());
  EXPECT_NE(freeLook->GetComponent<platform::CameraOffset>(), nullptr);
  auto* controller = freeLook->GetComponent<Climbing::CameraController>();
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller->maxTime, 2.0f);
  EXPECT_GT(controller->_offset.y, controller->_default.y);  // a hanging character: from above
  EXPECT_LT(controller->_offset.z, controller->_default.z);  // and further back
  EXPECT_EQ(main->GetComponent<platform::CameraBrain>()->ActiveVirtualCamera(), &orbit());
  EXPECT_TRUE(log.Texts(platform::LogLevel::Error).empty());
}

TEST_F(Yard, AfterSlideCamTheRealCameraReachesTheSlideCamerasPoseOverTheBlend) {
  StepUntilLanded();
  world.StepFor(0.5f, 0.02f);
  auto& brain = *main->GetComponent<platform::CameraBrain>();
  auto& slideCamera = *slide->GetComponent<platform::VirtualCamera>();
  const Vec3 before = main->transform().position();
  switcher().SlideCam();
  world.Step(0.02f);
  EXPECT_EQ(brain.ActiveVirtualCamera(), &slideCamera);
  world.StepFor(brain.blendTime / 2, 0.02f);
  EXPECT_TRUE(brain.IsBlending());
  const Vec3 target = slideCamera.ComputeState(0.0f).RawPosition;
  EXPECT_GT(math::Distance(main->transform().position(), before), 0.1f);
  EXPECT_GT(math::Distance(main->transform().position(), target), 0.1f);
  world.StepFor(brain.blendTime / 2 + 0.02f, 0.02f);
  EXPECT_FALSE(brain.IsBlending());
  const platform::CameraState slidePose = slideCamera.ComputeState(0.0f);
  EXPECT_TRUE(math::Approximately(main->transform().position(), slidePose.RawPosition));
  EXPECT_GT(math::Dot(math::Forward(main->transform().rotation()), math::Forward(slidePose.RawOrientation)), 0.9999f);
  // Low behind the walking character, looking at it.
  const Vec3 behind = character->transform().position() - math::Forward(character->transform().rotation()) * 2.4f;
  EXPECT_LT(math::Distance(math::Flatten(slidePose.RawPosition), math::Flatten(behind)), 1e-3f);
  EXPECT_LT(slidePose.RawPosition.y, 1.0f);
}

TEST_F(Yard, TheMouseAndTheRightStickOrbitTheFreeLookCameraAndLeaveTheCharactersInputAlone) {
  StepUntilLanded();
  auto& input = *character->GetComponent<Climbing::InputCharacterController>();
  const float heading = orbit().horizontalAxis.Value;
  const float height = orbit().verticalAxis.Value;
  script.At(world.time().frameCount() + 1).MouseMotion({50, 0});
  world.Step(0.02f);
  const float gain = freeLook->GetComponent<platform::InputAxisProvider>()->deltaGain.x;
  EXPECT_GT(gain, 0.0f);
  EXPECT_NEAR(orbit().horizontalAxis.Value, heading + 50 * gain, 1e-4f);
  script.At(world.time().frameCount() + 1).RightStick({0.0f, 0.5f});
  world.StepFor(1.0f, 0.02f);
  EXPECT_LT(orbit().verticalAxis.Value, height - 0.3f);  // pushing up looks up: the camera sinks
  EXPECT_EQ(input.movement, Vec2(0.0f));
  EXPECT_FALSE(input.run);
  EXPECT_FALSE(input.jump);
  EXPECT_FALSE(input.drop);
}

TEST_F(Yard, TheCursorIsLockedAndHiddenWhileTheRigHasFocus) {
  world.Step(0.02f);
  EXPECT_EQ(script.lockState, platform::CursorLockMode::Locked);
  EXPECT_FALSE(script.cursorVisible);
  world.SetFocus(false);
  EXPECT_EQ(script.lockState, platform::CursorLockMode::None);
  EXPECT_TRUE(script.cursorVisible);
  world.SetFocus(true);
  EXPECT_EQ(script.lockState, platform::CursorLockMode::Locked);
}

// The automatic player's look-around (the mouse and the stick in turn) while the character
// walks: the camera keeps the character's chest at the centre of the picture every
// frame, and never steps back and forth.
TEST_F(Yard, TheOrbitFollowsTheCharacterSmoothlyWhileTheLookInputTurnsIt) {
  app::AutoPlayer player(script);
  auto* camera = main->GetComponent<platform::Camera>();
  const platform::Transform* chest = character->transform().Find("Look At");
  ASSERT_NE(chest, nullptr);
  std::vector<Vec3> path;
  const float startHeading = orbit().horizontalAxis.Value;
  for (int frame = 0; frame < 500; ++frame) {
    player.BeforeFrame(world);
    world.Step(0.02f);
    path.push_back(math::Flatten(main->transform().position()));
    const Vec3 seen = camera->WorldToViewportPoint(chest->position());
    ASSERT_GT(seen.z, 0.0f) << "frame " << frame;
    ASSERT_NEAR(seen.x, 0.5f, 1e-3f) << "frame " << frame;
    ASSERT_NEAR(seen.y, 0.5f, 1e-3f) << "frame " << frame;
  }
  EXPECT_NE(orbit().horizontalAxis.Value, startHeading);
  // Input starts and stops change the camera's step at once; jitter would send it back and forth
  // (over the ground: the character's hop up a kerb moves it up and down once).
  int backAndForth = 0;
  for (std::size_t i = 3; i < path.size(); ++i) {
    const Vec3 a = path[i - 2] - path[i - 3], b = path[i - 1] - path[i - 2], c = path[i] - path[i - 1];
    if (math::Dot(a, b) < 0.0f && math::Dot(b, c) < 0.0f) ++backAndForth;
  }
  EXPECT_EQ(backAndForth, 0);
  EXPECT_TRUE(log.Texts(platform::LogLevel::Error).empty());
}

// A wall put up behind the character, across the way to the camera: from the next
// frame on the camera stands in front of it with the character's chest in plain view, and once
// the wall is gone it goes back out to its ring.
TEST_F(Yard, AWallBehindTheCharacterPullsTheCameraInFrontOfIt) {
  StepUntilLanded();
  world.StepFor(0.5f, 0.02f);
  const platform::Transform* chest = character->transform().Find(content::climbing::kLookAt);
  ASSERT_NE(chest, nullptr);
  const Vec3 from = chest->position();
  const Vec3 way = main->transform().position() - from;
  const float ring = glm::length(way);
  ASSERT_FALSE(platform::Physics::Linecast(world, from, main->transform().position()));
  SceneObject& wall = world.CreateObject("Wall");
  wall.transform().SetPositionAndRotation(from + way * 0.5f, math::LookRotation(math::Flatten(way)));
  wall.AddComponent<platform::BoxCollider>().SetSize({4.0f, 4.0f, 0.2f});
  world.Step(0.02f);
  EXPECT_LT(math::Distance(main->transform().position(), chest->position()), ring * 0.5f);
  for (int frame = 0; frame < 25; ++frame) {
    world.Step(0.02f);
    ASSERT_FALSE(platform::Physics::Linecast(world, chest->position(), main->transform().position()))
        << "frame " << frame;
  }
  world.DestroyImmediate(wall);
  world.StepFor(3.0f, 0.02f);
  EXPECT_NEAR(math::Distance(main->transform().position(), chest->position()), ring, 0.05f);
  EXPECT_TRUE(log.Texts(platform::LogLevel::Error).empty());
}

}  // namespace
