#pragma once

#include <memory>

#include "platform/core/behaviour.hpp"
#include "platform/core/scene_object.hpp"

namespace platform {
class Image;
class Material;
class Text;
class Texture;
}  // namespace platform

enum class ShopItemType { Road = 0, SkyBox = 1, Balls = 2 };

// One card of the shop and the item it stands for. Which page-only fields are set depends on
// the page: `ball` on the ball page, `skyBoxMaterial` on the sky page, the road pair on the road page.
class ItemCard : public platform::Behaviour {
 public:
  bool isUnlock = false;  // not read
  platform::Ref<platform::Image> cardImage;
  platform::Ref<platform::SceneObject> lockImage;
  int price = 0;
  int videosToUnlock = 0;
  ShopItemType itemType = ShopItemType::Road;   // not read
  platform::Ref<platform::Text> ballPriceText;  // the price, on every page
  platform::Ref<platform::Text> videoCountText;
  platform::Ref<platform::SceneObject> ball;
  std::shared_ptr<platform::Material> skyBoxMaterial;
  std::shared_ptr<platform::Material> roadMaterial;
  std::shared_ptr<platform::Texture> roadTexture;

  void OnFirstFrame() override;
};
