#pragma once

namespace platform {
class World;
}

// The static boot hook: runs once, before the first scene loads.
class GameBoot {
 public:
  // Sets a default SaveData, loads the save file into it and instantiates the packed
  // "AdsController": the record is in place before the step that can fail.
  static void LoadGame(platform::World& world);
  // Registers LoadGame with the engine's load-time hooks (once).
  static void RegisterLoadHook();
};
