#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <stdexcept>
#include <string>

#include "content/content.hpp"
#include "content/shop.hpp"
#include "game/ball/ball_skins.hpp"
#include "game/economy/shop_manager.hpp"
#include "game/state/save_data.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/renderer.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "tests/game/support/fake_ads.hpp"
#include "platform/device/temp_data_dir.hpp"

namespace {

using platform::SceneObject;

// The shop as content builds it, on a menu canvas with its open button.
class ShopPanelTest : public ::testing::Test {
 protected:
  ShopPanelTest() {
    SaveData::Instance = std::make_shared<SaveData>();
    SceneObject& canvas = platform::CreateCanvas(world, "Menu", 10);
    shop = &content::BuildShopPanel(canvas.transform());
    content::BuildShopButton(canvas.transform(), *shop, platform::Vec2(0, 800));
    ads = &world.CreateObject("Ads").AddComponent<game_testing::FakeAds>();
    world.Step(0.02f);
  }
  bool Click(SceneObject& in, const char* path) {
    platform::Transform* found = in.transform().Find(path);
    EXPECT_NE(found, nullptr) << path;
    return found != nullptr && found->gameObject().GetComponent<platform::Button>()->Click();
  }
  // Under the shop's root, inactive objects too.
  SceneObject& Named(const char* path) {
    platform::Transform* found = shop->transform().Find(path);
    if (found == nullptr) throw std::runtime_error(std::string("no ") + path);
    return found->gameObject();
  }

  platform::World world;
  ShopManager* shop = nullptr;
  game_testing::FakeAds* ads = nullptr;
};

TEST_F(ShopPanelTest, TheCardsCarryTheOffersAndTheSavedItemsAreApplied) {
  const std::pair<const std::vector<platform::Ref<ItemCard>>*, const std::vector<content::ShopOffer>*> pages[] = {
      {&shop->ballCards, &content::BallSkinOffers()},
      {&shop->skyBoxTextureCards, &content::SkyBoxOffers()},
      {&shop->roadTextureCards, &content::RoadTextureOffers()}};
  for (const auto& [cards, offers] : pages) {
    ASSERT_EQ(cards->size(), offers->size());
    for (std::size_t i = 0; i < cards->size(); ++i) {
      EXPECT_EQ((*cards)[i]->price, (*offers)[i].price);
      EXPECT_EQ((*cards)[i]->videosToUnlock, (*offers)[i].videosToUnlock);
    }
  }
  EXPECT_GE(shop->ballCards.size(), 6u);
  EXPECT_GE(shop->skyBoxTextureCards.size(), 4u);
  EXPECT_GE(shop->roadTextureCards.size(), 4u);
  EXPECT_EQ(SaveData::Instance->balls->size(), shop->ballCards.size());
  EXPECT_EQ(platform::RenderSettings::Of(world).skybox, content::SkyBoxMaterial(0));
  EXPECT_EQ(content::RoadMaterial()->mainTexture, content::RoadTexture(0));
  EXPECT_FALSE(Named("ShopPanel").activeSelf());
}

TEST_F(ShopPanelTest, ItsButtonsOpenTheShopSwitchPagesBuyAndWatchVideos) {
  ASSERT_TRUE(world.Find("ShopButton")->GetComponent<platform::Button>()->Click());
  SceneObject& panel = Named("ShopPanel");
  EXPECT_TRUE(panel.activeSelf());

  SceneObject& sheet = Named("ShopPanel/Sheet");
  ASSERT_TRUE(Click(sheet, "Tab Roads"));
  EXPECT_TRUE(Named("ShopPanel/Sheet/RoadsPage").activeSelf());
  EXPECT_FALSE(Named("ShopPanel/Sheet/BallsPage").activeSelf());
  SaveData::Instance->coins = content::RoadTextureOffers()[1].price;
  ASSERT_TRUE(Click(Named("ShopPanel/Sheet/RoadsPage"), ("Card " + content::RoadTextureOffers()[1].name).c_str()));
  EXPECT_EQ(SaveData::Instance->coins, 0);
  EXPECT_EQ(content::RoadMaterial()->mainTexture, content::RoadTexture(1));

  // A locked ball without coins: the window takes one video a press and closes by its own button.
  ASSERT_TRUE(Click(sheet, "Tab Balls"));
  ASSERT_TRUE(Click(Named("ShopPanel/Sheet/BallsPage"), ("Card " + content::BallSkinOffers()[5].name).c_str()));
  SceneObject& window = Named("PurchaseWindow");
  ASSERT_TRUE(window.activeSelf());
  ASSERT_TRUE(Click(window, "Dialog/WatchButton"));
  EXPECT_EQ((*SaveData::Instance->balls)[5].watchedVideosCount, 1);
  ASSERT_TRUE(Click(window, "Dialog/CloseButton"));
  EXPECT_FALSE(window.activeSelf());
  ASSERT_TRUE(Click(sheet, "CloseButton"));
  EXPECT_FALSE(panel.activeSelf());
}

TEST(BallSkinsContentTest, EverySkinIsASphereOfItsOwnLookAndTheBallShowsTheSavedOne) {
  SaveData::Instance = std::make_shared<SaveData>();
  SaveData::Instance->lastSelectedBall = 3;
  platform::World world;
  SceneObject& ball = world.CreateObject("Ball");
  SceneObject& look = world.CreateObject("Look", &ball.transform());
  BallSkins& skins = content::AddBallSkins(ball, look.transform());
  world.Step(0.02f);
  ASSERT_EQ(skins.ballSkins.size(), content::BallSkinOffers().size());
  std::set<std::pair<const platform::Texture*, float>> looks;
  for (std::size_t i = 0; i < skins.ballSkins.size(); ++i) {
    const auto* renderer = skins.ballSkins[i]->GetComponent<platform::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->sharedMesh, platform::Mesh::BuiltIn(platform::PrimitiveType::Sphere));
    looks.insert({renderer->sharedMaterial->mainTexture.get(), renderer->sharedMaterial->color.g});
    EXPECT_EQ(skins.ballSkins[i]->activeSelf(), i == 3);
    EXPECT_EQ(&skins.ballSkins[i]->transform().parent()->gameObject(), &look);
  }
  EXPECT_EQ(looks.size(), skins.ballSkins.size());
}

TEST(GameSceneShopTest, TheGameSceneCarriesTheShopAndItsButton) {
  platform::TempDataDir data;
  content::RegisterAll();
  SaveData::Instance = std::make_shared<SaveData>();
  platform::World world;
  world.LoadScene(content::kGameScene);
  world.Step(0.02f);
  ASSERT_NE(world.FindObjectOfType<ShopManager>(), nullptr);
  ASSERT_TRUE(world.Find("ShopButton")->GetComponent<platform::Button>()->Click());
  EXPECT_TRUE(world.Find("ShopPanel")->activeSelf());
}

}  // namespace
