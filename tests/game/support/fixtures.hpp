#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/ball/ball_health.hpp"
#include "game/ball/ball_skins.hpp"
#include "game/ball/ball_spawn_controller.hpp"
#include "game/state/game_controller.hpp"
#include "game/state/game_manager.hpp"
#include "game/state/level_detail.hpp"
#include "game/state/level_spawner.hpp"
#include "game/state/save_data.hpp"
#include "platform/core/world.hpp"
#include "platform/device/device.hpp"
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

}  // namespace game_testing
