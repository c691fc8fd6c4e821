#include "game/boot/game_boot.hpp"

#include <memory>

#include "game/state/gp_database.hpp"
#include "game/state/save_data.hpp"
#include "platform/core/log.hpp"
#include "platform/core/resources.hpp"
#include "platform/core/world.hpp"

void GameBoot::LoadGame(platform::World& world) {
  if (auto ads = platform::Resources::Load<platform::Template>("AdsController")) {
    world.Instantiate(*ads);
  } else {
    // Without the facade the game runs ad-free; the save must still load.
    platform::Log::Error("GameBoot: the template \"AdsController\" is missing from the resources");
  }
  SaveData::Instance = std::make_shared<SaveData>();
  GPDataBase::LoadProgress();
}

void GameBoot::RegisterLoadHook() {
  static const bool registered = [] {
    platform::LoadHooks::Register(&GameBoot::LoadGame);
    return true;
  }();
  (void)registered;
}
