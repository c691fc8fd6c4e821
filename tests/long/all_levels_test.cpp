#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/auto_player.hpp"
#include "app/boot.hpp"
#include "content/content.hpp"
#include "content/levels.hpp"
#include "game/ball/ball_spawn_controller.hpp"
#include "game/state/save_data.hpp"
#include "game/ui/ui_controller.hpp"
#include "platform/device/temp_data_dir.hpp"
#include "platform/input/input.hpp"
#include "platform/input/scripted_input.hpp"

namespace {

constexpr double kLimit = 120.0;  // seconds of game time from the launch to the finish

std::vector<int> Courses() {
  std::vector<int> courses;
  for (int i = 0; i < static_cast<int>(content::LevelTemplates().size()); ++i)
    if (i != content::kPinBallLevel) courses.push_back(i);
  return courses;
}

// The game's boot, straight into the game scene at `level`.
app::BootedRun BootAtLevel(platform::World& world, int level) {
  app::BootedRun boot = app::Boot(world, {.scene = content::kGameScene, .beforeScene = [level](platform::World&) {
                                            SaveData::Instance->lastSelectedLevel = level;
                                          }});
  if (!boot.ok()) throw std::runtime_error(boot.error);
  return boot;
}

class AllLevelsTest : public ::testing::TestWithParam<int> {};

// The automatic player, dropped into the game scene at one level, steers it to its finish.
TEST_P(AllLevelsTest, TheAutomaticPlayerFinishesTheLevelInTime) {
  platform::TempDataDir data;
  platform::World world;
  const app::BootedRun boot = BootAtLevel(world, GetParam());
  app::AutoPlayer player(*boot.scripted);

  const float dt = world.time().fixedDeltaTime();
  double launched = -1.0;
  while (player.levelsFinished() == 0 && world.time().timeAsDouble() < kLimit + 20.0) {
    player.BeforeFrame(world);
    world.Step(dt);
    if (launched < 0.0 && world.Find("PlayButton") == nullptr) launched = world.time().timeAsDouble();
  }
  ASSERT_EQ(player.levelsFinished(), 1) << "not finished " << world.time().timeAsDouble() - launched
                                        << " s after the launch";
  // The panel opens 2 s after the finish.
  EXPECT_LE(world.time().timeAsDouble() - 2.0 - launched, kLimit);
  // The index moves on; past the last level a random one comes next.
  const int next = SaveData::Instance->lastSelectedLevel;
  if (GetParam() + 1 < 30)
    EXPECT_EQ(next, GetParam() + 1);
  else
    EXPECT_TRUE(next >= 0 && next < 30) << next;
}

INSTANTIATE_TEST_SUITE_P(Courses, AllLevelsTest, ::testing::ValuesIn(Courses()),
                         [](const ::testing::TestParamInfo<int>& course) {
                           return "Level" + std::string(course.param < 9 ? "0" : "") + std::to_string(course.param + 1);
                         });

// Steered off the side on purpose on a course without rails, the ball drops into the fail zone:
// one life goes and the ball is back on its respawn point.
TEST(SteerOffTest, TheAutomaticPlayerLosesOneLifeInTheFailZoneAndTheBallIsRespawned) {
  platform::TempDataDir data;
  platform::World world;
  const app::BootedRun boot = BootAtLevel(world, 10);  // the first course without rails
  app::AutoPlayer player(*boot.scripted);
  player.steerOff = true;

  const float dt = world.time().fixedDeltaTime();
  // A checkpoint passed on the way gives a life: compare with the frame before.
  int lives = -1;
  while (world.time().timeAsDouble() < 60.0) {
    lives = UIController::Instance->currentHealth;
    player.BeforeFrame(world);
    world.Step(dt);
    if (UIController::Instance->currentHealth != lives) break;
  }
  ASSERT_EQ(UIController::Instance->currentHealth, lives - 1)
      << "no life lost after " << world.time().timeAsDouble() << " s";
  world.StepFor(0.1f);
  const platform::Vec3 ball = world.FindWithTag("Player")->transform().position();
  EXPECT_LT(platform::math::Distance(ball, BallSpawnController::Instance->lastSpawnPoint->position()), 1.0f);
  EXPECT_EQ(player.levelsFinished(), 0);
}

}  // namespace
