#include <gtest/gtest.h>

#include <memory>

#include "../support/fixtures.hpp"

namespace {

// Worlds do not own the process statics: a second world, made and destroyed while a level
// runs, leaves the save record, the hub and its subscribers to the world still in play.
TEST(TwoWorldsTest, DestroyingOneKeepsTheStaticsTheOtherUses) {
  platform::World world;
  game_testing::LevelRig rig(world, 2, 1);
  world.Step(0.02f);
  const std::shared_ptr<SaveData> record = SaveData::Instance;
  GameManager::Instance().coinCollected = 3;
  int refreshes = 0;
  GameManager::Instance().RefreshStart.Add([&] { ++refreshes; });
  {
    platform::World other;
    game_testing::LevelRig other_rig(other, 1);
    other.Step(0.02f);
  }
  EXPECT_EQ(SaveData::Instance, record);
  EXPECT_EQ(GameManager::Instance().coinCollected, 3);
  EXPECT_EQ(GameController::Instance.get(), rig.controller);
  rig.spawner->SpawnLevel(0);
  world.Step(0.02f);
  EXPECT_EQ(refreshes, 1);
  EXPECT_EQ(rig.spawner->currentLevelObject()->name, "Level0");
}

}  // namespace
