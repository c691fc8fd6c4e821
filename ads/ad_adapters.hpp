#pragma once

#include "platform/core/behaviour.hpp"

// The two network adapters, as the facade sees them. Every operation is virtual so that tests
// drive the facade with fakes. With no SDK behind them these bodies report nothing loaded and
// show nothing: the real network work lives in the adapters' own implementations.

// The ad-mediation network: banners, interstitials, rewarded videos and app-open ads.
class ApplovinAd : public platform::Behaviour {
 public:
  // Begins the adapter's own start-up routine (SDK, then interstitial and rewarded formats).
  virtual void InitializeAndLoadApplovin() {}
  virtual bool isBannerLoadedApplovin() { return false; }
  virtual void ShowBanner() {}
  virtual void InitializeBannerAds() {}
  // Hides the banner and clears the facade's isApplovinBannerShowing.
  virtual void HideBanner();
  virtual bool IsInterstitialLoaded() { return false; }
  virtual void ShowInterstitialAd() {}
  virtual void LoadInterstitial() {}
  virtual bool IsVideoLoaded() { return false; }
  virtual void ShowRewardedAd() {}
  virtual void LoadRewardedAd() {}
  virtual bool IsAppOpenLoaded() { return false; }
  // Shows a ready app-open ad, with its own checks (the "Consent" key).
  virtual void ShowAppOpen() {}
};

// The second ad network.
class GAMAdController : public platform::Behaviour {
 public:
  // Initialises the SDK, which then loads an app-open ad, an interstitial and a rewarded video.
  virtual void InitializeAdNetwork() {}
  virtual bool IsInterstitialLoaded() { return false; }
  virtual void ShowInterstitialAd() {}
  virtual void LoadInterstitialAd() {}
  virtual bool IsRewardedLoaded() { return false; }
  virtual void ShowRewardedAd() {}
  virtual void LoadRewardedAd() {}
  virtual bool IsAppOpenLoaded() { return false; }
  virtual void ShowAppOpenAd() {}
  // Hides this network's banner, if it has one, and clears the facade's isGAMBannerShowing.
  virtual void HideBannerAd();
};
