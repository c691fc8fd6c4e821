// The game scene. For now it holds the camera rig and the shop with its menu button: the level
// spawner, the ball and the screens move in as the game's scene content is built.
#include "content/content.hpp"
#include "content/shop.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/ui_rect.hpp"

namespace content {
namespace {

void Build(platform::World& world) {
  BuildGameCamera(world, world.FindWithTag("Player"), GameCameraRig());

  platform::SceneObject& menu = platform::CreateCanvas(world, "MenuCanvas", 10);
  // The menu's buttons come first, so the open shop draws over them.
  platform::SceneObject& buttons = platform::CreateUiObject(menu.transform(), "MenuButtons");
  buttons.GetComponent<platform::UiRect>()->Stretch();
  ShopManager& shop = BuildShopPanel(menu.transform());
  auto* rect = BuildShopButton(buttons.transform(), shop, platform::Vec2(0)).GetComponent<platform::UiRect>();
  rect->SetAnchor(platform::Vec2(1.0f, 1.0f));
  rect->SetAnchoredPosition(platform::Vec2(-190, -110));
}

}  // namespace

void RegisterGameScene() { platform::Scenes::Register(kGameScene, Build); }

}  // namespace content
