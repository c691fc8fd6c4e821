#pragma once

#include <functional>
#include <string>

#include "platform/core/object.hpp"

// The services of the ads library as the game calls them. The game sits below the ads library in
// the link order, so it reaches the ad facade, analytics and the review flow through these
// faces, which AdsController, FirebaseAnalytic and InGameReviewSystem implement and publish in
// `Instance` when they are created. A missing service reads as null: callers do nothing then.

// The network an interstitial request tries first.
enum class AdPriority { Applovin = 0, GAM = 1 };

class AdsFacade {
 public:
  static platform::Ref<AdsFacade> Instance;

  // The reward slot: callers store their reward here right before ShowRewardedAd; the network
  // that shows the video runs it when the video pays. Never cleared.
  std::function<void()> onRewardedVideoAdCompleted;

  virtual void ShowRewardedAd() = 0;
  virtual void ShowInterstitialAd(bool isTimeBasedAd, AdPriority adPriority) = 0;
  virtual void ShowBanner() = 0;
  virtual void HideBannerAD() = 0;
  // The persisted key "Consent" has changed: the networks pass the player's answer on.
  virtual void ConsentChanged() = 0;

  // Stores `reward` in the slot and asks for a video; does nothing without a facade.
  static void ShowRewardedAdFor(std::function<void()> reward);

 protected:
  AdsFacade() = default;
  AdsFacade(const AdsFacade&) = delete;
  AdsFacade& operator=(const AdsFacade&) = delete;
  virtual ~AdsFacade() = default;
};

class AnalyticsFacade {
 public:
  static platform::Ref<AnalyticsFacade> Instance;
  virtual void LogEvent(const std::string& log) = 0;

 protected:
  AnalyticsFacade() = default;
  AnalyticsFacade(const AnalyticsFacade&) = delete;
  AnalyticsFacade& operator=(const AnalyticsFacade&) = delete;
  virtual ~AnalyticsFacade() = default;
};

class ReviewFacade {
 public:
  static platform::Ref<ReviewFacade> Instance;
  virtual void ShowInGameRating() = 0;

 protected:
  ReviewFacade() = default;
  ReviewFacade(const ReviewFacade&) = delete;
  ReviewFacade& operator=(const ReviewFacade&) = delete;
  virtual ~ReviewFacade() = default;
};
