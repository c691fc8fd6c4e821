#pragma once

namespace platform {
class World;
}

// The static boot hook: runs once, before the first scene loads.
class GameBoot {
 public:
  // Instantiates the packed "AdsController", sets a default SaveData and loads the save file.
  static void LoadGame(platform::World& world);
  // Registers LoadGame with the engine's load-time hooks (once).
  static void RegisterLoadHook();
};
