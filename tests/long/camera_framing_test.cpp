#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/auto_player.hpp"
#include "app/boot.hpp"
#include "content/content.hpp"
#include "content/levels.hpp"
#include "game/level/course_path.hpp"
#include "game/state/level_spawner.hpp"
#include "game/state/save_data.hpp"
#include "game/ui/ui_controller.hpp"
#include "platform/core/world.hpp"
#include "platform/device/temp_data_dir.hpp"
#include "platform/render/camera.hpp"

namespace {

using platform::Vec3;

constexpr float kAhead = 12.0f;  // metres along the course

std::vector<int> Courses() {
  std::vector<int> courses;
  for (int i = 0; i < static_cast<int>(content::LevelTemplates().size()); ++i)
    if (i != content::kPinBallLevel) courses.push_back(i);
  return courses;
}

// How far inside its screen region a frame keeps the road ahead (upper two thirds) and the ball
// (lower half), in viewport units: negative is outside.
struct Frame {
  double time = 0.0;
  Vec3 ahead{0.0f};
  Vec3 ball{0.0f};
  float margin = 1e9f;
};

float Inside(Vec3 p, float bottom, float top) {
  if (p.z <= 0.0f) return -1.0f;  // behind the camera
  return std::min({p.x, 1.0f - p.x, p.y - bottom, top - p.y});
}

class CameraFramingTest : public ::testing::TestWithParam<int> {};

// From the launch until the level-complete panel, the finish glide included, the course 12 m on
// from the ball is in the upper two thirds of the game camera's view, and the ball in its lower
// half.
TEST_P(CameraFramingTest, TheRoadAheadAndTheBallStayInViewInEveryFrameOfPlay) {
  platform::TempDataDir data;
  platform::World world;
  world.screen() = {540, 960, 240.0f};  // portrait: the narrowest view
  const int level = GetParam();
  const app::BootedRun boot =
      app::Boot(world, {.scene = content::kGameScene, .beforeScene = [level](platform::World&) {
                          SaveData::Instance->lastSelectedLevel = level;
                        }});
  ASSERT_TRUE(boot.ok()) << boot.error;
  app::AutoPlayer player(*boot.scripted);
  platform::SceneObject* play = world.Find("PlayButton");
  platform::SceneObject* complete = UIController::Instance->completePanel.get();
  ASSERT_NE(play, nullptr);
  ASSERT_NE(complete, nullptr);

  const float dt = world.time().fixedDeltaTime();
  Frame worst;
  int frames = 0;
  bool launched = false;
  while (!complete->activeInHierarchy() && world.time().timeAsDouble() < 150.0) {
    player.BeforeFrame(world);
    world.Step(dt);
    launched = launched || !play->activeInHierarchy();
    if (!launched || complete->activeInHierarchy()) continue;
    platform::SceneObject* root = LevelSpawner::Instance->currentLevelObject();
    platform::SceneObject* ball = world.FindWithTag("Player");
    platform::Camera* camera = platform::Camera::main(world);
    ASSERT_TRUE(root != nullptr && ball != nullptr && camera != nullptr);
    const std::vector<Vec3> path = root->GetComponent<CoursePath>()->WorldPoints();
    const Vec3 at = ball->transform().position();
    const Vec3 road = course::LookAhead(path, course::NearestAnywhere(path, at), kAhead);
    Frame f{world.time().timeAsDouble(), camera->WorldToViewportPoint(road), camera->WorldToViewportPoint(at), 0.0f};
    f.margin = std::min(Inside(f.ahead, 1.0f / 3.0f, 1.0f), Inside(f.ball, 0.0f, 0.5f));
    if (f.margin < worst.margin) worst = f;
    ++frames;
  }
  ASSERT_TRUE(complete->activeInHierarchy()) << "no level-complete panel";
  std::ostringstream report;
  report << "level " << level + 1 << ": " << frames << " frames, worst at " << worst.time << " s: road ahead ("
         << worst.ahead.x << ", " << worst.ahead.y << "), ball (" << worst.ball.x << ", " << worst.ball.y
         << "), margin " << worst.margin;
  std::cout << report.str() << "\n";
  EXPECT_GE(worst.margin, 0.0f) << report.str();
}

INSTANTIATE_TEST_SUITE_P(Courses, CameraFramingTest, ::testing::ValuesIn(Courses()),
                         [](const ::testing::TestParamInfo<int>& course) {
                           return "Level" + std::string(course.param < 9 ? "0" : "") + std::to_string(course.param + 1);
                         });

}  // namespace
