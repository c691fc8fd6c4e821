/*
 * Builds the shop panel on a menu canvas and checks that its cards match the offer tables, and
 * that clicks change the save, the shared materials and the render settings. The fixture installs
 * a fresh save, builds the panel and its open button, then steps the world once before a test body
 * runs. Some tests press buttons by object path, while the sky test calls the shop's card handler
 * directly. Two tests outside the fixture check the ball's skins and the shop inside the loaded
 * game scene.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>

#include "content/content.hpp"
#include "content/levels.hpp"
#include "content/scenery.hpp"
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
  // The save instance is shared across tests in the process, so a fresh one goes in before the
  // shop is built; otherwise purchases from an earlier test could carry over.
  ShopPanelTest() {
    SaveData::Instance = std::make_shared<SaveData>();
    SceneObject& canvas = platform::CreateCanvas(world, "Menu", 10);
    shop = &content::BuildShopPanel(canvas.transform());
    content::BuildShopButton(canvas.transform(), *shop, platform::Vec2(0, 800));
    ads = &world.CreateObject("Ads").AddComponent<game_testing::FakeAds>();
    // The first test reads the applied sky and road straight after this step, without calling
    // LoadShop itself.
    world.Step(0.02f);
  }
  // The path is relative to `in`. A missing path records a failure and returns false instead of
  // dereferencing null, so callers can wrap the call in ASSERT_TRUE.
  bool Click(SceneObject& in, const char* path) {
    platform::Transform* found = in.transform().Find(path);
    EXPECT_NE(found, nullptr) << path;
    return found != nullptr && found->gameObject().GetComponent<platform::Button>()->Click();
  }
  // Under the shop's root, inactive objects too.
  SceneObject& Named(const char* path) {
    platform::Transform* found = shop->transform().Find(path);
    // A reference can't be null, so a wrong path throws; gtest reports the exception as a failure
    // of the running test.
    if (found == nullptr) throw std::runtime_error(std::string("no ") + path);
    return found->gameObject();
  }

  // The world owns the objects behind the two raw pointers below, which are valid only while it
  // lives.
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
    // Asserted, not expected, because the loop below indexes the offers with the cards' index.
    ASSERT_EQ(cards->size(), offers->size());
    for (std::size_t i = 0; i < cards->size(); ++i) {
      EXPECT_EQ((*cards)[i]->price, (*offers)[i].price);
      EXPECT_EQ((*cards)[i]->videosToUnlock, (*offers)[i].videosToUnlock);
    }
  }
  // Two empty lists would pass the comparison above, so these minimums keep it meaningful.
  EXPECT_GE(shop->ballCards.size(), 6u);
  EXPECT_GE(shop->skyBoxTextureCards.size(), 4u);
  EXPECT_GE(shop->roadTextureCards.size(), 4u);
  // The save's ball list runs parallel to the cards: index 5 names the same ball in the offers and
  // in the save.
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
  // The balance is exactly the price, so the purchase must go through with nothing to spare and
  // leave 0.
  SaveData::Instance->coins = content::RoadTextureOffers()[1].price;
  ASSERT_TRUE(Click(Named("ShopPanel/Sheet/RoadsPage"), ("Card " + content::RoadTextureOffers()[1].name).c_str()));
  EXPECT_EQ(SaveData::Instance->coins, 0);
  EXPECT_EQ(content::RoadMaterial()->mainTexture, content::RoadTexture(1));

  // A locked ball without coins: the window takes one video a press and closes by its own button.
  ASSERT_TRUE(Click(sheet, "Tab Balls"));
  // The road purchase above spent the last coin, which is why this press opens the purchase
  // window; keep that order.
  ASSERT_TRUE(Click(Named("ShopPanel/Sheet/BallsPage"), ("Card " + content::BallSkinOffers()[5].name).c_str()));
  SceneObject& window = Named("PurchaseWindow");
  ASSERT_TRUE(window.activeSelf());
  ASSERT_TRUE(Click(window, "Dialog/WatchButton"));
  // The count must rise within the click itself, as no world step runs in between.
  EXPECT_EQ((*SaveData::Instance->balls)[5].watchedVideosCount, 1);
  ASSERT_TRUE(Click(window, "Dialog/CloseButton"));
  EXPECT_FALSE(window.activeSelf());
  ASSERT_TRUE(Click(sheet, "CloseButton"));
  EXPECT_FALSE(panel.activeSelf());
}

TEST(BallSkinsContentTest, EverySkinIsASphereOfItsOwnLookAndTheBallShowsTheSavedOne) {
  SaveData::Instance = std::make_shared<SaveData>();
  // Set before the skins are built and stepped, so that skin 3 is the one found active below.
  SaveData::Instance->lastSelectedBall = 3;
  platform::World world;
  SceneObject& ball = world.CreateObject("Ball");
  SceneObject& look = world.CreateObject("Look", &ball.transform());
  BallSkins& skins = content::AddBallSkins(ball, look.transform());
  world.Step(0.02f);
  ASSERT_EQ(skins.ballSkins.size(), content::BallSkinOffers().size());
  // Two skins count as the same look only if both texture and green value match; a shared texture
  // with another green is still a different look. The set drops duplicates, so its final size
  // equals the skin count only if no look repeats.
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
  // Declared before the world, so it is destroyed after it.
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

// Each band of levels shows its theme's sky on the shop's first sky card, with the fog at its
// horizon; a sky chosen in the shop stays on show through the next level, and the first card
// gives the level's sky back.
TEST_F(ShopPanelTest, EachBandShowsItsThemesSkyUnlessTheShopsSkyIsChosen) {
  platform::RenderSettings& settings = platform::RenderSettings::Of(world);
  // The skybox pointer stays this same material through the bands while its horizon colour
  // changes, so the colours are read anew after each spawn.
  const std::shared_ptr<platform::Material> themed = content::SkyBoxMaterial(0);
  const auto horizon = [](const platform::Material& m) { return m.GetVector("_HorizonColor"); };
  // Alpha is fixed at 1 to compare with the four-part horizon vector, whose last part must then be
  // 1 too.
  const auto fog = [&] { return platform::Vec4(settings.fogColor.r, settings.fogColor.g, settings.fogColor.b, 1); };
  const auto spawn = [&](int index) -> SceneObject& {
    SceneObject& level = world.Instantiate(*content::LevelTemplates().at(static_cast<std::size_t>(index)));
    shop->LoadShop();  // as on every level spawned
    return level;
  };

  std::set<std::array<float, 3>> horizons;
  for (int band = 0; band < 5; ++band) {
    SCOPED_TRACE(content::scenery::ThemeName(band * content::scenery::kBandSize));
    // Two levels per band: band 2 tries 2 * kBandSize and that plus 5. If a band's two levels
    // differed, the set could end up with more than five horizons.
    for (int index : {band * content::scenery::kBandSize, band * content::scenery::kBandSize + 5}) {
      SceneObject& level = spawn(index);
      EXPECT_EQ(settings.skybox, themed);
      EXPECT_EQ(fog(), horizon(*themed));
      const platform::Vec4 h = horizon(*themed);
      horizons.insert({h.x, h.y, h.z});
      world.Destroy(level);
    }
  }
  EXPECT_EQ(horizons.size(), 5u);  // one sky per band, a different one for each

  (*SaveData::Instance->skyBoxes)[1].isUnlocked = true;
  // The card was unlocked in the save first, so this press selects the sky without a purchase.
  shop->OnClickSkyBoxCard(1);
  const std::shared_ptr<platform::Material> bought = content::SkyBoxMaterial(1);
  for (int index : {0, 13}) {
    SceneObject& level = spawn(index);
    EXPECT_EQ(settings.skybox, bought);
    EXPECT_EQ(fog(), horizon(*bought));
    world.Destroy(level);
  }
  // Instantiated directly, not through spawn(), so LoadShop does not run and can't be what keeps
  // the bought sky.
  SceneObject& level = world.Instantiate(*content::LevelTemplates().at(13));
  EXPECT_EQ(settings.skybox, bought) << "the level alone leaves the shop's sky";
  shop->OnClickSkyBoxCard(0);
  EXPECT_EQ(settings.skybox, themed);
  EXPECT_EQ(fog(), horizon(*themed));
  world.Destroy(level);
}

}  // namespace
