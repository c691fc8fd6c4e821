// The game scene: the ball, the camera rig following it, the light and sky, the level run, and
// the screens around a level.
#include "content/content.hpp"
#include "content/scene_parts.hpp"
#include "game/camera/camera_animation.hpp"
#include "game/level/event_triggere.hpp"
#include "game/ui/ui_controller.hpp"
#include "platform/render/camera.hpp"
#include "platform/core/world.hpp"

namespace content {
namespace {

void Build(platform::World& world) {
  platform::World::ConstructionScope scope(world);
  platform::SceneObject& ball = BuildBall(world);
  platform::SceneObject& camera = BuildGameCamera(world, &ball, GameCameraRig());
  AddBallControl(ball);  // after the camera: the control reads the main camera at creation
  BuildLightAndSky(world);
  PinBall& stage = BuildLevelRun(world, ball);
  UIController& ui = BuildScreens(world, ball);
  TakeOverTheLevel(stage, ui, ui.transform(), camera.GetComponent<platform::Camera>());
  // The shop's ball page shows the ball up close: the views rig glides to the ball-selection
  // view while the page is open and back to play when it closes.
  if (auto* views = camera.GetComponent<CameraAnimation>())
    if (platform::Transform* page = ui.transform().Find("Shop/ShopPanel/Sheet/BallsPage")) {
      auto& relay = page->gameObject().AddComponent<EventTriggere>();
      relay.OnEnableEvent.AddCall(*views, "MoveBallToSelectionScene");
      relay.OnDisableEvent.AddCall(*views, "MoveToPlayPoint");
    }
}

}  // namespace

void RegisterGameScene() { platform::Scenes::Register(kGameScene, Build); }

}  // namespace content
