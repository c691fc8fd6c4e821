/*
 * Checks that a LaunchControl object goes inactive on OnGameStart and active again on
 * RefreshStart, for two rounds, since it must still hear the event that shows it while it is
 * hidden.
 */
#include <gtest/gtest.h>

#include "game/state/game_manager.hpp"
#include "game/state/launch_control.hpp"
#include "platform/core/world.hpp"

namespace {

TEST(LaunchControlTest, HidesOnceTheBallIsLaunchedAndShowsAtEachNewLevel) {
  platform::World world;
  platform::SceneObject& button = world.CreateObject("PlayButton");
  button.AddComponent<LaunchControl>();
  world.Step(0.02f);  // subscribed at its first frame
  GameManager& hub = GameManager::Instance();
  for (int level = 0; level < 2; ++level) {
    hub.OnGameStart.Invoke();
    EXPECT_FALSE(button.activeSelf()) << level;
    hub.RefreshStart.Invoke();
    EXPECT_TRUE(button.activeSelf()) << level;
  }
}

}  // namespace
