// The game scene's camera rig on a rolling ball: it keeps the ball in view without jitter and
// glides to the ball-selection and finish views.
#include <gtest/gtest.h>

#include <vector>

#include "content/content.hpp"
#include "game/camera/camera_animation.hpp"
#include "game/state/game_manager.hpp"
#include "platform/core/camera.hpp"
#include "platform/core/log.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"

namespace {

namespace math = platform::math;
using platform::Vec3;

struct RollingBall {
  platform::LogCapture log;
  platform::World world;
  platform::SceneObject& ball = world.CreateObject("Ball");
  platform::Rigidbody& body = ball.AddComponent<platform::Rigidbody>();

  explicit RollingBall(Vec3 velocity) {
    ball.tag = "Player";
    ball.AddComponent<platform::SphereCollider>();
    body.SetUseGravity(false);
    body.SetVelocity(velocity);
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

TEST(GameCameraTest, KeepsARollingBallInViewWithoutJitter) {
  RollingBall r({0, 0, 8});
  platform::SceneObject& camera = content::BuildGameCamera(r.world, &r.ball);
  auto* cam = camera.GetComponent<platform::Camera>();
  std::vector<Vec3> path;
  for (int frame = 0; frame < 200; ++frame) {
    r.world.Step(0.02f);
    path.push_back(camera.transform().position());
    if (frame < 50) continue;  // settling in
    const Vec3 seen = cam->WorldToViewportPoint(r.ball.transform().position());
    ASSERT_GT(seen.z, 0.0f) << "frame " << frame;
    ASSERT_NEAR(seen.x, 0.5f, 0.2f) << "frame " << frame;
    ASSERT_NEAR(seen.y, 0.5f, 0.3f) << "frame " << frame;
  }
  EXPECT_LT(WorstJerk({path.begin() + 50, path.end()}), 0.01f);
  EXPECT_TRUE(r.log.Texts(platform::LogLevel::Error).empty());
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
