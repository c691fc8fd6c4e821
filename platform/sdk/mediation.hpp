#pragma once

#include <cstdint>
#include <string>

#include "platform/core/event.hpp"
#include "platform/core/world.hpp"
#include "platform/sdk/ad_script.hpp"

// Stand-in for the ad-mediation SDK: configuration and initialisation, a banner, and
// interstitial, rewarded and app-open ads by ad unit, each with its events (multicast, raised
// on the frame loop). Loads and shows end as the script says; a shown ad stays on the test-ad
// screen until the player (or a test) closes it. Nothing reaches a network.
namespace platform::sdk {

struct AdInfo {
  std::string adUnitIdentifier;
  std::string networkName;
  std::string format;
  double revenue = 0.0;
  std::string ToString() const;
};

struct ErrorInfo {
  int code = 0;
  std::string message;
  std::string ToString() const;
};

enum class BannerPosition { TopCenter, BottomCenter };

class MediationSdk final : public WorldService {
 public:
  static constexpr const char* kNetworkName = "Stand-in Network";

  explicit MediationSdk(World& world);
  static MediationSdk& Of(World& world) { return world.Service<MediationSdk>(); }

  // ---- Configuration -------------------------------------------------------------------------
  void SetHasUserConsent(bool consent);
  void SetIsAgeRestrictedUser(bool restricted);
  void SetSdkKey(const std::string& key);
  void SetUserId(const std::string& id);
  // Initialises once; `initialized` is raised when it is done. Later calls change nothing.
  void InitializeSdk();
  bool IsInitialized() const { return initialized_; }
  Event<> initialized;

  // ---- Banner --------------------------------------------------------------------------------
  // Creates (or re-creates) the banner and loads it.
  void CreateBanner(const std::string& ad_unit, BannerPosition position);
  void ShowBanner(const std::string& ad_unit);
  void HideBanner(const std::string& ad_unit);
  struct BannerEvents {
    Event<const std::string&, const AdInfo&> loaded;
    Event<const std::string&, const ErrorInfo&> loadFailed;
    Event<const std::string&, const AdInfo&> clicked;
    Event<const std::string&, const AdInfo&> revenuePaid;
    Event<const std::string&, const AdInfo&> expanded;
    Event<const std::string&, const AdInfo&> collapsed;
  } banner;

  // ---- Full-screen formats -------------------------------------------------------------------
  struct FullScreenEvents {
    Event<const std::string&, const AdInfo&> loaded;
    Event<const std::string&, const ErrorInfo&> loadFailed;
    Event<const std::string&, const AdInfo&> displayed;
    Event<const std::string&, const AdInfo&> clicked;
    Event<const std::string&, const AdInfo&> revenuePaid;
    Event<const std::string&, const AdInfo&> hidden;
    Event<const std::string&, const ErrorInfo&, const AdInfo&> displayFailed;
    Event<const std::string&, const AdInfo&> rewardReceived;  // rewarded only
  };
  FullScreenEvents interstitial;
  FullScreenEvents rewarded;
  FullScreenEvents appOpen;

  bool IsInterstitialReady(const std::string& ad_unit) const { return IsReady(AdFormat::Interstitial, ad_unit); }
  void LoadInterstitial(const std::string& ad_unit) { Load(AdFormat::Interstitial, ad_unit); }
  // No placement and no custom data.
  void ShowInterstitial(const std::string& ad_unit) { Show(AdFormat::Interstitial, ad_unit); }
  bool IsRewardedAdReady(const std::string& ad_unit) const { return IsReady(AdFormat::Rewarded, ad_unit); }
  void LoadRewardedAd(const std::string& ad_unit) { Load(AdFormat::Rewarded, ad_unit); }
  void ShowRewardedAd(const std::string& ad_unit) { Show(AdFormat::Rewarded, ad_unit); }
  bool IsAppOpenAdReady(const std::string& ad_unit) const { return IsReady(AdFormat::AppOpen, ad_unit); }
  void LoadAppOpenAd(const std::string& ad_unit) { Load(AdFormat::AppOpen, ad_unit); }
  void ShowAppOpenAd(const std::string& ad_unit) { Show(AdFormat::AppOpen, ad_unit); }

  // ---- Stand-in controls ---------------------------------------------------------------------
  AdScript& script() { return script_; }
  // Initialisation completes `delay` real seconds after the first call; a negative delay: never.
  void SetInitDelay(float delay) { init_delay_ = delay; }
  // While a message is set, every call above except the queries throws SdkError with it.
  void FailCalls(std::string message) { fail_message_ = std::move(message); }
  // The SDK refreshes its banner: "loaded" again for the current banner.
  void RefreshBanner();
  // Events an open ad raises on the SDK's side.
  void PayRevenue(AdFormat format);
  void ClickAd(AdFormat format);

  bool hasUserConsent() const { return consent_; }
  bool isAgeRestrictedUser() const { return age_restricted_; }
  bool hasSdkKey() const { return !sdk_key_.empty(); }
  const std::string& sdkKey() const { return sdk_key_; }
  const std::string& userId() const { return user_id_; }
  int initializeCalls() const { return initialize_calls_; }
  int bannersCreated() const { return banners_created_; }
  bool bannerShowing() const { return banner_shown_; }

 private:
  struct Ready {
    bool ready = false;
    std::string ad_unit;
  };

  bool IsReady(AdFormat format, const std::string& ad_unit) const;
  void Load(AdFormat format, const std::string& ad_unit);
  void Show(AdFormat format, const std::string& ad_unit);
  FullScreenEvents& EventsOf(AdFormat format);
  AdInfo InfoFor(AdFormat format, const std::string& ad_unit) const;
  void ThrowIfFailing() const;

  AdScript script_;
  std::array<Ready, kAdFormatCount> ready_{};
  float init_delay_ = 0.0f;
  std::string fail_message_;
  bool consent_ = false;
  bool age_restricted_ = false;
  std::string sdk_key_;
  std::string user_id_;
  int initialize_calls_ = 0;
  bool initialized_ = false;
  int banners_created_ = 0;
  std::uint64_t banner_generation_ = 0;  // a re-created banner drops the old one's pending load
  std::string banner_unit_;
  bool banner_loaded_ = false;
  bool banner_shown_ = false;
  std::string open_unit_;
  AdFormat open_format_ = AdFormat::Interstitial;
  bool open_ = false;
};

}  // namespace platform::sdk
