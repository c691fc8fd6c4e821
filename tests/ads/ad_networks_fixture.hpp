#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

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

// Both real adapters on their SDK stand-ins, with their test units, on `root`.
inline void AddAdapters(platform::SceneObject& root, ApplovinAd*& applovin, GAMAdController*& gam) {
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
}

// What the two SDK stand-ins share in every ads test: the world, its data folder and the scripts.
class AdSdkTest : public ::testing::Test {
 protected:
  using Format = platform::sdk::AdFormat;
  using Load = platform::sdk::LoadOutcome;
  using Show = platform::sdk::ShowOutcome;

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
  ApplovinAd* applovin = nullptr;
  GAMAdController* gam = nullptr;
};

// The facade with both real adapters on their SDK stand-ins, as the template wires them.
class AdNetworksTest : public AdSdkTest {
 protected:
  AdNetworksTest() {
    SaveData::Instance = std::make_shared<SaveData>();
    platform::World::ConstructionScope scope(world);
    platform::SceneObject& root = world.CreateObject("AdsController");
    ads = &root.AddComponent<AdsController>();
    AddAdapters(root, applovin, gam);
    ads->applovinAd = *applovin;
    ads->gamAds = *gam;
    applovin->events = static_cast<AdEvents*>(ads);
    gam->events = static_cast<AdEvents*>(ads);
    AddFacadeScreens(world, root, *ads);
  }

  // Past both networks' start-up (0.8 s and 3.8 s after the first frame, then their loads).
  void Boot() { world.StepFor(7.0f); }

  AdsController* ads = nullptr;
};

// Stands in for the facade as the adapters' AdEvents: notes every report in order, keeps the
// banner flags from what it is told, and answers "ads removed" from its own flag.
class RecordingAdEvents : public platform::Behaviour, public AdEvents {
 public:
  using Reports = std::vector<std::string>;
  Reports reports;
  bool applovinBanner = false, gamBanner = false, adsRemoved = false;

  void RewardPaid() override { reports.push_back("RewardPaid"); }
  void RewardedFailedToShow() override { reports.push_back("RewardedFailedToShow"); }
  void RewardedClosed() override { reports.push_back("RewardedClosed"); }
  void InterstitialClosed() override { reports.push_back("InterstitialClosed"); }
  void AppOpenClosed() override { reports.push_back("AppOpenClosed"); }
  void BannerShown(AdNetwork network) override {
    reports.push_back(std::string("BannerShown ") + Name(network));
    Flag(network) = true;
  }
  void BannerHidden(AdNetwork network) override {
    reports.push_back(std::string("BannerHidden ") + Name(network));
    Flag(network) = false;
  }
  bool AnyBannerShowing() const override { return applovinBanner || gamBanner; }
  bool AdsRemoved() const override { return adsRemoved; }

  Reports Take() { return std::exchange(reports, {}); }
  long Count(const std::string& report) const { return std::count(reports.begin(), reports.end(), report); }

 private:
  static const char* Name(AdNetwork network) { return network == AdNetwork::GAM ? "GAM" : "Applovin"; }
  bool& Flag(AdNetwork network) { return network == AdNetwork::GAM ? gamBanner : applovinBanner; }
};

// Both real adapters on their SDK stand-ins, reporting to a RecordingAdEvents: no facade, so
// nothing starts them but the test.
class AdapterTest : public AdSdkTest {
 protected:
  using Reports = RecordingAdEvents::Reports;

  AdapterTest() {
    platform::World::ConstructionScope scope(world);
    platform::SceneObject& root = world.CreateObject("Ads");
    events = &root.AddComponent<RecordingAdEvents>();
    AddAdapters(root, applovin, gam);
    applovin->events = static_cast<AdEvents*>(events);
    gam->events = static_cast<AdEvents*>(events);
  }

  RecordingAdEvents* events = nullptr;
};
