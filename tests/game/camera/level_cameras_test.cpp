// The level cameras: the three-view glide, the speed-driven vertical axis and the height lock.
#include <gtest/gtest.h>

#include <string>

#include "../support/fixtures.hpp"
#include "game/camera/camera_animation.hpp"
#include "game/camera/camera_speed_control.hpp"
#include "game/camera/custom_lock_camera_y.hpp"
#include "platform/camera_rig/camera_brain.hpp"

namespace {

using platform::LogCapture;
using platform::LogLevel;
using platform::Quat;
using platform::Vec3;
namespace math = platform::math;

struct Views {
  LogCapture log;
  platform::World world;
  CameraAnimation* anim = nullptr;
  platform::Transform* play = nullptr;
  platform::Transform* selection = nullptr;
  platform::Transform* finish = nullptr;

  Views() {
    auto view = [&](const char* name, Vec3 p, float yaw) {
      platform::SceneObject& o = world.CreateObject(name);
      o.transform().SetPositionAndRotation(p, math::FromYaw(yaw));
      return &o.transform();
    };
    play = view("Play", {0, 10, -10}, 0);
    selection = view("Selection", {20, 2, 0}, 90);
    finish = view("Finish", {0, 0, 40}, 180);
    anim = &world.CreateObject("Main Camera").AddComponent<CameraAnimation>();
    anim->_transform = *play;
    anim->ballSelectionPoint = *selection;
    anim->finishPoint = *finish;
  }
  Vec3 at() const { return anim->transform().position(); }
};

struct StepCase {
  const char* name;
  float dt;
  float share;  // of the gap closed in one step
};

class ApproachStep : public ::testing::TestWithParam<StepCase> {};

// lerpSpeed 10: a frame of 0.1 s or longer lands on the view in one step; shorter ones close a
// share of the gap and rotate by the same share.
TEST_P(ApproachStep, ClosesLerpSpeedTimesTheFrameOfTheGapClampedToOne) {
  Views v;
  v.anim->returnBackTo = true;
  v.anim->transform().SetPositionAndRotation({0, 0, 0}, math::kIdentity);
  v.world.Step(GetParam().dt);
  const float s = GetParam().share;
  EXPECT_TRUE(math::Approximately(v.at(), Vec3(0, 10, -10) * s));
  EXPECT_NEAR(math::Angle(v.anim->transform().rotation(), math::kIdentity), 0.0f, 1e-3f);  // the play view's rotation is identity
  v.anim->MoveBallToSelectionScene();
  v.anim->transform().SetPositionAndRotation({0, 0, 0}, math::kIdentity);
  v.world.Step(GetParam().dt);
  EXPECT_TRUE(math::Approximately(v.at(), Vec3(20, 2, 0) * s));
  EXPECT_NEAR(math::Angle(v.anim->transform().rotation(), math::kIdentity), 90.0f * s, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(CameraAnimation, ApproachStep,
                         ::testing::Values(StepCase{"Frame50ms", 0.05f, 0.5f}, StepCase{"Frame100ms", 0.1f, 1.0f},
                                           StepCase{"Frame250ms", 0.25f, 1.0f}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(CameraAnimationTest, TheFinishStepRunsAfterTheViewStepAndTheHubsEventsMoveTheFlags) {
  Views v;
  v.anim->returnBackTo = true;
  v.world.Step(0.1f);  // first frame: subscribes, and lands on the play view
  GameManager::Instance().OnGameFinish.Invoke();
  EXPECT_TRUE(v.anim->moveBallToFinishPoint);
  v.world.Step(0.05f);  // t = 0.5: the play step changes nothing, then half way to the finish
  EXPECT_TRUE(math::Approximately(v.at(), Vec3(0, 5, 15)));

  // Selection during the finish glide: the selection step replaces the play step, the finish
  // step still follows it.
  v.anim->MoveBallToSelectionScene();
  const Vec3 before = v.at();
  v.world.Step(0.05f);
  const Vec3 afterSelection = math::Lerp(before, Vec3(20, 2, 0), 0.5f);
  EXPECT_TRUE(math::Approximately(v.at(), math::Lerp(afterSelection, Vec3(0, 0, 40), 0.5f)));

  GameManager::Instance().RefreshStart.Invoke();  // the next level: back to play, no finish
  EXPECT_FALSE(v.anim->moveBallToFinishPoint);
  EXPECT_FALSE(v.anim->moveToBallSelectionPosition);
  EXPECT_TRUE(v.anim->returnBackTo);
  v.world.Step(0.1f);
  EXPECT_TRUE(math::Approximately(v.at(), Vec3(0, 10, -10)));
  EXPECT_EQ(v.log.Count(LogLevel::Error, ""), 0);
}

// Alone, or during the finish glide with the play step finding its view every frame, a missing
// finish view is reported once; the camera goes nowhere for it.
TEST(CameraAnimationTest, AMissingViewIsReportedOnceAndTheCameraStaysPut) {
  for (const bool playStep : {false, true}) {
    SCOPED_TRACE(playStep ? "with the play step" : "finish step alone");
    Views v;
    v.anim->finishPoint = platform::Ref<platform::Transform>();
    v.anim->returnBackTo = playStep;
    v.anim->moveBallToFinishPoint = true;
    v.anim->transform().SetPosition({1, 2, 3});
    v.world.StepFor(1.0f, 0.02f);
    EXPECT_LT(glm::length(v.at() - (playStep ? Vec3(0, 10, -10) : Vec3(1, 2, 3))), 1e-3f);
    EXPECT_EQ(v.log.Count(LogLevel::Error, "Main Camera (CameraAnimation): finishPoint is not assigned"), 1);
    EXPECT_EQ(v.log.Count(LogLevel::Error, ""), 1);
  }
}

struct SpeedRig {
  platform::World world;
  platform::Rigidbody* ball = nullptr;
  platform::FreeLookCamera* freeLook = nullptr;
  CameraSpeedControl* control = nullptr;

  SpeedRig() {
    platform::SceneObject& b = world.CreateObject("Ball");
    ball = &b.AddComponent<platform::Rigidbody>();
    ball->SetUseGravity(false);
    b.AddComponent<platform::SphereCollider>();
    freeLook = &world.CreateObject("FreeLook").AddComponent<platform::FreeLookCamera>();
    freeLook->Follow = b.transform();
    freeLook->verticalAxis.Value = 1.0f;
    control = &world.CreateObject("Speed").AddComponent<CameraSpeedControl>();
    control->targetRigidbody = *ball;
    control->freeLookCamera = *freeLook;
  }
};

TEST(CameraSpeedControlTest, TheVerticalAxisMovesTowardSpeedTimesMultiplierCappedAtMaxSpeed) {
  struct Case {
    float speed;
    float goal;
  };
  for (const Case c : {Case{0, 0}, Case{30, 3}, Case{100, 5}}) {
    SpeedRig r;
    r.ball->SetVelocity({0, 0, c.speed});
    r.world.Step(0.1f);  // 5 x 0.1: half way from 1
    EXPECT_NEAR(r.freeLook->verticalAxis.Value, 1.0f + (c.goal - 1.0f) * 0.5f, 1e-4f) << "speed " << c.speed;
    r.world.Step(0.2f);  // 5 x 0.2: lands
    EXPECT_NEAR(r.freeLook->verticalAxis.Value, c.goal, 1e-4f) << "speed " << c.speed;
  }
}

TEST(CameraSpeedControlTest, AMissingRigIsReportedOnceAndNothingIsTouched) {
  LogCapture log;
  SpeedRig r;
  r.control->freeLookCamera = platform::Ref<platform::FreeLookCamera>();
  r.world.StepFor(0.2f, 0.02f);
  EXPECT_EQ(log.Count(LogLevel::Error, "Speed (CameraSpeedControl): freeLookCamera is not assigned"), 1);
  EXPECT_EQ(r.freeLook->verticalAxis.Value, 1.0f);
}

TEST(CustomLockCameraYTest, TheShownCameraSitsAtTheLockedHeightForEveryRigPosition) {
  platform::World world;
  platform::SceneObject& cam = world.CreateObject("Main Camera");
  cam.AddComponent<platform::Camera>();
  cam.AddComponent<platform::CameraBrain>();
  platform::SceneObject& target = world.CreateObject("Ball");
  platform::SceneObject& rig = world.CreateObject("FreeLook");
  auto& freeLook = rig.AddComponent<platform::FreeLookCamera>();
  freeLook.Follow = target.transform();
  auto& lock = rig.AddComponent<CustomLockCameraY>();
  ASSERT_EQ(lock.m_YPosition, 10.0f);
  for (const Vec3 p : {Vec3(0, 0, 0), Vec3(5, -3, 2), Vec3(-4, 25, 100)}) {
    for (const float axis : {0.0f, 0.5f, 1.0f}) {
      target.transform().SetPosition(p);
      freeLook.verticalAxis.Value = axis;
      world.Step(0.02f);
      const Vec3 shown = cam.transform().position();
      EXPECT_FLOAT_EQ(shown.y, 10.0f) << "target y " << p.y << ", axis " << axis;
      EXPECT_TRUE(math::Approximately(Vec3(shown.x, 0, shown.z), math::Flatten(p + freeLook.OrbitOffset())));
    }
  }
  // The other stages keep the rig's own result.
  platform::CameraState state;
  state.RawPosition = {1, 2, 3};
  for (auto stage : {platform::PipelineStage::Body, platform::PipelineStage::Aim, platform::PipelineStage::Noise})
    lock.PostPipelineStageCallback(freeLook, stage, state, 0.02f);
  EXPECT_EQ(state.RawPosition, Vec3(1, 2, 3));
}

}  // namespace
