/*
 * Plays the second ad network from a script. Load takes the next scripted outcome and later hands
 * back a FullScreenAd; showing that ad leads into AdNetworkSdk::Open, which asks the script again
 * and, if the ad may open, puts it on the shared TestAdScreen. The screen's callbacks then come
 * back as the reward and the close event. Load results and failures go through
 * detail::DeliverLater, so callers hear of them after their own call has returned.
 */
#include "platform/sdk/ad_network.hpp"

#include <algorithm>
#include <utility>

#include "platform/scheduling/scheduler.hpp"
#include "platform/sdk/test_ad_screen.hpp"

namespace platform::sdk {
namespace {

// The app-state notifier hears of the app going away and coming back through focus changes.
class AppStateRelay final : public Behaviour {
 public:
  void OnFocusChanged(bool has_focus) override {
    // FindService can yield null, so a focus change while the SDK service does not exist raises
    // nothing.
    if (AdNetworkSdk* sdk = world().FindService<AdNetworkSdk>())
      sdk->RaiseAppState(has_focus ? AppState::Foreground : AppState::Background);
  }
};

constexpr const char* kBannerOwner = "network";

}  // namespace

std::string_view ToString(AppState state) { return state == AppState::Foreground ? "Foreground" : "Background"; }

std::string AdError::ToString() const {
  return "Code: " + std::to_string(code) + ", Message: " + message;
}

// The division drops the remainder: width 1080 gives height 135, 320 gives 40 and is raised to 50,
// 1600 gives 200 and is cut to 150.
AdSize AdSize::AnchoredAdaptiveBannerPortrait(int width) {
  // About an eighth of the width, within the usual banner heights.
  return AdSize{width, std::clamp(width / 8, 50, 150)};
}

FullScreenAd::FullScreenAd(AdNetworkSdk& sdk, AdFormat format, std::string ad_unit, int response_id)
    : sdk_(sdk), format_(format), ad_unit_(std::move(ad_unit)), response_id_(response_id) {}

void FullScreenAd::Show() { Show(nullptr); }

void FullScreenAd::Show(std::function<void(const Reward&)> on_earned) {
  // shared_from_this needs an ad already owned by a shared_ptr, as Load makes it. The pointer
  // passed on keeps the ad alive until its close or failure event has run.
  sdk_.Open(shared_from_this(), std::move(on_earned));
}

std::string FullScreenAd::GetResponseInfo() const {
  return "{ResponseId: standin-" + std::to_string(response_id_) + ", AdUnit: " + ad_unit_ +
         ", Adapter: stand-in}";
}

BannerView::BannerView(AdNetworkSdk& sdk, std::string ad_unit, AdSize size, AdPosition position)
    : sdk_(sdk), ad_unit_(std::move(ad_unit)), size_(size), position_(position) {}

void BannerView::LoadAd(const AdRequest&) {
  if (destroyed_) return;
  // Taken at the call and not at delivery, so queued outcomes follow the order of the LoadAd calls
  // even when their delays differ.
  const LoadOutcome outcome = sdk_.script_.NextLoad(AdFormat::Banner, ad_unit_);
  // A banner has no event for an empty result, so Empty is as silent as Never.
  if (outcome.kind == LoadOutcome::Kind::Never || outcome.kind == LoadOutcome::Kind::Empty) return;
  detail::DeliverLater(sdk_.world(), outcome.delay, [self = shared_from_this(), outcome] {
    // Checked again because Destroy may have been called during the delay; self keeps the object
    // alive but not in use.
    if (self->destroyed_) return;
    if (outcome.kind == LoadOutcome::Kind::Failed) {
      self->loadFailed.Invoke(AdError{outcome.code, outcome.message});
      return;
    }
    self->loaded_ = true;
    // A Show made before the load takes effect here, and it happens before the event so that
    // handlers find the banner already drawn.
    self->Refresh();
    self->loaded.Invoke();
  });
}

void BannerView::Show() {
  visible_ = true;
  Refresh();
}

void BannerView::Hide() {
  visible_ = false;
  Refresh();
}

void BannerView::Destroy() {
  // Nothing sets this back, so visible() stays false and a later Show cannot bring the banner
  // back.
  destroyed_ = true;
  Refresh();
}

void BannerView::Refresh() {
  TestAdScreen& screen = TestAdScreen::Of(sdk_.world());
  if (visible()) {
    screen.ShowBanner(kBannerOwner, "Test banner (second network)");
  } else {
    screen.HideBanner(kBannerOwner);
  }
}

std::string BannerView::GetResponseInfo() const { return "{AdUnit: " + ad_unit_ + ", Adapter: stand-in}"; }

AdNetworkSdk::AdNetworkSdk(World& world) : WorldService(world) {
  world.Service<Scheduler>();  // made first, so it outlives this service at teardown
  // The service may be first asked for during teardown, when no new scene object should be made.
  if (world.tearingDown()) return;
  SceneObject& relay = world.CreateObject("AppStateNotifier");
  relay.MarkPersistent();
  relay.AddComponent<AppStateRelay>();
}

void AdNetworkSdk::Initialize(std::function<void(const InitStatus*)> on_complete) {
  ++initialize_calls_;
  // The call is counted even when nothing will be delivered.
  if (init_delay_ < 0.0f || !on_complete) return;
  // Copied now, so a later SetInitOutcome does not alter an initialisation already under way.
  const bool succeeds = init_succeeds_;
  detail::DeliverLater(world(), init_delay_, [succeeds, done = std::move(on_complete)] {
    if (succeeds) {
      // The status lives only for the duration of the callback, which must not keep the pointer.
      const InitStatus status;
      done(&status);
    } else {
      done(nullptr);
    }
  });
}

void AdNetworkSdk::ExecuteInUpdate(std::function<void()> action) {
  world().Service<Scheduler>().Post(std::move(action));
}

void AdNetworkSdk::Load(AdFormat format, const std::string& ad_unit, const AdRequest&, LoadCallback on_loaded) {
  // Asked before the callback is checked, so a load without a callback still counts and still uses
  // up a queued outcome.
  const LoadOutcome outcome = script_.NextLoad(format, ad_unit);
  if (outcome.kind == LoadOutcome::Kind::Never || !on_loaded) return;
  const int response = next_response_++;
  detail::DeliverLater(world(), outcome.delay, [this, format, ad_unit, outcome, response, done = std::move(on_loaded)] {
    switch (outcome.kind) {
      case LoadOutcome::Kind::Loaded:
        done(std::make_shared<FullScreenAd>(*this, format, ad_unit, response), std::nullopt);
        break;
      case LoadOutcome::Kind::Failed:
        done(nullptr, AdError{outcome.code, outcome.message});
        break;
      // Never has already returned above, so this is Empty: no ad and no error.
      default:
        done(nullptr, std::nullopt);
        break;
    }
  });
}

std::shared_ptr<BannerView> AdNetworkSdk::CreateBannerView(const std::string& ad_unit, AdSize size,
                                                           AdPosition position) {
  ++banner_views_;
  return std::make_shared<BannerView>(*this, ad_unit, size, position);
}

void AdNetworkSdk::Open(const std::shared_ptr<FullScreenAd>& ad, std::function<void(const Reward&)> on_earned) {
  auto fail_later = [this, ad](AdError error) {
    detail::DeliverLater(world(), 0.0f, [ad, error] { ad->fullScreenFailed.Invoke(error); });
  };
  if (!ad->CanShowAd()) {
    fail_later(AdError{4, "The ad has already been shown or destroyed"});
    return;
  }
  // Set before the script is asked, so an ad that fails to open, by script or because the screen
  // is busy, is used up too and a new one must be loaded.
  ad->shown_ = true;
  const ShowOutcome outcome = script_.NextShow(ad->format());
  if (!outcome.opens) {
    fail_later(AdError{outcome.code, outcome.message});
    return;
  }
  const bool rewarded = ad->format() == AdFormat::Rewarded;
  const bool opened = TestAdScreen::Of(world()).ShowFullScreen(
      "Second network " + std::string(sdk::ToString(ad->format())),
      rewarded ? TestAdScreen::kRewardedCountdown : 0.0f, [this] { GrantReward(); },
      [this, ad] {
        // Closing early forfeits the reward. Clearing comes before the event so that a callback
        // stored by a show made inside a close handler is not wiped.
        on_earned_ = nullptr;
        ad->fullScreenClosed.Invoke();
      });
  if (!opened) {
    fail_later(AdError{1, "Another full-screen ad is showing"});
    return;
  }
  // Stored only once the screen has accepted the ad; a refused show must not replace the callback
  // of the ad still showing. Formats other than Rewarded drop theirs.
  on_earned_ = rewarded ? std::move(on_earned) : nullptr;
}

void AdNetworkSdk::GrantReward() {
  // The callback is taken out before it runs, so one show pays at most once even if both the
  // countdown and a test call this.
  if (auto earned = std::exchange(on_earned_, nullptr)) earned(Reward{});
}

}  // namespace platform::sdk
