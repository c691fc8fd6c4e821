/*
 * Runs a small level rig to check how levels are spawned, replaced, finished and saved on
 * quitting. The spawner creates a level, whose LevelDetail starts at the next step and has the
 * ball placed on its start point; spawns after the first also fire RefreshStart, before that
 * placement. Level starts lie 100 units apart in x, so the ball's x tells which level it stands
 * on. Completing a level makes the ball kinematic and glides it to the finish point until
 * SpawnBall ends the glide.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <ostream>
#include <string>

#include "../support/fixtures.hpp"
#include "game/state/gp_database.hpp"
#include "platform/core/log.hpp"
#include "platform/device/files.hpp"
#include "platform/device/temp_data_dir.hpp"

namespace {

using game_testing::LevelRig;
using platform::LogCapture;
using platform::LogLevel;

class LevelRunTest : public ::testing::Test {
 protected:
  platform::World world;
};

TEST_F(LevelRunTest, TheFirstSpawnPlacesTheBallOnTheSavedLevelsStartWithoutRefresh) {
  int refreshes = 0;
  // Subscribed before the rig is built, so a refresh during construction would be counted too.
  GameManager::Instance().RefreshStart.Add([&] { ++refreshes; });
  LevelRig rig(world, 3, /*saved_level=*/2);
  world.Step(0.02f);
  ASSERT_NE(rig.spawner->currentLevelObject(), nullptr);
  EXPECT_EQ(rig.spawner->currentLevelObject()->name, "Level2");
  EXPECT_EQ(refreshes, 0);
  // LevelDetail started in the spawner's own first frame and asked for the ball.
  EXPECT_NEAR(rig.ball->transform().position().x, 200.0f, 1e-3f);
  EXPECT_EQ(rig.controller->skipPoint->gameObject().name, "Skip");
}

// A validly signed record whose index is outside the list: one warning, a level from the list,
// and the pick saved, so the next boot starts from it.
TEST_F(LevelRunTest, ASavedIndexOutsideTheListIsPickedAfreshOnceAndSaved) {
  // With 20 levels the last index is 19, so 20 is the nearest one outside. The smallest int is
  // included because negating it overflows.
  for (const int saved : {9999, -5, 20, std::numeric_limits<int>::min()}) {
    // Each pass gets its own folder, so the pick saved by one cannot be loaded by the next.
    platform::TempDataDir data;
    platform::World run;
    LogCapture log;
    LevelRig rig(run, 20, saved);
    run.Step(0.02f);
    const int picked = SaveData::Instance->lastSelectedLevel;
    EXPECT_TRUE(picked >= 0 && picked < 20) << saved << " -> " << picked;
    ASSERT_NE(rig.spawner->currentLevelObject(), nullptr) << saved;
    EXPECT_EQ(rig.spawner->currentLevelObject()->name, "Level" + std::to_string(picked));
    EXPECT_EQ(log.Count(LogLevel::Warning, "saved level index " + std::to_string(saved) + " is outside"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "no level template"), 0);
    // Parsed from the file into a separate record, which shows that the pick reached the disk and
    // not just the live record.
    SaveData loaded;
    GPDataBase::FromJson(platform::Files::ReadAllText(GPDataBase::GetSavePath()).value_or("{}"), loaded);
    EXPECT_EQ(loaded.lastSelectedLevel, picked) << saved;
    // The record is static and outlives this pass's world, so it is dropped before the next rig is
    // built.
    SaveData::Instance.reset();
  }
}

TEST_F(LevelRunTest, DebugStartUsesItsOwnLevelNumber) {
  LevelRig rig(world, 3, /*saved_level=*/0);
  // Set before the first step, in which the spawner chooses its level. The saved index 0 differs
  // from 1, so the level's name shows which number was used.
  rig.spawner->isDebug = true;
  rig.spawner->levelNumberToSpawn = 1;
  world.Step(0.02f);
  EXPECT_EQ(rig.spawner->currentLevelObject()->name, "Level1");
}

TEST_F(LevelRunTest, EveryLaterSpawnRefreshesOnceAlsoForAnIndexWithNoTemplate) {
  LevelRig rig(world, 3);
  // The first spawn happens in this step, before the listener is added, so `seen` holds just the
  // four later ones.
  world.Step(0.02f);
  std::vector<std::string> seen;
  GameManager::Instance().RefreshStart.Add([&] {
    platform::SceneObject* level = rig.spawner->currentLevelObject();
    seen.push_back(level != nullptr ? level->name : "none");
  });
  LogCapture log;
  // A Ref turns empty once its object is destroyed, which a raw pointer could not show.
  platform::Ref<platform::SceneObject> old_level(rig.spawner->currentLevelObject());
  rig.spawner->SpawnLevel(0);  // a restart of the same index
  rig.spawner->SpawnLevel(1);
  rig.spawner->SpawnLevel(3);   // one past the end
  rig.spawner->SpawnLevel(-1);  // negative
  // No step lies between the spawns and this check, so the refresh fires inside SpawnLevel. For a
  // bad index the listener already finds no current level, not the previous one.
  EXPECT_EQ(seen, (std::vector<std::string>{"Level0", "Level1", "none", "none"}));
  EXPECT_EQ(log.Count(LogLevel::Error, "no level template at index 3"), 1);
  EXPECT_EQ(log.Count(LogLevel::Error, "no level template at index -1"), 1);
  world.Step(0.02f);
  EXPECT_FALSE(old_level);  // the level in play is destroyed at the end of the frame
  EXPECT_EQ(rig.spawner->currentLevelObject(), nullptr);
  EXPECT_EQ(world.FindObjectsOfType<LevelDetail>().size(), 0u);
}

TEST_F(LevelRunTest, RefreshSeesTheNewLevelBeforeItsBallIsPlaced) {
  LevelRig rig(world, 2);
  world.Step(0.02f);
  // Starts at a value no level uses, so a refresh that never came would fail the check too.
  float ball_x_at_refresh = -1;
  GameManager::Instance().RefreshStart.Add([&] { ball_x_at_refresh = rig.ball->transform().position().x; });
  rig.spawner->SpawnLevel(1);
  EXPECT_NEAR(ball_x_at_refresh, 0.0f, 1e-3f);  // still on level 0's start
  // The new level's LevelDetail starts in this step and moves the ball to x = 1 * 100.
  world.Step(0.02f);
  EXPECT_NEAR(rig.ball->transform().position().x, 100.0f, 1e-3f);
}

// The finish glide closes a fixed fraction of the remaining distance each frame.
struct GlideCase {
  float dt;
  float time_scale;
};

std::string Name(const GlideCase& c) {
  // The casts cut off the fraction, since gtest allows no dot in a test name: 1/60 s is 16.67 ms
  // and gives "dt16ms_scale1".
  return "dt" + std::to_string(static_cast<int>(c.dt * 1000)) + "ms_scale" + std::to_string(static_cast<int>(c.time_scale));
}
// gtest finds this by argument-dependent lookup and prints the case's name in failures instead of
// its raw bytes.
void PrintTo(const GlideCase& c, std::ostream* os) { *os << Name(c); }

class FinishGlide : public LevelRunTest, public ::testing::WithParamInterface<GlideCase> {};

TEST_P(FinishGlide, StepsByThreeTimesTheGameDelta) {
  const GlideCase c = GetParam();
  LevelRig rig(world, 1);
  world.Step(0.02f);
  rig.controller->LevelComplete();
  // A kinematic body is not moved by gravity or contacts, so the glide alone accounts for the
  // motion measured below.
  EXPECT_TRUE(rig.body->isKinematic());
  world.time().SetTimeScale(c.time_scale);
  platform::Transform& ball = rig.ball->transform();
  const platform::Vec3 finish = rig.controller->finishPoint->position();
  const platform::Quat finish_rotation = rig.controller->finishPoint->rotation();  // turned 90° from the start
  for (int frame = 0; frame < 3; ++frame) {
    const platform::Vec3 before = ball.position();
    const float angle_before = platform::math::Angle(ball.rotation(), finish_rotation);
    world.Step(c.dt);
    // A dt of 0.1 gives 0.3, leaving 0.7 of the way after one frame and 0.343 after three. A dt of
    // 0.5 gives 1.5, which is clamped to 1 so that the ball lands on the finish instead of passing
    // it. A time scale of 0 gives 0.
    const float t = platform::math::Clamp01(3.0f * c.dt * c.time_scale);
    const platform::Vec3 expected = before + (finish - before) * t;
    EXPECT_NEAR(ball.position().z, expected.z, 1e-3f) << "frame " << frame;
    // The turn about one axis closes the same fraction of the angle that is left.
    EXPECT_NEAR(platform::math::Angle(ball.rotation(), finish_rotation), angle_before * (1.0f - t), 0.05f)
        << "frame " << frame;
  }
  // With time stopped, three frames must leave the ball at its start and the full quarter turn
  // still to go.
  if (c.time_scale == 0.0f) {
    EXPECT_NEAR(ball.position().z, 0.0f, 1e-4f);
    EXPECT_NEAR(platform::math::Angle(ball.rotation(), finish_rotation), 90.0f, 0.05f);
  }
  rig.controller->SpawnBall();  // the next level's start ends the glide
  EXPECT_FALSE(rig.controller->isGlidingToFinish());
}

INSTANTIATE_TEST_SUITE_P(Table, FinishGlide,
                         ::testing::Values(GlideCase{0.02f, 1.0f}, GlideCase{1.0f / 60.0f, 1.0f},
                                           GlideCase{0.1f, 1.0f}, GlideCase{0.5f, 1.0f}, GlideCase{0.02f, 0.0f}),
                         [](const auto& p) { return Name(p.param); });

TEST_F(LevelRunTest, QuittingSavesTheProgressFromTheLevelInPlay) {
  platform::TempDataDir data_dir;
  LevelRig rig(world, 1);
  world.Step(0.02f);
  SaveData::Instance->coins = 77;
  world.Quit();
  const std::optional<std::string> text = platform::Files::ReadAllText(GPDataBase::GetSavePath());
  ASSERT_TRUE(text.has_value());
  EXPECT_NE(text->find("\"coins\": 77"), std::string::npos);
}

TEST_F(LevelRunTest, TheGlideNeverTouchesADestroyedFinishPoint) {
  LevelRig rig(world, 2);
  world.Step(0.02f);
  rig.controller->LevelComplete();
  rig.spawner->SpawnLevel(5);  // no such level: the old one goes and nothing replaces it
  // The old level is destroyed at the end of this frame, so only the step after it runs the glide
  // without a finish point.
  world.Step(0.02f);
  EXPECT_FALSE(rig.controller->finishPoint);
  // Opened this late on purpose: the spawn with index 5 logs an error of its own, which would
  // spoil the count.
  LogCapture log;
  world.Step(0.02f);
  EXPECT_EQ(log.Count(LogLevel::Error, ""), 0);
}

}  // namespace
