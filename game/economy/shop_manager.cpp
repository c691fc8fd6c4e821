/*
 * Drives the three shop pages through one set of procedures, each given a Page that says which
 * cards, saved items and selection to work on. LoadShop first fills the saved lists to match the
 * cards, then replays a tap on each saved selection. A tap goes through TapCard, which selects,
 * buys through Purchase, or hands VideoWatched to the purchase window as a callback. The save
 * record holds the state, and RefreshPage redraws a page from it, so changes are written there
 * before the redraw.
 */
#include "game/economy/shop_manager.hpp"

#include <string>
#include <utility>

#include "game/state/ad_services.hpp"
#include "game/state/game_manager.hpp"
#include "game/state/save_data.hpp"
#include "platform/core/instance.hpp"
#include "platform/core/world.hpp"
#include "platform/render/material.hpp"
#include "platform/render/renderer.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/graphic.hpp"

// What tells the three pages apart; the procedures below are shared.
struct ShopManager::Page {
  ShopItemType type;
  // Pointers to members rather than to objects: one static Page serves whatever ShopManager and
  // SaveData are current when it is used.
  std::vector<platform::Ref<ItemCard>> ShopManager::*cards;
  ItemList SaveData::*items;
  int SaveData::*selection;
  const char* eventPrefix;
};

namespace {

// Two steps: save.*items picks the ItemList member, and the outer * reaches the vector it holds.
std::vector<Item>& ItemsOf(SaveData& save, ItemList SaveData::*items) { return *(save.*items); }

// Turns a null pointer into an exception that carries a readable message, before the reference is
// formed.
template <class T>
T& Checked(T* p, const char* what) {
  if (p == nullptr) throw platform::NullReference(what);
  return *p;
}

}  // namespace

// The pages are function-local statics, built on the first call and alive to the end of the
// program, so the returned references can be kept.
const ShopManager::Page& ShopManager::PageOf(ShopItemType type) {
  static const Page balls{ShopItemType::Balls, &ShopManager::ballCards, &SaveData::balls, &SaveData::lastSelectedBall,
                          "ball_sale_"};
  static const Page skies{ShopItemType::SkyBox, &ShopManager::skyBoxTextureCards, &SaveData::skyBoxes,
                          &SaveData::lastSelectedSkyBoxTextures, "sky_sale_"};
  static const Page roads{ShopItemType::Road, &ShopManager::roadTextureCards, &SaveData::roadTextures,
                          &SaveData::lastSelectedRoadTextures, "road_sale_"};
  switch (type) {
    case ShopItemType::Balls:
      return balls;
    case ShopItemType::SkyBox:
      return skies;
    case ShopItemType::Road:
      return roads;
  }
  // Reached by a value outside the three enumerators, which is treated as the ball page.
  return balls;
}

const platform::MethodTable* ShopManager::Methods() const {
  static const platform::MethodTable table{
      {"LoadShop", platform::Bind(&ShopManager::LoadShop)},
      {"OnClickOfferButton", platform::Bind(&ShopManager::OnClickOfferButton)},
      {"OnClickBalls", platform::Bind(&ShopManager::OnClickBalls)},
      {"OnClickSkyBoxCard", platform::Bind(&ShopManager::OnClickSkyBoxCard)},
      {"OnClickRoadTextureCard", platform::Bind(&ShopManager::OnClickRoadTextureCard)},
      {"OnVideoAdWatchedForBall", platform::Bind(&ShopManager::OnVideoAdWatchedForBall)},
      {"OnVideoAdWatchedForSkyBoxTexture", platform::Bind(&ShopManager::OnVideoAdWatchedForSkyBoxTexture)},
      {"OnVideoAdWatchedForRoadTexture", platform::Bind(&ShopManager::OnVideoAdWatchedForRoadTexture)},
  };
  return &table;
}

void ShopManager::OnFirstFrame() {
  GameManager::Instance().RefreshStart.Add(*this, &ShopManager::LoadShop);
  // Loads once directly as well, so the shop is filled without waiting for the first RefreshStart.
  LoadShop();
}

void ShopManager::LoadShop() {
  // Must come first: the taps below read the item lists with at(), which throws when a card has no
  // item.
  LoadOrCreateItemsInDataBase();
  OnClickOfferButton(0);
  SaveData& save = platform::Require(SaveData::Instance);
  OnClickBalls(save.lastSelectedBall);
  OnClickSkyBoxCard(save.lastSelectedSkyBoxTextures);
  OnClickRoadTextureCard(save.lastSelectedRoadTextures);
}

void ShopManager::LoadOrCreateItemsInDataBase() {
  SaveData& save = platform::Require(SaveData::Instance);
  for (ShopItemType type : {ShopItemType::Balls, ShopItemType::SkyBox, ShopItemType::Road}) {
    const Page& page = PageOf(type);
    const std::size_t n = (this->*page.cards).size();
    std::vector<Item>& list = ItemsOf(save, page.items);
    // Only a list that was empty gets its first item owned; a longer list keeps its length.
    for (std::size_t i = 0; i < n; ++i) {
      // With 3 cards and an empty list, the passes add one owned and two locked items. With 4
      // cards and 2 saved items, the first two passes add a locked item each and the last two add
      // none, so earlier progress is kept.
      if (i == 0 && list.empty())
        list.emplace_back(true, 0);
      else if (list.size() < n)
        list.emplace_back(false, 0);
    }
  }
}

// Expects a panel for each button, since at() throws otherwise. A number that matches no button
// hides the pages of all tabs.
void ShopManager::OnClickOfferButton(int no) {
  for (std::size_t i = 0; i < shopButtons.size(); ++i) {
    platform::Image& face = Checked(shopButtons[i]->image(), "a shop tab button has no image");
    const bool shown = static_cast<int>(i) == no;
    face.sprite = shown ? selectedBtnSprite : unSelectedBtnSprite;
    offerPanels.at(i)->SetActive(shown);
  }
}

void ShopManager::OnClickBalls(int index) { TapCard(PageOf(ShopItemType::Balls), index); }
void ShopManager::OnClickSkyBoxCard(int index) { TapCard(PageOf(ShopItemType::SkyBox), index); }
void ShopManager::OnClickRoadTextureCard(int index) { TapCard(PageOf(ShopItemType::Road), index); }

// Handles a tap on one card and applies its item, even when it could not be paid for. An index
// that matches no card changes no item, and the refresh at the end redraws the saved selection.
void ShopManager::TapCard(const Page& page, int index) {
  SaveData& save = platform::Require(SaveData::Instance);
  const bool ballPage = page.type == ShopItemType::Balls;
  bool refresh = true;
  const std::vector<platform::Ref<ItemCard>>& cards = this->*page.cards;
  for (std::size_t i = 0; i < cards.size(); ++i) {
    ItemCard& card = *cards[i];
    if (static_cast<int>(i) != index) {
      // One ball model is shown at a time, so the models of the other cards are hidden while
      // passing over them.
      if (ballPage) card.ball->SetActive(false);
      continue;
    }
    const Item& item = ItemsOf(save, page.items).at(i);
    if (item.isUnlocked) {
      card.cardImage->sprite = selectedCardSprite;
      save.*page.selection = index;
    } else {
      // Remembered for the OnVideoAdWatched methods, which take no index of their own.
      currentItemTPurchaseIndex = index;
      // A balance equal to the price buys the card: 100 coins against a price of 100 goes to the
      // else branch and leaves 0.
      if (save.coins < card.price) {
        // The window's video pays this page's card, whatever is tapped while it stays open.
        platform::Ref<ShopManager> self(this);
        const ShopItemType type = page.type;
        // Shows the videos still needed: a card asking for 3 with 1 watched says 2.
        purchaseWindow->PopulatePurchaseWindow("You don't have enough coins. Watch <color=green>" +
                                                   std::to_string(card.videosToUnlock - item.watchedVideosCount) +
                                                   "</color> videos to unlock it.",
                                               [self, type, index] { self->VideoWatched(PageOf(type), index); });
        // A refresh would apply the saved selection again and replace the item being previewed
        // behind the window.
        refresh = false;
      } else {
        SpendCoins(save, card.price);  // the balance holds the price: checked above
        Purchase(page, index);
      }
    }
    // Runs for the locked card too. The saved selection is untouched in that case, so the preview
    // lasts until the page is next refreshed.
    ApplyItem(page, card);
  }
  if (refresh) RefreshPage(page);
  if (ballPage) {
    GameManager& hub = GameManager::Instance();
    // Listeners are told after the models are switched, on each ball tap, including one that only
    // previews a locked ball.
    if (!hub.onSkinChange.empty()) hub.onSkinChange.Invoke();
  }
}

void ShowSky(platform::World& world, std::shared_ptr<platform::Material> sky) {
  platform::RenderSettings& settings = platform::RenderSettings::Of(world);
  // The property id is looked up once and reused for later skies.
  static const int horizon = platform::Shader::PropertyToID("_HorizonColor");
  // A null sky, or a material without this property, leaves the fog colour as it was; the skybox
  // is replaced either way.
  if (sky && sky->HasProperty(horizon)) {
    const platform::Vec4 c = sky->GetVector(horizon);
    settings.fogColor = {c.x, c.y, c.z, 1.0f};
  }
  // The move comes last because it empties sky, which the lines above still read.
  settings.skybox = std::move(sky);
}

void ShopManager::ApplyItem(const Page& page, ItemCard& card) {
  switch (page.type) {
    case ShopItemType::Balls:
      card.ball->SetActive(true);
      break;
    case ShopItemType::SkyBox:
      ShowSky(world(), card.skyBoxMaterial);
      break;
    case ShopItemType::Road:
      // Writes to the material object the card points to, so whatever else uses that material
      // changes its texture too.
      Checked(card.roadMaterial.get(), "a road card has no road material").mainTexture = card.roadTexture;
      break;
  }
}

// These three take no coins; TapCard does that before it calls Purchase.
void ShopManager::PurchaseBall(int index) { Purchase(PageOf(ShopItemType::Balls), index); }
void ShopManager::PurchaseSkyBox(int index) { Purchase(PageOf(ShopItemType::SkyBox), index); }
void ShopManager::PurchaseRoadTexture(int index) { Purchase(PageOf(ShopItemType::Road), index); }

void ShopManager::Purchase(const Page& page, int index) {
  SaveData& save = platform::Require(SaveData::Instance);
  // A negative index becomes a huge unsigned one, so at() throws before an event is logged or
  // anything is unlocked.
  Item& item = ItemsOf(save, page.items).at(static_cast<std::size_t>(index));
  // The card index names the item bought, so each purchase reports which one.
  if (AnalyticsFacade* analytics = AnalyticsFacade::Instance.get())
    analytics->LogEvent(page.eventPrefix + std::to_string(index));
  item.isUnlocked = true;
  save.*page.selection = index;
  RefreshPage(page);
}

void ShopManager::RefreshBallPage() { RefreshPage(PageOf(ShopItemType::Balls)); }
void ShopManager::RefreshSkyBoxPage() { RefreshPage(PageOf(ShopItemType::SkyBox)); }
void ShopManager::RefreshRoadTexturePage() { RefreshPage(PageOf(ShopItemType::Road)); }

// Redraws the cards from the save record and applies the selected item again. Each card needs a
// saved item at its index, or at() throws.
void ShopManager::RefreshPage(const Page& page) {
  SaveData& save = platform::Require(SaveData::Instance);
  const bool ballPage = page.type == ShopItemType::Balls;
  const std::vector<platform::Ref<ItemCard>>& cards = this->*page.cards;
  const std::vector<Item>& items = ItemsOf(save, page.items);
  for (std::size_t i = 0; i < cards.size(); ++i) {
    ItemCard& card = *cards[i];
    const Item& item = items.at(i);
    if (static_cast<int>(i) == save.*page.selection) {
      card.cardImage->sprite = selectedCardSprite;
      card.lockImage->SetActive(false);
      // The ball page shows the card's model; the others put the item in the scene.
      ApplyItem(page, card);
      continue;
    }
    if (ballPage) card.ball->SetActive(false);
    if (item.isUnlocked) {
      card.cardImage->sprite = unSelectedCardSprite;
      card.lockImage->SetActive(false);
    } else {
      card.cardImage->sprite = lockedCardSprite;
      card.lockImage->SetActive(true);
      // Price and remaining videos are written for locked cards alone; the other branches leave
      // the old texts in place.
      card.ballPriceText->text = std::to_string(card.price);
      card.videoCountText->text = std::to_string(card.videosToUnlock - item.watchedVideosCount);
    }
  }
}

void ShopManager::OnVideoAdWatchedForBall() { VideoWatched(PageOf(ShopItemType::Balls), currentItemTPurchaseIndex); }
void ShopManager::OnVideoAdWatchedForSkyBoxTexture() {
  VideoWatched(PageOf(ShopItemType::SkyBox), currentItemTPurchaseIndex);
}
void ShopManager::OnVideoAdWatchedForRoadTexture() {
  VideoWatched(PageOf(ShopItemType::Road), currentItemTPurchaseIndex);
}

// Counts one video toward an item and, once enough are watched, unlocks and selects it without
// spending coins.
void ShopManager::VideoWatched(const Page& page, int index) {
  SaveData& save = platform::Require(SaveData::Instance);
  std::vector<Item>& items = ItemsOf(save, page.items);
  const std::vector<platform::Ref<ItemCard>>& cards = this->*page.cards;
  // An index from another page may lie past this page's cards: it pays nothing here.
  if (index < 0 || static_cast<std::size_t>(index) >= cards.size() || static_cast<std::size_t>(index) >= items.size())
    return;
  Item& item = items[static_cast<std::size_t>(index)];
  item.watchedVideosCount += 1;
  // With 3 videos asked for and 2 counted, this one makes 3 and unlocks. Using >= keeps the test
  // true if the count is already past the target.
  if (item.watchedVideosCount >= cards[static_cast<std::size_t>(index)]->videosToUnlock) {
    item.isUnlocked = true;
    save.*page.selection = index;
  }
  // Needed below the target as well, to show the lower number of remaining videos.
  RefreshPage(page);
}
