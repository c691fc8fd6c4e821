#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/auto_player.hpp"
#include "content/content.hpp"
#include "content/levels.hpp"
#include "game/state/save_data.hpp"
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

class AllLevelsTest : public ::testing::TestWithParam<int> {};

// The automatic player, dropped into the game scene at one level, steers it to its finish.
TEST_P(AllLevelsTest, TheAutomaticPlayerFinishesTheLevelInTime) {
  platform::TempDataDir data;
  content::RegisterAll();
  platform::World world;
  app::AutoPlayer player(platform::Input::Of(world).SetBackend(std::make_unique<platform::ScriptedInput>()));
  world.RunLoadHooks();
  SaveData::Instance->lastSelectedLevel = GetParam();
  world.LoadScene(content::kGameScene);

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

}  // namespace
