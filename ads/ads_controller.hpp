#pragma once

#include <functional>

#include "ads/ad_adapters.hpp"
#include "ads/ad_events.hpp"
#include "game/state/ad_services.hpp"
#include "platform/core/behaviour.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/scheduling/routine.hpp"

// Which units the networks load.
enum class AdType { TestAds = 0, LiveAds = 1 };

// The one surface through which the game asks for ads. It starts both networks, owns the
// interstitial time gate, the loading overlay, the banner safe area and the no-internet panel,
// picks the network for each ad, shows only rewarded videos while ads are removed, and saves
// the progress when the app loses focus or quits. The adapters report to it as their AdEvents;
// only it writes the banner flags.
class AdsController : public platform::Behaviour, public AdsFacade, public AdEvents {
 public:
  static platform::Ref<AdsController> Instance;

  std::function<void()> onInterstitialComplete;  // run by the adapters as an interstitial closes

  platform::Ref<ApplovinAd> applovinAd;
  platform::Ref<GAMAdController> gamAds;
  platform::Ref<platform::SceneObject> bannerSafeArea;
  platform::Ref<platform::SceneObject> noInternetPanel;
  platform::Ref<platform::SceneObject> adLoadingImage;
  bool isGAMBannerShowing = false;
  bool isApplovinBannerShowing = false;
  float adTimeCounter = 0.0f;  // game time since the time gate last restarted
  float adDelay = 20.0f;

  // The reward slot, onRewardedVideoAdCompleted, comes with the AdsFacade the game calls.
  void ShowBanner() override;
  void HideBannerAD() override;
  void ConsentChanged() override;
  void ShowInterstitialAd(bool isTimeBasedAd, AdPriority adPriority) override;
  void ShowRewardedAd() override;
  void ShowAppOpenAd();
  // Restarts the time gate, hides the overlay and tops up the interstitials.
  void LoadInterstitialAds();
  void LoadVideoAds();
  void AdLoadingSetOff();
  void HideApplovinAndShowGAM();
  void CheckInternetConnection();

  // AdEvents: what the adapters report.
  void RewardPaid() override;
  void RewardedFailedToShow() override;
  void RewardedClosed() override;
  void InterstitialClosed() override;
  void AppOpenClosed() override;
  void BannerShown(AdNetwork network) override;
  void BannerHidden(AdNetwork network) override;
  bool AnyBannerShowing() const override { return isApplovinBannerShowing || isGAMBannerShowing; }
  // The save record's flag; without a record nothing is removed.
  bool AdsRemoved() const override;

  const platform::MethodTable* Methods() const override;
  void OnCreated() override;
  void OnFirstFrame() override;
  void OnFrame() override;
  void OnFocusChanged(bool hasFocus) override;
  void OnQuitting() override;

 private:
  platform::Routine StartAdNetworks();
  platform::Routine ShowInsterstitialAdAfterAdloadingScreen(AdPriority adPriority);
  platform::Routine LoadStaticAds();
  platform::Routine LoadRewarded();
  platform::Routine LoadBanner();
  // After a rewarded video, paid or not: both full-screen formats are topped up.
  void ReloadAfterVideo();
};
