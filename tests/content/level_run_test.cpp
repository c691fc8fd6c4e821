/*
 * Plays each of the thirty levels without a window, steering the ball only through swipes, and
 * requires the finish between 30 and 90 simulated seconds. The test wires up a small scene of UI,
 * ball and spawner, then steps once so that the level exists. Only then does it give the level's
 * root to PathSteering, which needs it to turn path points into world positions. From there each
 * step lets the steering compare the ball's velocity with the path ahead and pass the difference
 * to the ball's control.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "content/content.hpp"
#include "content/course_pieces.hpp"
#include "content/levels.hpp"
#include "game/ball/ball.hpp"
#include "game/ball/ball_ground_balancing.hpp"
#include "game/ball/ball_spawn_controller.hpp"
#include "game/ball/ball_user_control.hpp"
#include "game/economy/coin.hpp"
#include "game/economy/key_bar.hpp"
#include "game/level/level_triggers.hpp"
#include "game/state/game_controller.hpp"
#include "game/state/game_manager.hpp"
#include "game/state/level_spawner.hpp"
#include "game/state/save_data.hpp"
#include "game/ui/ui_controller.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/ui/graphic.hpp"

namespace {

using platform::SceneObject;
using platform::Vec3;

// Steers the ball along the level's path by swipe directions alone, holding a cruising speed:
// each frame the swipe points from the ball's velocity towards the wanted one.
class PathSteering : public platform::Behaviour {
 public:
  const std::vector<Vec3>* path = nullptr;
  platform::Ref<platform::Transform> level;
  BallUserControl* control = nullptr;
  platform::Rigidbody* body = nullptr;
  // Index of the path point the ball has reached. The search starts from it, so it never moves
  // back, even if the ball does.
  std::size_t cursor = 0;

  void OnFrame() override {
    if (!level) return;  // the level is not spawned yet
    const Vec3 at = transform().position();
    // Indices past the end give the last point, so looking ahead near the finish aims at the
    // finish. The path must not be empty, or size() - 1 wraps round.
    auto point = [&](std::size_t i) { return level->TransformPoint((*path)[std::min(i, path->size() - 1)]); };
    // The nearest point a little ahead of the last one.
    for (std::size_t i = cursor; i < std::min(cursor + 12, path->size()); ++i)
      if (Flat(point(i) - at) < Flat(point(cursor) - at)) cursor = i;
    const Vec3 target = point(cursor + 3);
    Vec3 to = target - at;
    to.y = 0.0f;
    // One minus the cosine between the next three points' direction and that of the five after
    // them: 0 on a straight, 1 at a right angle. The 0.02 limit below is a turn of about 11
    // degrees.
    const float bend = 1.0f - glm::dot(platform::math::Normalize(point(cursor + 3) - point(cursor)),
                                       platform::math::Normalize(point(cursor + 8) - point(cursor + 3)));
    const float cruise = bend > 0.02f ? 6.0f : 9.0f;
    Vec3 v = body->velocity();
    v.y = 0.0f;
    const Vec3 want = platform::math::Normalize(to) * cruise;
    const Vec3 d = want - v;
    // World x and z become swipe x and y. Wanting (0, 9) while rolling at (0, 8) gives a swipe of
    // (0, 1000); an error under 0.3 gives none, so the ball coasts.
    control->GetSwipe(glm::length(d) < 0.3f ? platform::Vec2(0.0f) : platform::Vec2(d.x, d.z) * 1000.0f);
  }

 private:
  // Squared distance seen from above, enough for comparing which point is nearer; height plays no
  // part.
  static float Flat(Vec3 d) { return d.x * d.x + d.z * d.z; }
};

class LevelRunTest : public ::testing::TestWithParam<int> {};

TEST_P(LevelRunTest, SteeringAloneFinishesWithinNinetySeconds) {
  const int index = GetParam();
  content::RegisterAll();
  // A fresh save for each level, so progress from one run cannot reach the next.
  SaveData::Instance = std::make_shared<SaveData>();
  platform::World world;
  SceneObject* ball = nullptr;
  UIController* ui = nullptr;
  PathSteering* steering = nullptr;
  {
    platform::World::ConstructionScope scope(world);
    auto panel = [&](const char* name) { return platform::Ref<SceneObject>(world.CreateObject(name)); };
    SceneObject& root = world.CreateObject("UI");
    ui = &root.AddComponent<UIController>();
    ui->gamePlayPanel = panel("Play");
    ui->revivePanel = panel("Revive");
    ui->skipButton = panel("Skip");
    ui->levelNumberTxt = &world.CreateObject("LevelLabel").AddComponent<platform::Text>();
    auto& pops = world.CreateObject("Pops").AddComponent<CoinAnimation>();
    pops.key = panel("KeyPop");
    root.AddComponent<KeyBar>().chestPanel = panel("ChestRoom");

    ball = &world.CreateObject("Ball");
    ball->tag = "Player";
    SceneObject& skin = world.CreateObject("Skin", &ball->transform());
    auto& body = ball->AddComponent<platform::Rigidbody>();
    ball->AddComponent<platform::SphereCollider>();
    ball->AddComponent<BallSpawnController>().ballSkin = skin.transform();
    ball->AddComponent<Ball>().visualMesh = skin.transform();
    auto& control = ball->AddComponent<BallUserControl>();
    ball->AddComponent<BallGroundBalancing>().GroundMask = content::course::GroundMask();
    steering = &ball->AddComponent<PathSteering>();
    // A pointer, not a copy: the path has to outlive the steering.
    steering->path = &content::LevelPath(index);
    steering->control = &control;
    steering->body = &body;

    world.CreateObject("GameController").AddComponent<GameController>().playerBall = *ball;
    auto& spawner = world.CreateObject("LevelSpawner").AddComponent<LevelSpawner>();
    spawner.levels = content::LevelTemplates();
    spawner.isDebug = true;
    spawner.levelNumberToSpawn = index;
  }
  world.Step(0.02f);
  Finish* finish = world.FindObjectOfType<Finish>();
  ASSERT_NE(finish, nullptr);
  steering->level = finish->transform().root();
  const int lives = ui->currentHealth;
  const int checkpoints = static_cast<int>(world.FindObjectsOfType<CheckPoint>().size());

  float t = 0.0f;
  // Runs on past the 90 second limit, so a slow level still prints its real time and one that
  // never finishes stops at 120.
  for (; t < 120.0f && !finish->complete(); t += 0.02f) world.Step(0.02f);
  // Lives and coins are only printed; losing a life does not fail the test by itself.
  std::printf("level %d: %.1f s, lives %d -> %d (%d checkpoints), coins %d\n", index + 1, static_cast<double>(t), lives,
              ui->currentHealth, checkpoints, GameManager::Instance().coinCollected);
  EXPECT_TRUE(finish->complete());
  EXPECT_LE(t, 90.0f);
  EXPECT_GE(t, 30.0f);
}

INSTANTIATE_TEST_SUITE_P(AllLevels, LevelRunTest, ::testing::Range(0, 30),
                         [](const ::testing::TestParamInfo<int>& p) { return "Level" + std::to_string(p.param + 1); });

}  // namespace
