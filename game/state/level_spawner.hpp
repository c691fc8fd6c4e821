#pragma once

#include <memory>
#include <vector>

#include "platform/core/behaviour.hpp"
#include "platform/core/resources.hpp"
#include "platform/core/scene_object.hpp"

// Swaps one level instance for the next inside the game scene. Levels are templates, not scenes.
class LevelSpawner : public platform::Behaviour {
 public:
  static platform::Ref<LevelSpawner> Instance;

  bool isDebug = false;        // start with levelNumberToSpawn instead of the saved level
  int levelNumberToSpawn = 0;  // the level used when isDebug is set
  // The level templates in level order; index = level index.
  std::vector<std::shared_ptr<platform::Template>> levels;

  // Destroys the level in play and instantiates template `levelNumberToSpawn`. After the first
  // spawn of the run it fires GameManager.RefreshStart, also for an index with no template.
  void SpawnLevel(int levelNumberToSpawn);

  platform::SceneObject* currentLevelObject() const { return currentLevel.get(); }

  void OnCreated() override;
  void OnFirstFrame() override;

 private:
  platform::Ref<platform::SceneObject> currentLevel;
  bool refreshStart = false;
};
