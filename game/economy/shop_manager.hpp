#pragma once

#include <memory>
#include <vector>

#include "game/economy/item_card.hpp"
#include "game/economy/purchase_window.hpp"
#include "platform/core/behaviour.hpp"
#include "platform/core/scene_object.hpp"

namespace platform {
class Button;
class Material;
class Sprite;
class World;
}  // namespace platform

// The shop: three pages of cards (ball skins, sky boxes, road textures) whose selections live
// in the save record. A tap selects an owned item, buys a locked one with coins, or opens the
// purchase window. The saved selections are applied at the first frame and after every new level.
// Shows `sky` as the world's sky, with the fog taking the colour of its horizon (when it has one)
// so that no band shows where the fog meets the sky.
void ShowSky(platform::World& world, std::shared_ptr<platform::Material> sky);

class ShopManager : public platform::Behaviour {
 public:
  std::vector<platform::Ref<platform::SceneObject>> offerPanels;  // the pages, in tab order
  std::vector<platform::Ref<ItemCard>> ballCards;                 // card index = skin index
  std::vector<platform::Ref<ItemCard>> skyBoxTextureCards;
  std::vector<platform::Ref<ItemCard>> roadTextureCards;
  std::shared_ptr<platform::Sprite> selectedCardSprite;
  std::shared_ptr<platform::Sprite> unSelectedCardSprite;
  std::shared_ptr<platform::Sprite> lockedCardSprite;
  std::shared_ptr<platform::Sprite> selectedBtnSprite;
  std::shared_ptr<platform::Sprite> unSelectedBtnSprite;
  std::vector<platform::Ref<platform::Button>> shopButtons;  // button i shows page i
  platform::Ref<PurchaseWindow> purchaseWindow;
  int currentItemTPurchaseIndex = 0;  // the last locked card tapped, on whichever page

  void LoadShop();
  void LoadOrCreateItemsInDataBase();
  void OnClickOfferButton(int no);

  void OnClickBalls(int index);
  void OnClickSkyBoxCard(int index);
  void OnClickRoadTextureCard(int index);

  void PurchaseBall(int index);
  void PurchaseSkyBox(int index);
  void PurchaseRoadTexture(int index);

  void RefreshBallPage();
  void RefreshSkyBoxPage();
  void RefreshRoadTexturePage();

  // For the item at currentItemTPurchaseIndex. The purchase window calls the page's unlock
  // step with the card it was opened for instead, bound when it opened.
  void OnVideoAdWatchedForBall();
  void OnVideoAdWatchedForSkyBoxTexture();
  void OnVideoAdWatchedForRoadTexture();

  const platform::MethodTable* Methods() const override;
  void OnFirstFrame() override;

 private:
  struct Page;
  static const Page& PageOf(ShopItemType type);
  void TapCard(const Page& page, int index);
  void Purchase(const Page& page, int index);
  void RefreshPage(const Page& page);
  void VideoWatched(const Page& page, int index);
  // The tapped card's item shown in the scene: its model, its sky or its road texture.
  void ApplyItem(const Page& page, ItemCard& card);
};
