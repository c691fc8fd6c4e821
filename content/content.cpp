#include "content/content.hpp"

#include "game/boot/game_boot.hpp"

namespace content {

void RegisterAll() {
  static const bool done = [] {
    RegisterSounds();
    RegisterAdsTemplate();
    RegisterBootScene();
    RegisterGameScene();
    GameBoot::RegisterLoadHook();
    return true;
  }();
  (void)done;
}

}  // namespace content
