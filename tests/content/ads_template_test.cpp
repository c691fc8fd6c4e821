#include <gtest/gtest.h>

#include "ads/ads_controller.hpp"
#include "content/content.hpp"
#include "game/state/save_data.hpp"
#include "platform/core/resources.hpp"

namespace {

TEST(AdsTemplateTest, HoldsTheFacadeItsAdaptersAndTheHiddenScreens) {
  content::RegisterAll();
  content::RegisterAll();  // idempotent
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
  for (const auto* screen : {&ads->bannerSafeArea, &ads->noInternetPanel, &ads->adLoadingImage}) {
    ASSERT_TRUE(*screen);
    EXPECT_FALSE((*screen)->activeSelf());
    EXPECT_TRUE((*screen)->transform().IsChildOf(root.transform()));
  }

  // With no SDK behind the adapters, nothing is ever ready: requests show the overlay and pay nothing.
  world.StepFor(6.0f);
  bool paid = false;
  ads->onRewardedVideoAdCompleted = [&] { paid = true; };
  ads->ShowRewardedAd();
  EXPECT_TRUE(ads->adLoadingImage->activeSelf());
  world.StepFor(3.0f);
  EXPECT_FALSE(ads->adLoadingImage->activeSelf());
  EXPECT_FALSE(paid);
}

}  // namespace
