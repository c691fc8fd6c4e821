#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ads/ad_events.hpp"
#include "ads/ad_units.hpp"
#include "platform/core/behaviour.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/device/clock.hpp"
#include "platform/scheduling/routine.hpp"
#include "platform/sdk/ad_network.hpp"

// Drives the second ad network's SDK, which the facade tries first for interstitials, rewarded
// videos and app-open ads. Load results are acted on as the SDK delivers them; the
// initialisation result, banner events and full-screen closes and failures are posted once
// more through the SDK's main-thread executor first. It pays a rewarded video when it closes.
// It reports through `events`. Its operations are virtual so that the facade's tests can stand
// in for it. The ad units (GAMAdUnits) are per-object values; the template fills them from the
// ads settings.
class GAMAdController : public platform::Behaviour, public GAMAdUnits {
 public:
  static constexpr std::int64_t TIMEOUT = 4 * 60 * 60;  // seconds an app-open ad is said to last

  platform::Ref<AdEvents> events;  // the facade, handed over by the template

  bool isSdkInitialized = false;

  virtual void InitializeAdNetwork();
  virtual bool IsInterstitialLoaded();
  virtual void ShowInterstitialAd();
  virtual void LoadInterstitialAd();
  virtual bool IsRewardedLoaded();
  virtual void ShowRewardedAd();
  virtual void LoadRewardedAd();
  virtual bool IsAppOpenLoaded();
  virtual void ShowAppOpenAd();
  virtual void HideBannerAd();

  void LoadAppOpenAd();
  void DestroyInterstitialAd();
  void DestroyRewardedAd();
  void DestroyAppOpenAd();
  const std::string& GetNativeId() const { return NativeId; }
  // Every ad unit but AppId becomes the SDK's published test unit.
  void SwitchBetweenTestOrRealAds();
  void OnAppStateChanged(platform::sdk::AppState state);
  // Posts `action` to the SDK's main-thread executor; an empty action is not run.
  void ExecuteThread(std::function<void()> action);

  void CreateBannerView();
  void LoadBannerAd();
  bool IsBannerLoaded() const { return _bannerView != nullptr; }
  void ShowBannerAd();
  void DestroyBannerAd();

  const std::shared_ptr<platform::sdk::FullScreenAd>& interstitialAd() const { return _interstitialAd; }
  const std::shared_ptr<platform::sdk::FullScreenAd>& rewardedAd() const { return _rewardedAd; }
  const std::shared_ptr<platform::sdk::FullScreenAd>& appOpenAd() const { return _appOpenAd; }
  const std::shared_ptr<platform::sdk::BannerView>& bannerView() const { return _bannerView; }
  const platform::DateTime& expireTime() const { return _expireTime; }

  void OnCreated() override;
  void OnDestroyed() override;

 private:
  platform::sdk::AdNetworkSdk& Sdk() { return platform::sdk::AdNetworkSdk::Of(world()); }
  platform::Routine LoadAds();
  // Runs `step` on this adapter from the executor, unless the adapter is gone by then.
  void Post(void (GAMAdController::*step)());
  struct FullScreenKind;
  static const FullScreenKind kInterstitial;
  static const FullScreenKind kRewarded;
  static const FullScreenKind kAppOpen;
  // Asks the SDK for an ad; a loaded one is held and handed to `on_held` to subscribe its events.
  void RequestLoad(const FullScreenKind& kind, const std::string& ad_unit,
                   void (*on_held)(GAMAdController&, platform::sdk::FullScreenAd&));
  void DestroyHeld(const FullScreenKind& kind);
  void InterstitialClosed();
  void RewardedClosed();
  void AppOpenClosed();

  std::shared_ptr<platform::sdk::BannerView> _bannerView;
  std::shared_ptr<platform::sdk::FullScreenAd> _interstitialAd;
  std::shared_ptr<platform::sdk::FullScreenAd> _rewardedAd;
  std::shared_ptr<platform::sdk::FullScreenAd> _appOpenAd;
  platform::DateTime _expireTime;  // noted at each app-open load; nothing reads it
};
