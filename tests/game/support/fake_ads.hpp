#pragma once

#include "game/state/ad_services.hpp"
#include "platform/core/behaviour.hpp"

namespace game_testing {

// An ad facade whose rewarded videos are watched to the end at once (or never, when `watch` is
// off); it counts the requests.
class FakeAds : public platform::Behaviour, public AdsFacade {
 public:
  bool watch = true;
  int rewardedShown = 0;
  int interstitialsShown = 0;

  void ShowRewardedAd() override {
    ++rewardedShown;
    if (watch && onRewardedVideoAdCompleted) onRewardedVideoAdCompleted();
  }
  void ShowInterstitialAd(bool, AdPriority) override { ++interstitialsShown; }
  void ShowBanner() override {}
  void HideBannerAD() override {}

  void OnCreated() override {
    if (!AdsFacade::Instance) AdsFacade::Instance = static_cast<AdsFacade*>(this);
  }
};

}  // namespace game_testing
