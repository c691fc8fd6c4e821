#include "content/content.hpp"

#include "game/boot/game_boot.hpp"

namespace content {

void RegisterAll() {
  static const bool done = [] {
    RegisterSounds();
    RegisterAdsTemplate();
    RegisterBootScene();
    RegisterGameScene();
    RegisterLinksPanel();
    GameBoot::RegisterLoadHook();
    return true;
  }();
  (void)done;
}

}  // namespace content
