#pragma once

#include <functional>
#include <string>

#include "ads/ad_units.hpp"

class ApplovinAd;
class GAMAdController;

// The account values of the two ad networks: the SDK key and the ad units. They are never
// written into the code: they come from a JSON file and the environment, which wins.
//
// The file: $BALLCOURSE_ADS_CONFIG, else "ads_settings.json" in the data folder, shaped
//   {"ApplovinAd": {"applovinSdkKey": "...", "appOpenAdUnitId": "...", "bannerAdUnitId": "...",
//                   "interstitialAdUnitId": "...", "videoAdUnitId": "..."},
//    "GAMAdController": {"testAds": true, "AppId": "...", "BannerId": "...", "InterstitialId": "...",
//                        "RewardedId": "...", "AppOpenId": "...", "NativeId": "..."}}
// A missing file is no settings; a malformed one, or one that is not a regular file of at most
// 64 KiB, is ignored with a warning. No value read here is logged.
struct AdSettings : ApplovinAdUnits, GAMAdUnits {
  void ApplyTo(ApplovinAd& applovin) const;
  void ApplyTo(GAMAdController& gam) const;
};

// The key the mediation SDK accepts: 86 letters, digits and '-'.
bool IsWellFormedSdkKey(const std::string& key);

using EnvLookup = std::function<const char*(const char* name)>;
// Reads `path` (may be missing), then the environment overrides.
AdSettings ReadAdSettings(const std::string& path, const EnvLookup& env);
// The app's settings: the file named above and the process environment.
AdSettings LoadAdSettings();
