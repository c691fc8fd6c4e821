/*
 * Instantiates the AdsController template in an otherwise empty world and checks the wiring it
 * leaves behind, then plays one rewarded ad through it. The settings file and the save record are
 * put in place first, and the object built from the template is then compared with the static
 * instances through which other code finds the services. The last part drives the facade by world
 * time alone: request, test screen, close, payment.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "ads/ads_controller.hpp"
#include "ads/firebase_analytic.hpp"
#include "ads/in_game_review_system.hpp"
#include "content/content.hpp"
#include "game/state/save_data.hpp"
#include "platform/core/resources.hpp"
#include "platform/device/temp_data_dir.hpp"
#include "platform/sdk/test_ad_screen.hpp"

namespace {

TEST(AdsTemplateTest, HoldsTheFacadeItsAdaptersAndTheHiddenScreens) {
  content::RegisterAll();
  content::RegisterAll();  // idempotent
  platform::TempDataDir data_dir;
  std::ofstream(data_dir.File("ads_settings.json"))
      << R"({"ApplovinAd": {"videoAdUnitId": "video-unit"}, "GAMAdController": {"testAds": true}})";
  platform::World world;
  SaveData::Instance = std::make_shared<SaveData>();
  auto tmpl = platform::Resources::Load<platform::Template>("AdsController");
  ASSERT_NE(tmpl, nullptr);
  platform::SceneObject& root = world.Instantiate(*tmpl);
  AdsController* ads = root.GetComponent<AdsController>();
  ASSERT_NE(ads, nullptr);
  EXPECT_EQ(AdsController::Instance.get(), ads);
  EXPECT_TRUE(root.persistent());
  EXPECT_EQ(ads->applovinAd.get(), root.GetComponent<ApplovinAd>());
  EXPECT_EQ(ads->gamAds.get(), root.GetComponent<GAMAdController>());
  // Both adapters report to the facade.
  EXPECT_EQ(ads->applovinAd->events.get(), static_cast<AdEvents*>(ads));
  // The controller is both an AdEvents and an AdsFacade, and the two bases may sit at different
  // addresses inside it, so each comparison casts to the base in question.
  EXPECT_EQ(ads->gamAds->events.get(), static_cast<AdEvents*>(ads));
  // The game reaches the services through its faces, for the whole run.
  EXPECT_EQ(AdsFacade::Instance.get(), static_cast<AdsFacade*>(ads));
  // Without this check two null instances would compare equal below and the test would pass with
  // no service built.
  ASSERT_NE(FirebaseAnalytic::Instance.get(), nullptr);
  EXPECT_EQ(AnalyticsFacade::Instance.get(), static_cast<AnalyticsFacade*>(FirebaseAnalytic::Instance.get()));
  ASSERT_NE(InGameReviewSystem::Instance.get(), nullptr);
  EXPECT_EQ(ReviewFacade::Instance.get(), static_cast<ReviewFacade*>(InGameReviewSystem::Instance.get()));
  for (const auto* screen : {&ads->bannerSafeArea, &ads->noInternetPanel, &ads->adLoadingImage}) {
    ASSERT_TRUE(*screen);
    EXPECT_FALSE((*screen)->activeSelf());
    EXPECT_TRUE((*screen)->transform().IsChildOf(root.transform()));
  }

  // The adapters carry the settings and reach their stand-ins: a rewarded request shows a test ad
  // that pays when it closes.
  EXPECT_EQ(ads->applovinAd->videoAdUnitId, "video-unit");
  EXPECT_TRUE(ads->gamAds->testAds);
  // Time passes before the request so that the networks can start and have an ad ready.
  world.StepFor(6.0f);
  bool paid = false;
  ads->onRewardedVideoAdCompleted = [&] { paid = true; };
  ads->ShowRewardedAd();
  EXPECT_TRUE(ads->adLoadingImage->activeSelf());
  auto& screen = platform::sdk::TestAdScreen::Of(world);
  ASSERT_TRUE(screen.fullScreenShowing());
  screen.Close();
  // The payment and the hidden loading image are checked only after these three seconds, so
  // neither has to follow in the same frame as the close.
  world.StepFor(3.0f);
  EXPECT_FALSE(ads->adLoadingImage->activeSelf());
  EXPECT_TRUE(paid);
}

}  // namespace
