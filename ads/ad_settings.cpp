/*
 * Builds the ad account values in two layers: the JSON file fills a fresh AdSettings, then the
 * environment overwrites what it names. Both layers walk the same kTexts table, so one row gives a
 * text value its JSON place, its variable and its field; testAds is a boolean and is handled apart
 * in each layer. A bad file still yields a settings object. ApplyTo then copies each network's
 * share into its adapter.
 */
#include "ads/ad_settings.hpp"

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "ads/applovin_ad.hpp"
#include "ads/gam_ad_controller.hpp"
#include "platform/core/log.hpp"
#include "platform/device/device.hpp"
#include "platform/device/files.hpp"

namespace {

// One text value; both layers write it through the member pointer `field`, so a new text setting
// needs only a new row.
struct TextSetting {
  const char* section;
  const char* key;
  const char* env;
  std::string AdSettings::*field;
};

constexpr TextSetting kTexts[] = {
    {"ApplovinAd", "applovinSdkKey", "BALLCOURSE_APPLOVIN_SDK_KEY", &AdSettings::applovinSdkKey},
    {"ApplovinAd", "appOpenAdUnitId", "BALLCOURSE_APPLOVIN_APP_OPEN_UNIT", &AdSettings::appOpenAdUnitId},
    {"ApplovinAd", "bannerAdUnitId", "BALLCOURSE_APPLOVIN_BANNER_UNIT", &AdSettings::bannerAdUnitId},
    {"ApplovinAd", "interstitialAdUnitId", "BALLCOURSE_APPLOVIN_INTERSTITIAL_UNIT", &AdSettings::interstitialAdUnitId},
    {"ApplovinAd", "videoAdUnitId", "BALLCOURSE_APPLOVIN_VIDEO_UNIT", &AdSettings::videoAdUnitId},
    {"GAMAdController", "AppId", "BALLCOURSE_GAM_APP_ID", &AdSettings::AppId},
    {"GAMAdController", "BannerId", "BALLCOURSE_GAM_BANNER_UNIT", &AdSettings::BannerId},
    {"GAMAdController", "InterstitialId", "BALLCOURSE_GAM_INTERSTITIAL_UNIT", &AdSettings::InterstitialId},
    {"GAMAdController", "RewardedId", "BALLCOURSE_GAM_REWARDED_UNIT", &AdSettings::RewardedId},
    {"GAMAdController", "AppOpenId", "BALLCOURSE_GAM_APP_OPEN_UNIT", &AdSettings::AppOpenId},
    {"GAMAdController", "NativeId", "BALLCOURSE_GAM_NATIVE_UNIT", &AdSettings::NativeId},
};
constexpr const char* kTestAdsEnv = "BALLCOURSE_GAM_TEST_ADS";
// A settings file is a few hundred bytes; a FIFO or a device named by mistake is not read at all.
constexpr std::size_t kMaxFileBytes = 64 * 1024;

void ReadFile(const std::string& path, AdSettings& out) {
  std::string problem;
  const std::optional<std::string> text = platform::Files::ReadRegularFile(path, kMaxFileBytes, problem);
  // Tested apart from the missing text below: a problem is warned about, while no text without a
  // problem returns quietly.
  if (!problem.empty()) platform::Log::Warning("Ads settings: " + path + " is not read (" + problem + "); it is ignored");
  if (!text) return;
  // No exceptions, and the parser's message is not logged: it could quote a key.
  const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
  // With exceptions off, a parse error yields a discarded value, which is not an object, so
  // malformed text and a valid top-level array both end here.
  if (!doc.is_object()) {
    platform::Log::Warning("Ads settings: " + path + " is not a JSON object; it is ignored");
    return;
  }
  for (const TextSetting& s : kTexts) {
    const auto section = doc.find(s.section);
    if (section == doc.end() || !section->is_object()) continue;
    const auto value = section->find(s.key);
    if (value == section->end()) continue;
    if (value->is_string()) {
      out.*s.field = value->get<std::string>();
    } else {
      platform::Log::Warning(std::string("Ads settings: ") + s.section + "." + s.key + " is not a string; it is ignored");
    }
  }
  // A testAds of another type, such as the string "true", is passed over without a warning and the
  // default false stays.
  if (const auto gam = doc.find("GAMAdController"); gam != doc.end() && gam->is_object()) {
    if (const auto test = gam->find("testAds"); test != gam->end() && test->is_boolean()) out.testAds = test->get<bool>();
  }
}

}  // namespace

bool IsWellFormedSdkKey(const std::string& key) {
  if (key.size() != 86) return false;
  for (const char c : key) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
    if (!ok) return false;
  }
  return true;
}

AdSettings ReadAdSettings(const std::string& path, const EnvLookup& env) {
  AdSettings settings;
  ReadFile(path, settings);
  for (const TextSetting& s : kTexts) {
    // Null means unset. A variable that is set but empty still wins and blanks what the file gave.
    if (const char* value = env(s.env)) settings.*s.field = value;
  }
  if (const char* test = env(kTestAdsEnv)) {
    const std::string v = test;
    // Once set, the variable decides alone: "1" and "true" turn test ads on, while "TRUE" or "yes"
    // turns them off even if the file said true.
    settings.testAds = v == "1" || v == "true";
  }
  // An ill-formed key is reported but still returned; an empty one counts as not configured.
  if (!settings.applovinSdkKey.empty() && !IsWellFormedSdkKey(settings.applovinSdkKey))
    platform::Log::Warning("Ads settings: applovinSdkKey is not 86 letters, digits or '-'");
  return settings;
}

AdSettings LoadAdSettings() {
  const char* configured = std::getenv("BALLCOURSE_ADS_CONFIG");
  // Here, unlike in the overrides, an empty variable counts as unset.
  const std::string path = configured != nullptr && *configured != '\0'
                               ? std::string(configured)
                               : platform::Device::PathJoin(platform::Device::persistentDataPath(), "ads_settings.json");
  return ReadAdSettings(path, [](const char* name) { return std::getenv(name); });
}

void AdSettings::ApplyTo(ApplovinAd& applovin) const {
  // Narrowing both sides to the shared base copies the account fields alone and leaves the
  // adapter's flags and references untouched.
  static_cast<ApplovinAdUnits&>(applovin) = static_cast<const ApplovinAdUnits&>(*this);
}

void AdSettings::ApplyTo(GAMAdController& gam) const {
  static_cast<GAMAdUnits&>(gam) = static_cast<const GAMAdUnits&>(*this);
}
