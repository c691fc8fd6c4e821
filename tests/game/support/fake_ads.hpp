#pragma once

#include <string>
#include <vector>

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
  int consentChanges = 0;

  void ShowRewardedAd() override {
    ++rewardedShown;
    if (watch && onRewardedVideoAdCompleted) onRewardedVideoAdCompleted();
  }
  void ShowInterstitialAd(bool, AdPriority) override { ++interstitialsShown; }
  void ShowBanner() override {}
  void HideBannerAD() override {}
  void ConsentChanged() override { ++consentChanges; }

  void OnCreated() override {
    if (!AdsFacade::Instance) AdsFacade::Instance = static_cast<AdsFacade*>(this);
  }
};

// An analytics front that records the event names it is sent, in order.
class FakeAnalytics : public platform::Behaviour, public AnalyticsFacade {
 public:
  std::vector<std::string> events;

  void LogEvent(const std::string& name) override { events.push_back(name); }
  void OnCreated() override {
    if (!AnalyticsFacade::Instance) AnalyticsFacade::Instance = static_cast<AnalyticsFacade*>(this);
  }
};

}  // namespace game_testing
