#include "game/state/level_spawner.hpp"

#include <string>

#include "game/state/game_manager.hpp"
#include "game/state/save_data.hpp"
#include "platform/core/instance.hpp"
#include "platform/core/log.hpp"

platform::Ref<LevelSpawner> LevelSpawner::Instance;

void LevelSpawner::OnCreated() {
  if (!Instance) Instance = this;
}

void LevelSpawner::OnFirstFrame() {
  SpawnLevel(isDebug ? levelNumberToSpawn : platform::Require(SaveData::Instance).lastSelectedLevel);
}

void LevelSpawner::SpawnLevel(int levelNumberToSpawn_) {
  if (platform::SceneObject* level = currentLevel.get()) world().Destroy(*level);
  currentLevel = nullptr;

  if (levelNumberToSpawn_ >= 0 && static_cast<std::size_t>(levelNumberToSpawn_) < levels.size() &&
      levels[static_cast<std::size_t>(levelNumberToSpawn_)]) {
    currentLevel = world().Instantiate(*levels[static_cast<std::size_t>(levelNumberToSpawn_)]);
  } else {
    // Behaves as before (no level, the ball stays put), but a wrong index is a content bug.
    platform::Log::Error("LevelSpawner: no level template at index " + std::to_string(levelNumberToSpawn_) +
                         " (" + std::to_string(levels.size()) + " templates)");
  }

  if (refreshStart) {
    auto& hub = GameManager::Instance();
    if (!hub.RefreshStart.empty()) hub.RefreshStart.Invoke();
  }
  refreshStart = true;
}
