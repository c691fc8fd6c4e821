#include "game/state/level_spawner.hpp"

#include <string>

#include "game/state/game_manager.hpp"
#include "game/state/gp_database.hpp"
#include "game/state/save_data.hpp"
#include "platform/core/instance.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

platform::Ref<LevelSpawner> LevelSpawner::Instance;

void LevelSpawner::OnCreated() {
  if (!Instance) Instance = this;
}

void LevelSpawner::OnFirstFrame() {
  if (isDebug) {
    SpawnLevel(levelNumberToSpawn);
    return;
  }
  SaveData& save = platform::Require(SaveData::Instance);
  const int saved = save.lastSelectedLevel;
  if (!levels.empty() && (saved < 0 || static_cast<std::size_t>(saved) >= levels.size())) {
    // A saved index outside the list would leave every run without a level. It is treated as
    // one past the last level is, with a random pick, and the pick is saved.
    save.lastSelectedLevel = world().random().Range(0, static_cast<int>(levels.size()));
    platform::Log::Warning("LevelSpawner: the saved level index " + std::to_string(saved) + " is outside the " +
                           std::to_string(levels.size()) + " levels; level index " +
                           std::to_string(save.lastSelectedLevel) + " is played and saved in its place");
    GPDataBase::SaveProgress();
  }
  SpawnLevel(save.lastSelectedLevel);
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
