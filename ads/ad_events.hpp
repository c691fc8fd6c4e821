#pragma once

#include "platform/core/object.hpp"

enum class AdNetwork { Applovin, GAM };

// What the two network adapters report to the facade, and the two answers they read back. The
// facade implements it and the ads template hands it to both adapters, so the adapters never
// reach for the facade and only the facade writes its banner flags.
class AdEvents {
 public:
  // A rewarded video paid: the reward slot runs, then both full-screen formats are topped up.
  virtual void RewardPaid() = 0;
  // A rewarded video that never opened: the top-ups without the payout.
  virtual void RewardedFailedToShow() = 0;
  // A rewarded video closed after it paid: the videos are topped up.
  virtual void RewardedClosed() = 0;
  // The interstitial callback runs and the interstitials are topped up (restarting the gate).
  virtual void InterstitialClosed() = 0;
  // The banner comes back.
  virtual void AppOpenClosed() = 0;
  virtual void BannerShown(AdNetwork network) = 0;
  virtual void BannerHidden(AdNetwork network) = 0;
  virtual bool AnyBannerShowing() const = 0;
  virtual bool AdsRemoved() const = 0;

 protected:
  AdEvents() = default;
  AdEvents(const AdEvents&) = delete;
  AdEvents& operator=(const AdEvents&) = delete;
  virtual ~AdEvents() = default;
};
