#pragma once

#include <string>

#include "ads/ad_events.hpp"
#include "ads/ad_units.hpp"
#include "platform/core/behaviour.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/scheduling/routine.hpp"
#include "platform/sdk/mediation.hpp"

// Drives the ad-mediation SDK: the game's only banners, and interstitials, rewarded videos and
// app-open ads, with failed interstitial and rewarded loads retried after 2, 4, ... 64 s of game
// time. Reports through `events`: a rewarded video pays as it starts showing, a closed
// interstitial restarts the time gate and a closed app-open ad brings the banner back. Its
// operations are virtual so that the facade's tests can stand in for it. The ad units
// (ApplovinAdUnits) are per-object values; the template fills them from the ads settings.
class ApplovinAd : public platform::Behaviour, public ApplovinAdUnits {
 public:
  platform::Ref<AdEvents> events;  // the facade, handed over by the template

  bool sdkInitialized = false;
  bool isBannerLoaded = false;  // nothing clears it
  bool interstialLoaded = false;
  int interstitialRetryAttemp = 0;
  bool isVideoAdLoaded = false;
  int retryAttempt = 0;

  // Begins the start-up routine: the SDK, then the interstitial and rewarded formats.
  virtual void InitializeAndLoadApplovin();
  virtual bool isBannerLoadedApplovin() { return isBannerLoaded; }
  virtual void ShowBanner();
  virtual void InitializeBannerAds();
  virtual void HideBanner();
  virtual bool IsInterstitialLoaded() { return interstialLoaded; }
  virtual void ShowInterstitialAd();
  virtual void LoadInterstitial();
  virtual bool IsVideoLoaded() { return isVideoAdLoaded; }
  virtual void ShowRewardedAd();
  virtual void LoadRewardedAd();
  virtual bool IsAppOpenLoaded();
  // Tells the SDK the player's answer in "Consent" (it also learns it at initialisation).
  virtual void UpdateConsent();
  // Shows a ready app-open ad, or asks for one, only while the player has consented.
  virtual void ShowAppOpen();
  void OnAppOpenDismissedEvent(const std::string& adUnitId, const platform::sdk::AdInfo& adInfo);

  void InitializeInterstitialAds();
  void InitializeRewardedAds();

  const platform::MethodTable* Methods() const override;

 private:
  platform::sdk::MediationSdk& Sdk() { return platform::sdk::MediationSdk::Of(world()); }
  platform::Routine Init();
  void InitializeSdk();
  void OnSdkInitialized();

  // Set the first time each group of handlers is subscribed, so none is ever added twice.
  bool init_handler_subscribed_ = false;
  bool app_open_handler_subscribed_ = false;
  bool banner_handlers_subscribed_ = false;
};
