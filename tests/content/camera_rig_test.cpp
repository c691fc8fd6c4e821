// The game scene's camera rig on a rolling ball: it keeps the ball in view without jitter and
// glides to the ball-selection and finish views.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/content.hpp"
#include "game/ball/ball.hpp"
#include "game/ball/player_ball.hpp"
#include "game/camera/camera_animation.hpp"
#include "game/state/game_manager.hpp"
#include "game/state/save_data.hpp"
#include "platform/render/camera.hpp"
#include "platform/core/log.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"

namespace {

namespace math = platform::math;
using platform::Vec3;

// The game's ball, rolling: its body spins as a ball of radius 0.5 rolling at `velocity` does,
// and its facing child turns only toward where it rolls.
struct RollingBall {
  platform::LogCapture log;
  platform::World world;
  platform::SceneObject& ball = world.CreateObject("Ball");
  platform::Rigidbody& body = ball.AddComponent<platform::Rigidbody>();

  explicit RollingBall(Vec3 velocity) {
    SaveData::Instance = std::make_shared<SaveData>();
    ball.tag = "Player";
    ball.AddComponent<platform::SphereCollider>().SetRadius(0.5f);
    platform::SceneObject& facing = world.CreateObject("Facing", &ball.transform());
    ball.AddComponent<Ball>().visualMesh = facing.transform();
    auto& player = ball.AddComponent<PlayerBall>();
    player.rigidBody = body;
    player.direction = 1;
    body.SetUseGravity(false);
    body.angularDrag = 0.0f;
    body.maxAngularVelocity = 100.0f;
    body.SetVelocity(velocity);
    body.SetAngularVelocity(glm::cross(Vec3(0, 0.5f, 0), velocity) / 0.25f);  // no slip at the ground
  }
};

// Second differences of the camera path: a steady follow changes its step smoothly, a jittery
// one jumps back and forth.
float WorstJerk(const std::vector<Vec3>& path) {
  float worst = 0.0f;
  for (std::size_t i = 2; i < path.size(); ++i)
    worst = std::max(worst, math::Magnitude(path[i] - 2.0f * path[i - 1] + path[i - 2]));
  return worst;
}

class GameCameraRig : public ::testing::TestWithParam<std::string_view> {};

// Camera positions and the ball's place on screen read frame by frame while the ball rolls
// straight on, one physics step a frame.
TEST_P(GameCameraRig, KeepsARollingBallInViewWithoutJitter) {
  RollingBall r({0, 0, 8});
  platform::SceneObject& camera = content::BuildGameCamera(r.world, &r.ball, GetParam());
  auto* cam = camera.GetComponent<platform::Camera>();
  std::vector<Vec3> path, onScreen;
  for (int frame = 0; frame < 200; ++frame) {
    r.world.Step(0.02f);
    path.push_back(camera.transform().position());
    const Vec3 seen = cam->WorldToViewportPoint(r.ball.transform().position());
    onScreen.emplace_back(seen.x, seen.y, 0.0f);
    if (frame < 50) continue;  // settling in
    ASSERT_GT(seen.z, 0.0f) << "frame " << frame;
    ASSERT_NEAR(seen.x, 0.5f, 0.2f) << "frame " << frame;
    ASSERT_NEAR(seen.y, 0.5f, 0.3f) << "frame " << frame;
  }
  EXPECT_NEAR(glm::length(r.body.angularVelocity()), 16.0f, 0.1f) << "the ball rolls, spinning";
  EXPECT_LT(WorstJerk({path.begin() + 50, path.end()}), 0.01f);
  EXPECT_LT(WorstJerk({onScreen.begin() + 50, onScreen.end()}), 1e-3f);
  EXPECT_TRUE(r.log.Texts(platform::LogLevel::Error).empty());
}

INSTANTIATE_TEST_SUITE_P(Rigs, GameCameraRig, ::testing::ValuesIn(content::kCameraRigs), [](const auto& p) {
  std::string name;
  for (char c : p.param)
    if (c != '-') name += c;
  return name;
});

TEST(GameCameraTest, TheSceneRigIsOneOfTheNamedOnes) {
  EXPECT_EQ(content::GameCameraRig(), "views");
  EXPECT_TRUE(content::SetGameCameraRig("chase"));
  EXPECT_FALSE(content::SetGameCameraRig("dolly"));
  EXPECT_EQ(content::GameCameraRig(), "chase");
  platform::LogCapture log;
  platform::World world;
  platform::SceneObject& camera = content::BuildGameCamera(world, nullptr, "dolly");
  EXPECT_NE(camera.GetComponent<CameraAnimation>(), nullptr);  // the default
  EXPECT_EQ(log.Count(platform::LogLevel::Error, "BuildGameCamera: no camera rig named \"dolly\""), 1);
}

TEST(GameCameraTest, GlidesToTheBallSelectionViewAndToTheFinishWhenTheLevelIsDone) {
  RollingBall r({0, 0, 0});
  platform::SceneObject& camera = content::BuildGameCamera(r.world, &r.ball);
  auto& anim = *camera.GetComponent<CameraAnimation>();
  r.world.Step(0.02f);
  anim.MoveBallToSelectionScene();
  r.world.StepFor(2.0f, 0.02f);
  EXPECT_LT(math::Distance(camera.transform().position(), anim.ballSelectionPoint->position()), 1e-3f);
  anim.MoveToPlayPoint();
  GameManager::Instance().OnGameFinish.Invoke();
  r.world.StepFor(2.0f, 0.02f);
  // Both steps run: the camera rests between the play and the finish views.
  const Vec3 at = camera.transform().position();
  EXPECT_LT(math::Distance(at, anim.finishPoint->position()), math::Distance(at, anim._transform->position()));
  GameManager::Instance().RefreshStart.Invoke();
  r.world.StepFor(2.0f, 0.02f);
  EXPECT_LT(math::Distance(camera.transform().position(), anim._transform->position()), 1e-3f);
}

}  // namespace
