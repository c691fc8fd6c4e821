/*
 * Drives respawns on a full level rig in 0.01 s frames and checks, on either side of each
 * deadline, whether the ball is kinematic, where it is and whether its rotation is held. The
 * respawn tests share a clock: Respawn notes the start time, and RunTo runs to a moment counted
 * from there, so successive RunTo calls continue one timeline. Two further tests cover the choice
 * of skin and the cool-down between hits.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "../support/fixtures.hpp"

namespace {

using game_testing::LevelRig;
using platform::Vec3;

class RespawnTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Level 0 spawned and the level-start respawn's own hold already cleared.
    world.StepFor(1.1f, 0.01f);
    checkpoint = &world.CreateObject("CheckPoint");
    checkpoint->transform().SetPosition({0, 1, 10});
    second = &world.CreateObject("Second");
    second->transform().SetPosition({0, 1, 14});
    second->transform().SetRotation(platform::math::Euler(0, 90, 0));
  }
  // Runs until `seconds` after the moment of the call, in 0.01 s frames.
  void RunTo(float seconds) {
    while (world.time().time() - start + 1e-4f < seconds) world.Step(0.01f);
  }
  // Sets the zero point for RunTo, so a second call in the same test starts the count again. RunTo
  // allows 1e-4 s for rounding in the summed frame times, far less than a frame, so it does not
  // run one frame too many.
  void Respawn(bool for_checkpoint) {
    start = world.time().time();
    rig.spawn->RespawnBall(for_checkpoint);
  }
  Vec3 BallPos() const { return rig.ball->transform().position(); }
  bool Held() const { return GameManager::Instance().forceControlRotation; }

  platform::World world;
  // Built from the world, so it must be declared after it.
  LevelRig rig{world, 1};
  platform::SceneObject* checkpoint = nullptr;
  platform::SceneObject* second = nullptr;
  float start = 0;
};

TEST_F(RespawnTest, APlainRespawnFreesTheBallAtOnceAndHoldsItsRotationForASecond) {
  rig.body->SetVelocity({3, 0, 0});
  rig.spawn->lastSpawnPoint = checkpoint->transform();
  Respawn(true);  // no second position: like the level start
  EXPECT_FALSE(rig.body->isKinematic());
  EXPECT_EQ(rig.body->velocity(), Vec3(0));
  EXPECT_NEAR(BallPos().z, 10.0f, 1e-4f);
  EXPECT_TRUE(Held());
  RunTo(0.99f);
  EXPECT_TRUE(Held());
  RunTo(1.0f);
  EXPECT_FALSE(Held());
}

// The timeline is: wait on the checkpoint until 1.0 s, glide from z = 10 to z = 14 until 1.5 s,
// then free the ball and hold its rotation for one more second, until 2.5 s. The check at 1.25 s
// asks only for a place between the two ends, so the shape of the glide stays open.
TEST_F(RespawnTest, ACheckpointWithASecondPositionWaitsGlidesAndThenFrees) {
  rig.spawn->lastSpawnPoint = checkpoint->transform();
  rig.spawn->secondaryPosition = second->transform();
  Respawn(true);
  EXPECT_TRUE(rig.body->isKinematic());
  RunTo(0.99f);
  EXPECT_TRUE(rig.body->isKinematic());
  EXPECT_NEAR(BallPos().z, 10.0f, 1e-3f);  // still on the checkpoint
  RunTo(1.0f);
  // The glide has begun; the rotation jumped to the second position's at once.
  EXPECT_TRUE(platform::math::Approximately(rig.ball->transform().rotation(), second->transform().rotation()));
  EXPECT_TRUE(platform::math::Approximately(rig.skin->transform().rotation(), second->transform().rotation()));
  RunTo(1.25f);
  EXPECT_GT(BallPos().z, 10.5f);
  EXPECT_LT(BallPos().z, 14.0f);
  RunTo(1.49f);
  EXPECT_TRUE(rig.body->isKinematic());
  RunTo(1.5f);
  EXPECT_FALSE(rig.body->isKinematic());
  EXPECT_NEAR(BallPos().z, 14.0f, 1e-2f);
  EXPECT_TRUE(Held());
  RunTo(2.49f);
  EXPECT_TRUE(Held());
  RunTo(2.5f);
  EXPECT_FALSE(Held());
}

TEST_F(RespawnTest, TheSkipClearsTheSecondPositionSoALaterFailDoesNotGlide) {
  rig.spawn->lastSpawnPoint = checkpoint->transform();
  rig.spawn->secondaryPosition = second->transform();
  rig.spawn->lastSpawnPoint = rig.controller->skipPoint;
  Respawn(false);  // the skip
  EXPECT_FALSE(rig.spawn->secondaryPosition);
  Respawn(true);  // a later fail
  EXPECT_FALSE(rig.body->isKinematic());
  RunTo(2.0f);
  EXPECT_NEAR(BallPos().z, rig.controller->skipPoint->position().z, 0.5f);
}

TEST_F(RespawnTest, ALaterRespawnCancelsAPendingOrRunningGlide) {
  // Waiting lasts until 1.0 s and the glide until 1.5 s, so 0.5 falls in the first and 1.2 in the
  // second. The 2 s run after the restart outlasts both, so a glide that was not cancelled would
  // have carried the ball to z = 14.
  for (float later : {0.5f, 1.2f}) {  // pending, then running
    rig.spawn->lastSpawnPoint = checkpoint->transform();
    rig.spawn->secondaryPosition = second->transform();
    Respawn(true);
    RunTo(later);
    rig.spawn->lastSpawnPoint = rig.controller->startPoint;
    rig.spawn->secondaryPosition = second->transform();
    const float restart = world.time().time();
    rig.spawn->RespawnBall(false);  // restart: the second position is cleared
    while (world.time().time() - restart < 2.0f) world.Step(0.01f);
    EXPECT_NEAR(BallPos().z, rig.controller->startPoint->position().z, 0.5f) << "respawn after " << later;
  }
}

// The second position belongs to the level, which may go while a checkpoint respawn uses it.
struct LostSecondCase {
  const char* name;
  float destroyed_at;  // seconds after the respawn; negative = before it
  // Zero means that the respawn itself frees the ball, and the check just before that moment is
  // skipped.
  float freed_at;
  float rest_z;
  friend void PrintTo(const LostSecondCase& c, std::ostream* os) { *os << c.name; }
};

class LostSecondPosition : public RespawnTest, public ::testing::WithParamInterface<LostSecondCase> {};

// Losing the position during the wait cancels the glide, and the ball is freed at z = 10 on time.
// Once the glide runs, it still ends at z = 14 at 1.5 s, so it must not need the object any more.
// In each row the rotation hold ends 1 s after the ball is freed.
TEST_P(LostSecondPosition, FreesTheBallWhereItCanWithoutAnError) {
  const LostSecondCase& c = GetParam();
  platform::LogCapture log;
  rig.spawn->lastSpawnPoint = checkpoint->transform();
  rig.spawn->secondaryPosition = second->transform();
  if (c.destroyed_at < 0.0f) {
    world.Destroy(*second);
    world.Step(0.01f);
  }
  Respawn(true);
  if (c.destroyed_at >= 0.0f) {
    RunTo(c.destroyed_at);
    world.Destroy(*second);
  }
  if (c.freed_at > 0.0f) {
    RunTo(c.freed_at - 0.01f);
    EXPECT_TRUE(rig.body->isKinematic());
    RunTo(c.freed_at);
  }
  EXPECT_FALSE(rig.body->isKinematic());
  EXPECT_EQ(rig.body->velocity(), Vec3(0));
  EXPECT_NEAR(BallPos().z, c.rest_z, 1e-2f);
  RunTo(c.freed_at + 0.99f);
  EXPECT_TRUE(Held());
  RunTo(c.freed_at + 1.0f);
  EXPECT_FALSE(Held());
  EXPECT_EQ(log.Count(platform::LogLevel::Error, ""), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, LostSecondPosition,
                         ::testing::Values(LostSecondCase{"BeforeTheRespawn", -1.0f, 0.0f, 10.0f},
                                           LostSecondCase{"WhileWaiting", 0.5f, 1.0f, 10.0f},
                                           LostSecondCase{"WhileGliding", 1.2f, 1.5f, 14.0f}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(RespawnTest, AnEarlierRespawnsHoldClearStaysScheduled) {
  rig.spawn->lastSpawnPoint = checkpoint->transform();
  Respawn(false);
  RunTo(0.5f);
  // Called on the spawner directly, so `start` still marks the first respawn and RunTo(1.0f) ends
  // 1 s after that one.
  rig.spawn->RespawnBall(false);  // a second respawn 0.5 s later
  RunTo(1.0f);
  EXPECT_FALSE(Held());  // the first MakeUnKinmatics, 0.5 s after the second respawn
}

TEST(BallSkinsTest, ShowsTheSavedSkinAndFollowsTheShop) {
  platform::World world;
  SaveData::Instance = std::make_shared<SaveData>();
  platform::SceneObject& ball = world.CreateObject("Ball");
  BallSkins& skins = ball.AddComponent<BallSkins>();
  for (int i = 0; i < 4; ++i) skins.ballSkins.emplace_back(world.CreateObject("skin", &ball.transform()));
  SaveData::Instance->lastSelectedBall = 3;
  world.Step(0.02f);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(skins.ballSkins[i]->activeSelf(), i == 3);

  SaveData::Instance->lastSelectedBall = 5;  // outside the list: all hidden
  GameManager::Instance().onSkinChange.Invoke();
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(skins.ballSkins[i]->activeSelf());

  skins.SetEnabled(false);  // unsubscribes for good
  skins.SetEnabled(true);
  SaveData::Instance->lastSelectedBall = 1;
  EXPECT_TRUE(GameManager::Instance().onSkinChange.empty());
}

TEST(BallHealthTest, OneHitPerCoolDownAndTheCountStopsAtMinusOne) {
  platform::World world;
  BallHealth& health = world.CreateObject("Ball").AddComponent<BallHealth>();
  health.LifeCount = 1;
  health.GetDamage();
  health.GetDamage();  // inside the cool-down
  EXPECT_EQ(health.LifeCount, 0);
  health.ResetCollision();
  for (int i = 0; i < 99; ++i) world.Step(0.02f);
  health.GetDamage();
  EXPECT_EQ(health.LifeCount, 0);  // 1.98 s: still marked
  world.Step(0.02f);
  // ResetDone lifts the mark at once, so all three hits count: the first takes the count from 0 to
  // -1, and the other two must leave it there.
  for (int i = 0; i < 3; ++i) {
    health.GetDamage();
    health.ResetDone();
  }
  EXPECT_EQ(health.LifeCount, -1);
}

}  // namespace
