#include "game/boot/game_boot.hpp"

#include <memory>

#include "game/state/gp_database.hpp"
#include "game/state/save_data.hpp"
#include "platform/core/log.hpp"
#include "platform/core/resources.hpp"
#include "platform/core/world.hpp"

void GameBoot::LoadGame(platform::World& world) {
  // The save record first: building the facade can fail (out of memory), and whatever runs
  // after that must find the player's progress, never no record at all.
  SaveData::Instance = std::make_shared<SaveData>();
  GPDataBase::LoadProgress();
  if (auto ads = platform::Resources::Load<platform::Template>("AdsController")) {
    world.Instantiate(*ads);
  } else {
    // Without the facade the game runs ad-free.
    platform::Log::Error("GameBoot: the template \"AdsController\" is missing from the resources");
  }
}

void GameBoot::RegisterLoadHook() {
  static const bool registered = [] {
    platform::LoadHooks::Register(&GameBoot::LoadGame);
    return true;
  }();
  (void)registered;
}
