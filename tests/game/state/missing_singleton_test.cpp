/*
 * Checks what happens when code reaches for a singleton that is not there. Inside a world the
 * failing run point is caught and logged, and stepping goes on; the save functions, called
 * directly, pass a NullReference on to their caller.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/ball/ball.hpp"
#include "game/ball/ball_skins.hpp"
#include "game/ball/player_ball.hpp"
#include "game/state/game_manager.hpp"
#include "game/state/gp_database.hpp"
#include "game/state/level_detail.hpp"
#include "game/state/level_spawner.hpp"
#include "game/state/save_data.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

namespace {

using platform::LogCapture;
using platform::LogLevel;

// A run point that reaches a singleton which is not there fails that step with an error naming
// the singleton; the frame and the world go on.
TEST(MissingSingletonTest, EndsOnlyTheStepThatReachedForIt) {
  struct Case {
    const char* what;
    std::function<void(platform::SceneObject&)> add;
    const char* missing;
  };
  const std::vector<Case> cases = {
      {"Ball", [](platform::SceneObject& o) { o.AddComponent<Ball>(); }, "SaveData.Instance is missing"},
      {"BallSkins", [](platform::SceneObject& o) { o.AddComponent<BallSkins>(); }, "SaveData.Instance is missing"},
      {"LevelSpawner", [](platform::SceneObject& o) { o.AddComponent<LevelSpawner>(); },
       "SaveData.Instance is missing"},
      {"LevelDetail", [](platform::SceneObject& o) { o.AddComponent<LevelDetail>(); },
       "GameController.Instance is missing"},
      {"PlayerBall",
       [](platform::SceneObject& o) {
         GameManager::Instance().forceControlRotation = true;
         o.AddComponent<PlayerBall>();
       },
       "BallSpawnController.Instance is missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The record is static and survives from earlier tests, so it has to be cleared before each
    // case or the expected error would not appear.
    SaveData::Instance.reset();
    platform::World world;
    LogCapture log;
    c.add(world.CreateObject(c.what));
    world.Step(0.02f);
    // The second step proves that the failure did not stop the world, as the frame count then
    // reaches 2.
    world.Step(0.02f);
    // At least one rather than exactly one, since a run point called on every frame may fail in
    // both steps.
    EXPECT_GE(log.Count(LogLevel::Error, c.missing), 1);
    EXPECT_EQ(world.time().frameCount(), 2);
  }
}

TEST(MissingSingletonTest, SavingOrLoadingWithoutARecordThrowsInsteadOfCrashing) {
  // No world runs here, so nothing stands between the exception and the caller.
  SaveData::Instance.reset();
  EXPECT_THROW(GPDataBase::SaveProgress(), platform::NullReference);
  EXPECT_THROW(GPDataBase::LoadProgress(), platform::NullReference);
  EXPECT_THROW(SaveData::SaveObjectCreator(), platform::NullReference);
}

}  // namespace
