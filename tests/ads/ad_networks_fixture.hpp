#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "ads/ads_controller.hpp"
#include "game/state/save_data.hpp"
#include "platform/core/log.hpp"
#include "platform/device/prefs.hpp"
#include "platform/device/temp_data_dir.hpp"
#include "platform/sdk/ad_network.hpp"
#include "platform/sdk/mediation.hpp"
#include "platform/sdk/test_ad_screen.hpp"

// The facade's three screen objects, hidden, under its root.
inline void AddFacadeScreens(platform::World& world, platform::SceneObject& root, AdsController& ads) {
  auto screen = [&](const char* name) {
    platform::SceneObject& o = world.CreateObject(name, &root.transform());
    o.SetActive(false);
    return platform::Ref<platform::SceneObject>(o);
  };
  ads.bannerSafeArea = screen("BannerSafeArea");
  ads.noInternetPanel = screen("NoInternetPanel");
  ads.adLoadingImage = screen("AdLoading");
}

// The facade with both real adapters on their SDK stand-ins, as the template wires them.
class AdNetworksTest : public ::testing::Test {
 protected:
  using Format = platform::sdk::AdFormat;
  using Load = platform::sdk::LoadOutcome;
  using Show = platform::sdk::ShowOutcome;

  AdNetworksTest() {
    SaveData::Instance = std::make_shared<SaveData>();
    platform::World::ConstructionScope scope(world);
    platform::SceneObject& root = world.CreateObject("AdsController");
    ads = &root.AddComponent<AdsController>();
    applovin = &root.AddComponent<ApplovinAd>();
    gam = &root.AddComponent<GAMAdController>();
    applovin->applovinSdkKey = std::string(86, 'k');
    applovin->appOpenAdUnitId = "m-open";
    applovin->bannerAdUnitId = "m-banner";
    applovin->interstitialAdUnitId = "m-inter";
    applovin->videoAdUnitId = "m-video";
    gam->AppId = "g-app";
    gam->BannerId = "g-banner";
    gam->InterstitialId = "g-inter";
    gam->RewardedId = "g-video";
    gam->AppOpenId = "g-open";
    gam->NativeId = "g-native";
    ads->applovinAd = *applovin;
    ads->gamAds = *gam;
    applovin->events = static_cast<AdEvents*>(ads);
    gam->events = static_cast<AdEvents*>(ads);
    AddFacadeScreens(world, root, *ads);
  }

  platform::sdk::MediationSdk& med() { return platform::sdk::MediationSdk::Of(world); }
  platform::sdk::AdNetworkSdk& net() { return platform::sdk::AdNetworkSdk::Of(world); }
  platform::sdk::TestAdScreen& screen() { return platform::sdk::TestAdScreen::Of(world); }

  // Only one network ever fills: the other one's loads never end.
  void MediationOnly() {
    for (Format f : {Format::Interstitial, Format::Rewarded, Format::AppOpen}) net().script().SetDefaultLoad(f, Load::Never());
  }
  void SecondNetworkOnly() {
    for (Format f : {Format::Banner, Format::Interstitial, Format::Rewarded, Format::AppOpen})
      med().script().SetDefaultLoad(f, Load::Never());
  }
  // Past both networks' start-up (0.8 s and 3.8 s after the first frame, then their loads).
  void Boot() { world.StepFor(7.0f); }
  // Game seconds until the format's next load request (stepping frame by frame), at most `limit`.
  float SecondsUntilNextLoad(platform::sdk::AdScript& script, Format format, float limit = 100.0f) {
    const int before = script.loads(format);
    float waited = 0.0f;
    while (script.loads(format) == before && waited < limit) {
      world.Step(0.02f);
      waited += 0.02f;
    }
    return waited;
  }

  platform::TempDataDir data_dir;
  platform::World world;
  AdsController* ads = nullptr;
  ApplovinAd* applovin = nullptr;
  GAMAdController* gam = nullptr;
};
