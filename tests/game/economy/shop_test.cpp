/*
 * Builds a whole shop and checks that the saved items, the cards' pictures and the applied ball,
 * sky and road agree. The constructor installs a fresh shared SaveData and wires the scene. A test
 * then edits the save or the prices, and Start runs the first frame, in which the shop fills its
 * lists and applies the selection. Taps go through the ShopManager handlers: an owned card is
 * selected, an affordable one bought, and the rest are previewed while the purchase window offers
 * videos. The fakes record the ads shown and the events sent.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "../support/fake_ads.hpp"
#include "../support/fixtures.hpp"
#include "game/ball/ball_skins.hpp"
#include "game/economy/shop_manager.hpp"
#include "game/state/game_manager.hpp"
#include "game/state/save_data.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/texture.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/graphic.hpp"

namespace {

using platform::SceneObject;
using platform::Sprite;

// A shop of three pages: 4 ball cards, 6 sky cards and 3 road cards sharing one road material.
// Card i costs 100 * i coins or 3 videos. The ball carries one skin child per ball card.
class ShopTest : public ::testing::Test {
 protected:
  // The three counts differ, so mixed-up pages show in the list sizes. There are more skies than
  // balls, which gives a sky index that no ball card has.
  static constexpr int kBalls = 4, kSkies = 6, kRoads = 3;

  ShopTest() {
    // Each test gets its own fixture, and so a fresh save. It is replaced before the scene is
    // made, so no component meets the save of an earlier test.
    SaveData::Instance = std::make_shared<SaveData>();
    platform::World::ConstructionScope scope(world);
    SceneObject& root = world.CreateObject("Shop");
    shop = &root.AddComponent<ShopManager>();
    // Each sprite is an object of its own because the tests compare pointers, not names.
    shop->selectedCardSprite = std::make_shared<Sprite>("Card/Selected");
    shop->unSelectedCardSprite = std::make_shared<Sprite>("Card/Owned");
    shop->lockedCardSprite = std::make_shared<Sprite>("Card/Locked");
    shop->selectedBtnSprite = std::make_shared<Sprite>("Tab/On");
    shop->unSelectedBtnSprite = std::make_shared<Sprite>("Tab/Off");
    road = platform::Material::Lit(platform::Color::White());

    // The page number indexes both arrays as well as the panels and tabs: 0 balls, 1 skies, 2
    // roads. Keep all of them in the same order.
    const int counts[] = {kBalls, kSkies, kRoads};
    std::vector<platform::Ref<ItemCard>>* lists[] = {&shop->ballCards, &shop->skyBoxTextureCards,
                                                     &shop->roadTextureCards};
    for (int page = 0; page < 3; ++page) {
      SceneObject& panel = world.CreateObject("Page" + std::to_string(page), &root.transform());
      shop->offerPanels.emplace_back(panel);
      SceneObject& tab = world.CreateObject("Tab" + std::to_string(page), &root.transform());
      auto& button = tab.AddComponent<platform::Button>();
      button.targetGraphic = &tab.AddComponent<platform::Image>();
      shop->shopButtons.emplace_back(&button);
      for (int i = 0; i < counts[page]; ++i) lists[page]->emplace_back(&AddCard(panel, page, i));
    }

    SceneObject& window = world.CreateObject("PurchaseWindow");
    shop->purchaseWindow = &window.AddComponent<PurchaseWindow>();
    // The component sits on the outer object and opens or closes this inner panel, which starts
    // closed.
    shop->purchaseWindow->purchaseWindow = world.CreateObject("WindowPanel", &window.transform());
    shop->purchaseWindow->purchaseWindow->SetActive(false);
    shop->purchaseWindow->labelText = &window.AddComponent<platform::Text>();

    SceneObject& ball = world.CreateObject("Ball");
    skins = &ball.AddComponent<BallSkins>();
    // Skin i belongs to ball card i. They share one name, so only their order tells them apart.
    for (int i = 0; i < kBalls; ++i) skins->ballSkins.emplace_back(world.CreateObject("Skin", &ball.transform()));
    ads = &world.CreateObject("Ads").AddComponent<game_testing::FakeAds>();
    analytics = &world.CreateObject("Analytics").AddComponent<game_testing::FakeAnalytics>();
  }

  // Makes a card with the parts common to all pages, then the goods of its own page. The caller
  // puts it in the page's list, where its place must equal i.
  ItemCard& AddCard(SceneObject& panel, int page, int i) {
    SceneObject& o = world.CreateObject("Card" + std::to_string(i), &panel.transform());
    ItemCard& card = o.AddComponent<ItemCard>();
    card.cardImage = &o.AddComponent<platform::Image>();
    card.lockImage = world.CreateObject("Lock", &o.transform());
    card.ballPriceText = &world.CreateObject("Price", &o.transform()).AddComponent<platform::Text>();
    card.videoCountText = &world.CreateObject("Videos", &o.transform()).AddComponent<platform::Text>();
    // Card 0 is free and card 2 costs 200. A test that needs card 0 out of reach has to raise its
    // price.
    card.price = 100 * i;
    card.videosToUnlock = 3;
    if (page == 0) card.ball = world.CreateObject("Model", &o.transform());
    // Each sky card has its own material, so the pointer tells which sky is applied. The road
    // cards share one material and differ by texture.
    if (page == 1) card.skyBoxMaterial = platform::Material::GradientSky({0, 0, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 1});
    if (page == 2) {
      card.roadMaterial = road;
      card.roadTexture = std::make_shared<platform::Texture2D>(2, 2);
    }
    return card;
  }

  // The shop reads the save in this first step, so changes meant to act on loading must come
  // before it.
  void Start() { world.Step(0.02f); }
  SaveData& save() { return *SaveData::Instance; }
  ItemCard& BallCard(int i) { return *shop->ballCards[static_cast<std::size_t>(i)]; }
  ItemCard& SkyCard(int i) { return *shop->skyBoxTextureCards[static_cast<std::size_t>(i)]; }
  ItemCard& RoadCard(int i) { return *shop->roadTextureCards[static_cast<std::size_t>(i)]; }
  std::shared_ptr<platform::Material> Sky() { return platform::RenderSettings::Of(world).skybox; }
  // Collects the index of every shown model, so a match with a one-element list also proves that
  // the others are hidden.
  std::vector<int> ShownModels() {
    std::vector<int> shown;
    for (int i = 0; i < kBalls; ++i)
      if (BallCard(i).ball->activeSelf()) shown.push_back(i);
    return shown;
  }
  bool WindowOpen() { return shop->purchaseWindow->purchaseWindow->activeSelf(); }
  int skinChanges() const { return skin_changes; }
  // Counts from the call on. Call it after Start to leave out whatever loading announces.
  void CountSkinChanges() {
    GameManager::Instance().onSkinChange.Add([this] { ++skin_changes; });
  }

  platform::World world;
  ShopManager* shop = nullptr;
  BallSkins* skins = nullptr;
  std::shared_ptr<platform::Material> road;
  game_testing::FakeAds* ads = nullptr;
  game_testing::FakeAnalytics* analytics = nullptr;
  int skin_changes = 0;
};

TEST_F(ShopTest, AFreshSaveGetsOneItemPerCardWithTheFirstOwnedAndApplied) {
  Start();
  const std::pair<const ItemList*, int> pages[] = {
      {&save().balls, kBalls}, {&save().skyBoxes, kSkies}, {&save().roadTextures, kRoads}};
  for (const auto& [list, count] : pages) {
    ASSERT_EQ(static_cast<int>((*list)->size()), count);
    // One star follows the pointer in the pair, the other the list's own handle to its vector. An
    // Item holds the unlocked flag and the number of videos watched.
    EXPECT_EQ((**list)[0], Item(true, 0));
    for (int i = 1; i < count; ++i) EXPECT_EQ((**list)[static_cast<std::size_t>(i)], Item(false, 0));
  }
  EXPECT_EQ(BallCard(0).cardImage->sprite, shop->selectedCardSprite);
  EXPECT_FALSE(BallCard(0).lockImage->activeSelf());
  EXPECT_EQ(BallCard(2).cardImage->sprite, shop->lockedCardSprite);
  EXPECT_TRUE(BallCard(2).lockImage->activeSelf());
  EXPECT_EQ(BallCard(2).ballPriceText->text, "200");
  EXPECT_EQ(RoadCard(2).ballPriceText->text, "200");
  // The text shows the videos still to watch, here all 3.
  EXPECT_EQ(BallCard(2).videoCountText->text, "3");
  EXPECT_EQ(ShownModels(), std::vector<int>{0});
  EXPECT_TRUE(skins->ballSkins[0]->activeSelf());
  EXPECT_EQ(Sky(), SkyCard(0).skyBoxMaterial);
  EXPECT_EQ(road->mainTexture, RoadCard(0).roadTexture);
  // Page 0 is on show; a tab shows its own page and marks its button.
  EXPECT_TRUE(shop->offerPanels[0]->activeSelf());
  EXPECT_FALSE(shop->offerPanels[1]->activeSelf());
  shop->OnClickOfferButton(2);
  EXPECT_FALSE(shop->offerPanels[0]->activeSelf());
  EXPECT_TRUE(shop->offerPanels[2]->activeSelf());
  EXPECT_EQ(shop->shopButtons[2]->image()->sprite, shop->selectedBtnSprite);
  EXPECT_EQ(shop->shopButtons[0]->image()->sprite, shop->unSelectedBtnSprite);
}

TEST_F(ShopTest, SavedListsGrowToTheCardCountsWithoutTouchingWhatTheyHold) {
  *save().balls = {Item(false, 2), Item(true, 0)};         // shorter than the page: entry 0 stays locked
  *save().skyBoxes = std::vector<Item>(8, Item(true, 1));  // longer than the page: kept whole
  // Card 0 is free by default and any balance would cover it; at 50 the locked ball stays
  // unaffordable.
  BallCard(0).price = 50;
  Start();
  // The two saved entries stay as they were and two locked ones fill the page up to 4. The first
  // entry comes unlocked only when the list was empty.
  EXPECT_EQ(*save().balls, (std::vector<Item>{Item(false, 2), Item(true, 0), Item(false, 0), Item(false, 0)}));
  EXPECT_EQ(save().skyBoxes->size(), 8u);
  // The saved ball 0 is locked and unaffordable: loading offers its remaining video.
  EXPECT_TRUE(WindowOpen());
  // Two of the three videos are already watched, so 3 - 2 = 1 remains.
  EXPECT_EQ(shop->purchaseWindow->labelText->text,
            "You don't have enough coins. Watch <color=green>1</color> videos to unlock it.");
}

TEST_F(ShopTest, TappingAnOwnedBallCardSelectsItAndTheBallFollows) {
  Start();
  CountSkinChanges();
  (*save().balls)[2].isUnlocked = true;
  shop->OnClickBalls(2);
  EXPECT_EQ(save().lastSelectedBall, 2);
  EXPECT_EQ(BallCard(2).cardImage->sprite, shop->selectedCardSprite);
  EXPECT_EQ(BallCard(0).cardImage->sprite, shop->unSelectedCardSprite);
  EXPECT_EQ(ShownModels(), std::vector<int>{2});
  EXPECT_TRUE(skins->ballSkins[2]->activeSelf());
  EXPECT_FALSE(skins->ballSkins[0]->activeSelf());
  EXPECT_EQ(skinChanges(), 1);

  // A tap that changes nothing still announces; an index past the page selects nothing new.
  shop->OnClickBalls(2);
  // Index 7 on a page of 4: the skin event still fires, making three in all, but the selection
  // stays at 2.
  shop->OnClickBalls(kBalls + 3);
  EXPECT_EQ(skinChanges(), 3);
  EXPECT_EQ(save().lastSelectedBall, 2);
  EXPECT_EQ(ShownModels(), std::vector<int>{2});
}

// A coin purchase on each page: the price is taken once, the event names the card.
struct PurchaseCase {
  const char* name;
  ShopItemType page;
  // Pointers to members let one test body read the list and the selection of whichever page the
  // case names.
  ItemList SaveData::*items;
  int SaveData::*selection;
  const char* event;
  // GoogleTest finds this by argument lookup and prints the case by name instead of as raw bytes.
  friend void PrintTo(const PurchaseCase& c, std::ostream* os) { *os << c.name; }
};
class ShopPurchaseTest : public ShopTest, public ::testing::WithParamInterface<PurchaseCase> {
 protected:
  void Tap(int index) {
    // Sends the tap to the handler of the case's page, so the test body is the same for all three.
    switch (GetParam().page) {
      case ShopItemType::Balls:
        return shop->OnClickBalls(index);
      case ShopItemType::SkyBox:
        return shop->OnClickSkyBoxCard(index);
      case ShopItemType::Road:
        return shop->OnClickRoadTextureCard(index);
    }
  }
};

TEST_P(ShopPurchaseTest, ALockedCardIsBoughtWhenTheCoinsCoverItsPriceExactly) {
  const PurchaseCase& c = GetParam();
  Start();
  // One coin short: nothing is taken, no event is sent and the window opens.
  save().coins = 199;  // card 2 costs 200
  Tap(2);
  EXPECT_EQ(save().coins, 199);
  EXPECT_TRUE(WindowOpen());
  EXPECT_TRUE(analytics->events.empty());

  // Exactly the price is enough. The second tap finds the card owned, so the balance stays at 0
  // and there is still one event.
  save().coins = 200;
  Tap(2);
  Tap(2);  // owned now: a plain selection
  EXPECT_EQ(save().coins, 0);
  EXPECT_EQ(analytics->events, std::vector<std::string>{c.event});
  EXPECT_TRUE((*(save().*c.items))[2].isUnlocked);
  EXPECT_EQ(save().*c.selection, 2);
}

INSTANTIATE_TEST_SUITE_P(Pages, ShopPurchaseTest,
                         ::testing::Values(PurchaseCase{"Balls", ShopItemType::Balls, &SaveData::balls,
                                                        &SaveData::lastSelectedBall, "ball_sale_2"},
                                           PurchaseCase{"SkyBox", ShopItemType::SkyBox, &SaveData::skyBoxes,
                                                        &SaveData::lastSelectedSkyBoxTextures, "sky_sale_2"},
                                           PurchaseCase{"Road", ShopItemType::Road, &SaveData::roadTextures,
                                                        &SaveData::lastSelectedRoadTextures, "road_sale_2"}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(ShopTest, WithoutEnoughCoinsVideosCountTowardTheItemUntilItIsOwnedAndSelected) {
  *save().balls = {Item(true, 0), Item(false, 0), Item(false, 0), Item(false, 1)};
  Start();
  CountSkinChanges();
  // The card costs 300 and one of its 3 videos is already counted, so the window asks for 2.
  shop->OnClickBalls(3);
  ASSERT_TRUE(WindowOpen());
  EXPECT_EQ(shop->purchaseWindow->labelText->text,
            "You don't have enough coins. Watch <color=green>2</color> videos to unlock it.");
  // The tapped model is previewed while the selection stays.
  EXPECT_EQ(save().lastSelectedBall, 0);
  EXPECT_EQ(ShownModels(), std::vector<int>{3});

  shop->purchaseWindow->OnClickWatchVideo();
  EXPECT_EQ((*save().balls)[3], Item(false, 2));
  EXPECT_EQ(BallCard(3).videoCountText->text, "1");
  shop->purchaseWindow->OnClickWatchVideo();
  // The count reaches 3, which unlocks the ball and selects it in the same call.
  EXPECT_EQ((*save().balls)[3], Item(true, 3));
  EXPECT_EQ(save().lastSelectedBall, 3);
  EXPECT_EQ(BallCard(3).cardImage->sprite, shop->selectedCardSprite);
  EXPECT_FALSE(BallCard(3).lockImage->activeSelf());

  // The window stays open and goes on counting; videos never announce a skin or send an event.
  save().lastSelectedBall = 0;
  // The selection was put back to 0, so its return to 3 shows that a further video selects the
  // ball again. The count runs on past 3.
  shop->purchaseWindow->OnClickWatchVideo();
  EXPECT_EQ((*save().balls)[3], Item(true, 4));
  EXPECT_EQ(save().lastSelectedBall, 3);
  EXPECT_TRUE(WindowOpen());
  // The one change counted is the tap that opened the window; the three videos added none.
  EXPECT_EQ(skinChanges(), 1);
  EXPECT_TRUE(analytics->events.empty());
  EXPECT_EQ(ads->rewardedShown, 3);
}

TEST_F(ShopTest, AVideoPaysTheBallTheWindowWasOpenedForAfterASkyIsBoughtMeanwhile) {
  platform::LogCapture log;
  Start();
  // With one video needed, a single watch settles which item gets it.
  BallCard(3).videosToUnlock = 1;
  shop->OnClickBalls(3);
  ASSERT_TRUE(WindowOpen());
  // Just the price of sky card 5, which is bought while the window still stands open for ball 3.
  save().coins = 500;
  shop->OnClickSkyBoxCard(5);  // sky card 5 lies past the ball page
  ASSERT_TRUE((*save().skyBoxes)[5].isUnlocked);

  shop->purchaseWindow->OnClickWatchVideo();
  // The window has to remember its own item. The index tapped last is 5, which the ball page of 4
  // cards does not have.
  EXPECT_EQ((*save().balls)[3], Item(true, 1));
  EXPECT_EQ(save().lastSelectedBall, 3);
  EXPECT_EQ((*save().skyBoxes)[5], Item(true, 0));
  EXPECT_EQ(save().lastSelectedSkyBoxTextures, 5);
  EXPECT_TRUE(log.Texts(platform::LogLevel::Error).empty());
}

TEST_F(ShopTest, EveryNewLevelReappliesTheSavedBallSkyAndRoadOverAnyPreview) {
  // Supplies the level spawner whose spawns make the shop apply the save again.
  game_testing::LevelRig rig(world, 2);
  *save().skyBoxes = {Item(true, 0), Item(false, 0), Item(true, 0), Item(false, 0), Item(false, 0), Item(false, 0)};
  save().lastSelectedSkyBoxTextures = 2;
  Start();
  EXPECT_EQ(Sky(), SkyCard(2).skyBoxMaterial);
  CountSkinChanges();
  // Two levels show that the shop answers each spawn, not just the first.
  for (int level = 0; level < 2; ++level) {
    // Previews of locked items the player cannot afford.
    shop->OnClickSkyBoxCard(4);
    shop->OnClickRoadTextureCard(1);
    shop->OnClickBalls(1);
    shop->OnClickOfferButton(1);
    ASSERT_EQ(Sky(), SkyCard(4).skyBoxMaterial);
    ASSERT_EQ(road->mainTexture, RoadCard(1).roadTexture);
    ASSERT_EQ(ShownModels(), std::vector<int>{1});

    // The checks follow with no step in between, so the saved look must be back by the time the
    // spawn returns.
    rig.spawner->SpawnLevel(level);
    EXPECT_EQ(Sky(), SkyCard(2).skyBoxMaterial);
    EXPECT_EQ(road->mainTexture, RoadCard(0).roadTexture);
    EXPECT_EQ(ShownModels(), std::vector<int>{0});
    EXPECT_TRUE(shop->offerPanels[0]->activeSelf());
    // Each round adds two changes, one of them from the ball tap: 2 after the first level, 4 after
    // the second.
    EXPECT_EQ(skinChanges(), 2 * (level + 1));
    world.Step(0.02f);
  }
}

TEST_F(ShopTest, TheSharedRoadMaterialsTextureChangesEveryRoadRenderer) {
  std::vector<platform::MeshRenderer*> pieces;
  for (int i = 0; i < 3; ++i)
    pieces.push_back(
        platform::CreatePrimitive(world, platform::PrimitiveType::Plane, road).GetComponent<platform::MeshRenderer>());
  Start();
  (*save().roadTextures)[2].isUnlocked = true;
  shop->OnClickRoadTextureCard(2);
  EXPECT_EQ(save().lastSelectedRoadTextures, 2);
  // The pieces hold the road material itself, so one texture change reaches them all. A renderer
  // with its own copy would keep the old texture.
  for (platform::MeshRenderer* piece : pieces) EXPECT_EQ(piece->sharedMaterial->mainTexture, RoadCard(2).roadTexture);
}

}  // namespace
