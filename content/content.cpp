/*
 * Runs the content registrations and the boot hook behind one call, and turns a command-line scene
 * name into its registered one.
 */
#include "content/content.hpp"

#include "content/climbing/climbing.hpp"
#include "content/climbing/grab_graph.hpp"
#include "content/obstacles/water.hpp"
#include "content/obstacles/obstacles.hpp"
#include "content/shop.hpp"
#include "game/boot/game_boot.hpp"

namespace content {

void RegisterAll() {
  // A local static's initialiser runs on the first call only, so repeats register nothing twice.
  static const bool done = [] {
    RegisterSounds();
    RegisterAdsTemplate();
    RegisterBootScene();
    RegisterGameScene();
    RegisterLinksPanel();
    RegisterAnimGallery();
    RegisterShopAssets();
    climbing::RegisterClimbing();
    obstacles::RegisterObstacles();
    RegisterGrabPoints();
    obstacles::RegisterPond();
    GameBoot::RegisterLoadHook();
    return true;
  }();
  (void)done;
}

std::string_view SceneByFlagName(std::string_view name) {
  // Other names come back as the caller's own view, valid only while its characters live.
  return name == "climbing" ? std::string_view(climbing::kScene) : name;
}

}  // namespace content
