// The game scene. For now it holds only the camera rig: the level spawner, the ball and the
// screens move in as the game's scene content is built.
#include "content/content.hpp"
#include "platform/core/world.hpp"

namespace content {
namespace {

void Build(platform::World& world) {
  BuildGameCamera(world, world.FindWithTag("Player"));
}

}  // namespace

void RegisterGameScene() { platform::Scenes::Register(kGameScene, Build); }

}  // namespace content
