#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/event.hpp"
#include "platform/core/world.hpp"
#include "platform/sdk/ad_script.hpp"

// Stand-in for the second ad network's SDK: initialisation with a completion, a main-thread
// executor, an app-state notifier, full-screen ads loaded by ad unit (interstitial, rewarded,
// app-open) and a banner view. Loads and shows end as the script says; a shown ad stays on the
// test-ad screen until the player (or a test) closes it. Nothing reaches a network.
namespace platform::sdk {

enum class AppState { Background, Foreground };
std::string_view ToString(AppState state);

struct AdRequest {};

struct AdError {
  int code = 0;
  std::string message;
  std::string ToString() const;
};

struct InitStatus {
  std::string description = "Ready";
};

struct Reward {
  std::string type = "reward";
  double amount = 1.0;
};

struct AdSize {
  int width = 320;
  int height = 50;
  // The anchored adaptive banner for a portrait screen of this width.
  static AdSize AnchoredAdaptiveBannerPortrait(int width);
};

enum class AdPosition { Top, Bottom };

class AdNetworkSdk;

// A loaded interstitial, rewarded or app-open ad.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
 public:
  FullScreenAd(AdNetworkSdk& sdk, AdFormat format, std::string ad_unit, int response_id);

  AdFormat format() const { return format_; }
  const std::string& adUnit() const { return ad_unit_; }
  // True until the ad has been shown or destroyed.
  bool CanShowAd() const { return !shown_ && !destroyed_; }
  void Show();
  // Rewarded: `on_earned` runs when the player has earned the reward.
  void Show(std::function<void(const Reward&)> on_earned);
  // Frees the ad. One on screen stays until it closes and still reports the close.
  void Destroy() { destroyed_ = true; }
  bool destroyed() const { return destroyed_; }
  std::string GetResponseInfo() const;

  Event<> fullScreenClosed;
  Event<const AdError&> fullScreenFailed;

 private:
  friend class AdNetworkSdk;
  AdNetworkSdk& sdk_;
  AdFormat format_;
  std::string ad_unit_;
  int response_id_;
  bool shown_ = false;
  bool destroyed_ = false;
};

class BannerView : public std::enable_shared_from_this<BannerView> {
 public:
  BannerView(AdNetworkSdk& sdk, std::string ad_unit, AdSize size, AdPosition position);

  void LoadAd(const AdRequest& request);
  void Show();
  void Hide();
  void Destroy();
  std::string GetResponseInfo() const;
  const std::string& adUnit() const { return ad_unit_; }
  AdSize size() const { return size_; }
  AdPosition position() const { return position_; }
  bool visible() const { return visible_ && loaded_ && !destroyed_; }

  Event<> loaded;
  Event<const AdError&> loadFailed;

 private:
  void Refresh();

  AdNetworkSdk& sdk_;
  std::string ad_unit_;
  AdSize size_;
  AdPosition position_;
  bool loaded_ = false;
  bool visible_ = false;
  bool destroyed_ = false;
};

class AdNetworkSdk final : public WorldService {
 public:
  // The SDK's published test ad units.
  static constexpr const char* kTestAppOpenUnit = "standin-test/app-open";
  static constexpr const char* kTestBannerUnit = "standin-test/banner";
  static constexpr const char* kTestInterstitialUnit = "standin-test/interstitial";
  static constexpr const char* kTestRewardedUnit = "standin-test/rewarded";
  static constexpr const char* kTestNativeUnit = "standin-test/native";

  explicit AdNetworkSdk(World& world);
  static AdNetworkSdk& Of(World& world) { return world.Service<AdNetworkSdk>(); }

  void SetRaiseAdEventsOnMainThread(bool on) { main_thread_events_ = on; }
  // Completes later with a status, or with none when initialisation failed.
  void Initialize(std::function<void(const InitStatus*)> on_complete);
  // The main-thread executor: runs the action in the next frame.
  void ExecuteInUpdate(std::function<void()> action);
  // Raised when the app goes to the background or comes back to the foreground.
  Event<AppState> appStateChanged;

  // Completes with the ad, or with an error, or (rarely) with neither.
  using LoadCallback = std::function<void(std::shared_ptr<FullScreenAd>, std::optional<AdError>)>;
  void Load(AdFormat format, const std::string& ad_unit, const AdRequest& request, LoadCallback on_loaded);
  std::shared_ptr<BannerView> CreateBannerView(const std::string& ad_unit, AdSize size, AdPosition position);

  // ---- Stand-in controls ---------------------------------------------------------------------
  AdScript& script() { return script_; }
  // Initialisation completes `delay` real seconds after the call (negative: never).
  void SetInitOutcome(bool succeeds, float delay = 0.0f) {
    init_succeeds_ = succeeds;
    init_delay_ = delay;
  }
  void RaiseAppState(AppState state) { appStateChanged.Invoke(state); }
  // The open rewarded ad pays its reward now (the test-ad screen does it when its countdown ends).
  void GrantReward();
  bool raisesAdEventsOnMainThread() const { return main_thread_events_; }
  int initializeCalls() const { return initialize_calls_; }
  int bannerViewsCreated() const { return banner_views_; }

 private:
  friend class FullScreenAd;
  friend class BannerView;
  void Open(const std::shared_ptr<FullScreenAd>& ad, std::function<void(const Reward&)> on_earned);

  AdScript script_;
  bool main_thread_events_ = false;
  bool init_succeeds_ = true;
  float init_delay_ = 0.0f;
  int initialize_calls_ = 0;
  int banner_views_ = 0;
  int next_response_ = 1;
  std::function<void(const Reward&)> on_earned_;
};

}  // namespace platform::sdk
