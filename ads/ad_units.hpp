#pragma once

#include <string>

// Each network adapter's account values, listed once: the adapters hold them as their
// per-object values and the settings (ads/ad_settings.hpp) read them into the same fields.
struct ApplovinAdUnits {
  std::string applovinSdkKey;
  std::string appOpenAdUnitId;
  std::string bannerAdUnitId;
  std::string interstitialAdUnitId;
  std::string videoAdUnitId;
};

struct GAMAdUnits {
  bool testAds = false;
  std::string AppId;
  std::string BannerId;
  std::string InterstitialId;
  std::string RewardedId;
  std::string AppOpenId;
  std::string NativeId;
};
