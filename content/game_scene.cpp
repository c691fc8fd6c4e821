// The game scene. For now it holds only a camera: the level spawner, the ball and the screens
// move in as the game's scene content is built.
#include "content/content.hpp"
#include "platform/core/camera.hpp"
#include "platform/core/world.hpp"

namespace content {
namespace {

void Build(platform::World& world) {
  platform::SceneObject& camera = world.CreateObject("Main Camera");
  camera.tag = "MainCamera";
  camera.AddComponent<platform::Camera>();
}

}  // namespace

void RegisterGameScene() { platform::Scenes::Register(kGameScene, Build); }

}  // namespace content
