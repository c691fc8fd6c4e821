// The game scene: the ball, the camera rig following it, the light and sky, the level run, and
// the screens around a level.
#include "content/content.hpp"
#include "content/scene_parts.hpp"
#include "platform/core/world.hpp"

namespace content {
namespace {

void Build(platform::World& world) {
  platform::World::ConstructionScope scope(world);
  platform::SceneObject& ball = BuildBall(world);
  BuildGameCamera(world, &ball, GameCameraRig());
  AddBallControl(ball);  // after the camera: the control reads the main camera at creation
  BuildLightAndSky(world);
  BuildLevelRun(world, ball);
  BuildScreens(world, ball);
}

}  // namespace

void RegisterGameScene() { platform::Scenes::Register(kGameScene, Build); }

}  // namespace content
