#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/ball/ball.hpp"
#include "game/ball/ball_health.hpp"
#include "game/ball/ball_skins.hpp"
#include "game/ball/ball_spawn_controller.hpp"
#include "game/ball/ball_user_control.hpp"
#include "game/ball/basic_swipe.hpp"
#include "game/ball/player_ball.hpp"
#include "game/state/game_controller.hpp"
#include "game/state/game_manager.hpp"
#include "game/state/level_detail.hpp"
#include "game/state/level_spawner.hpp"
#include "game/state/save_data.hpp"
#include "platform/render/camera.hpp"
#include "platform/core/log.hpp"
#include "platform/core/statics.hpp"
#include "platform/core/world.hpp"
#include "platform/device/device.hpp"
#include "platform/input/input.hpp"
#include "platform/input/scripted_input.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"

namespace game_testing {

// A tiny level template: the three points, start at x = `offset`.
inline std::shared_ptr<platform::Template> MakeLevel(const std::string& name, float offset) {
  return std::make_shared<platform::Template>(name, [offset](platform::SceneObject& root) {
    platform::World& w = root.world();
    auto point = [&](const char* n, platform::Vec3 p, float yaw) {
      platform::SceneObject& o = w.CreateObject(n, &root.transform());
      o.transform().SetLocalPosition(p);
      o.transform().SetLocalRotation(platform::math::Euler(0, yaw, 0));
      return platform::Ref<platform::Transform>(o.transform());
    };
    LevelDetail& detail = root.AddComponent<LevelDetail>();
    detail.SpawnPoint = point("Start", {offset, 1, 0}, 0);
    detail.FinishPoint = point("Finish", {offset, 1, 50}, 90);
    detail.skipPosition = point("Skip", {offset, 1, 25}, 0);
  });
}

// The game scene's spine: a ball, the controller and a spawner with `level_count` levels.
struct LevelRig {
  platform::World& world;
  platform::SceneObject* ball = nullptr;
  platform::SceneObject* skin = nullptr;
  BallSpawnController* spawn = nullptr;
  platform::Rigidbody* body = nullptr;
  GameController* controller = nullptr;
  LevelSpawner* spawner = nullptr;

  LevelRig(platform::World& w, int level_count, int saved_level = 0) : world(w) {
    if (!SaveData::Instance) SaveData::Instance = std::make_shared<SaveData>();
    SaveData::Instance->lastSelectedLevel = saved_level;
    platform::World::ConstructionScope scope(world);
    ball = &world.CreateObject("Ball");
    ball->tag = "Player";
    skin = &world.CreateObject("Skin", &ball->transform());
    body = &ball->AddComponent<platform::Rigidbody>();
    ball->AddComponent<platform::SphereCollider>();
    spawn = &ball->AddComponent<BallSpawnController>();
    spawn->ballSkin = skin->transform();

    platform::SceneObject& gc = world.CreateObject("GameController");
    controller = &gc.AddComponent<GameController>();
    controller->playerBall = *ball;

    platform::SceneObject& ls = world.CreateObject("LevelSpawner");
    spawner = &ls.AddComponent<LevelSpawner>();
    for (int i = 0; i < level_count; ++i)
      spawner->levels.push_back(MakeLevel("Level" + std::to_string(i), 100.0f * static_cast<float>(i)));
  }
};

// A steerable ball floating free (no gravity unless asked): Ball, BallUserControl and PlayerBall
// on a rigid body, a BasicSwipe fed by scripted touches, and a main camera pitched 30° down at
// `camera_yaw` (none when empty). Built in the game scene's order (camera, ball, then swipe), so
// the control's frame step comes before the swipe's report, a frame later than the other way
// round. `log` records from the rig's construction on.
struct SwipeBallRig {
  platform::LogCapture log;
  platform::World& world;
  platform::ScriptedInput& input;
  BasicSwipe* swipe = nullptr;
  platform::SceneObject* camera = nullptr;
  platform::SceneObject* ball = nullptr;
  platform::SceneObject* mesh = nullptr;  // the ball's visualMesh
  platform::Rigidbody* body = nullptr;
  Ball* mover = nullptr;
  BallUserControl* control = nullptr;
  PlayerBall* player = nullptr;

  explicit SwipeBallRig(platform::World& w, std::optional<float> camera_yaw = 0.0f, bool gravity = false)
      : world(w), input(platform::Input::Of(w).SetBackend(std::make_unique<platform::ScriptedInput>())) {
    if (!SaveData::Instance) SaveData::Instance = std::make_shared<SaveData>();
    if (camera_yaw) {
      camera = &world.CreateObject("Main Camera");
      camera->tag = "MainCamera";
      camera->AddComponent<platform::Camera>();
      camera->transform().SetRotation(platform::math::Euler(30.0f, *camera_yaw, 0.0f));
    }
    platform::World::ConstructionScope scope(world);
    ball = &world.CreateObject("Ball");
    ball->tag = "Player";
    mesh = &world.CreateObject("Mesh", &ball->transform());
    body = &ball->AddComponent<platform::Rigidbody>();
    body->SetUseGravity(gravity);
    ball->AddComponent<platform::SphereCollider>();
    mover = &ball->AddComponent<Ball>();
    mover->visualMesh = mesh->transform();
    control = &ball->AddComponent<BallUserControl>();
    player = &ball->AddComponent<PlayerBall>();
    // Made after the ball, as in the game scene: the control steps before the swipe in a frame.
    swipe = &world.CreateObject("Swipe").AddComponent<BasicSwipe>();
  }

  // Finger down at `frame`, moved by `offset` the frame after, then held still.
  void HoldSwipe(std::int64_t frame, platform::Vec2 offset) {
    const platform::Vec2 down{500.0f, 500.0f};
    input.At(frame).TouchBegin(0, down).Then().TouchMove(0, down + offset);
  }
};

}  // namespace game_testing
