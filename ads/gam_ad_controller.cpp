/*
 * Loads, shows and destroys interstitial, rewarded, app-open and banner ads through the ad SDK and
 * reports outcomes to the facade behind `events`. InitializeAdNetwork starts the chain: on success
 * the app-open ad is requested at once and LoadAds requests the other two full-screen ads. These
 * three formats share RequestLoad and DestroyHeld, steered by a FullScreenKind. Callbacks may come
 * after this object is gone, so the load, initialisation and posted ones check a Ref first. The
 * banner has its own path, where a finished load leads back into ShowBannerAd.
 */
#include "ads/gam_ad_controller.hpp"

#include <optional>
#include <utility>

#include "platform/core/world.hpp"
#include "platform/core/log.hpp"
#include "platform/scheduling/waits.hpp"

namespace {

using platform::Log;
using platform::sdk::AdError;
using platform::sdk::AdFormat;
using platform::sdk::FullScreenAd;

}  // namespace

// What the three full-screen formats log, and at which level their load errors go.
struct GAMAdController::FullScreenKind {
  AdFormat format;
  // Pointer to the member that holds this format's ad, which lets RequestLoad and DestroyHeld fill
  // or clear the right slot without a switch on the format.
  std::shared_ptr<FullScreenAd> GAMAdController::*held;
  const char* name;  // "Interstitial", "Rewarded", "App open"
  const char* lower;
  const char* unexpected;
  platform::LogLevel errorLevel;
};

const GAMAdController::FullScreenKind GAMAdController::kInterstitial{
    AdFormat::Interstitial, &GAMAdController::_interstitialAd, "Interstitial", "interstitial",
    "Unexpected error: Interstitial load event fired with null ad and null error.", platform::LogLevel::Error};
const GAMAdController::FullScreenKind GAMAdController::kRewarded{
    AdFormat::Rewarded, &GAMAdController::_rewardedAd, "Rewarded", "rewarded",
    "Unexpected error: Rewarded load event fired with null ad and null error.", platform::LogLevel::Info};
const GAMAdController::FullScreenKind GAMAdController::kAppOpen{
    AdFormat::AppOpen, &GAMAdController::_appOpenAd, "App open", "app open",
    "Unexpected error: App open ad load event fired with  null ad and null error.", platform::LogLevel::Info};

void GAMAdController::RequestLoad(const FullScreenKind& kind, const std::string& ad_unit,
                                  void (*on_held)(GAMAdController&, FullScreenAd&)) {
  Log::Info(std::string("Loading ") + kind.lower + " ad.");
  platform::Ref<GAMAdController> self(*this);
  // `kind` may be captured by reference because the callers pass the static kInterstitial,
  // kRewarded or kAppOpen, which outlive the request. A kind built on the stack would dangle here.
  Sdk().Load(kind.format, ad_unit, {}, [self, &kind, on_held](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error) {
    GAMAdController* me = self.get();
    if (me == nullptr) return;
    // An error wins even if an ad came with it. With neither error nor ad, the kind's `unexpected`
    // text is logged; in both cases the slot keeps what it held.
    if (error) {
      Log::Write(kind.errorLevel, std::string(kind.name) + " ad failed to load an ad with error : " + error->ToString());
      return;
    }
    if (!ad) {
      Log::Write(kind.errorLevel, kind.unexpected);
      return;
    }
    Log::Info(std::string(kind.name) + " ad loaded with response : " + ad->GetResponseInfo());
    me->*kind.held = ad;
    on_held(*me, *ad);
  });
}

void GAMAdController::DestroyHeld(const FullScreenKind& kind) {
  // A reference to the slot itself, so that clearing it below empties the member. A copy would
  // leave the destroyed ad in place, and the next load or show would still call CanShowAd on it.
  std::shared_ptr<FullScreenAd>& held = this->*kind.held;
  if (!held) return;
  Log::Info(std::string("Destroying ") + kind.lower + " ad.");
  held->Destroy();
  held = nullptr;
}

void GAMAdController::OnCreated() { Sdk().appStateChanged.Add(*this, &GAMAdController::OnAppStateChanged); }

void GAMAdController::OnDestroyed() {
  // Looked up, not made: at teardown the SDK may never have been used.
  if (auto* sdk = world().FindService<platform::sdk::AdNetworkSdk>())
    sdk->appStateChanged.Remove(*this, &GAMAdController::OnAppStateChanged);
}

void GAMAdController::SwitchBetweenTestOrRealAds() {
  using Sdk = platform::sdk::AdNetworkSdk;
  AppOpenId = Sdk::kTestAppOpenUnit;
  BannerId = Sdk::kTestBannerUnit;
  InterstitialId = Sdk::kTestInterstitialUnit;
  RewardedId = Sdk::kTestRewardedUnit;
  NativeId = Sdk::kTestNativeUnit;
}

void GAMAdController::InitializeAdNetwork() {
  // The test units must be in place before any request, because the load methods read the id
  // members at the moment they are called.
  if (testAds) SwitchBetweenTestOrRealAds();
  Log::Info("Initializing the ad network SDK.");
  Sdk().SetRaiseAdEventsOnMainThread(true);
  platform::Ref<GAMAdController> self(*this);
  Sdk().Initialize([self](const platform::sdk::InitStatus* status) {
    GAMAdController* me = self.get();
    if (me == nullptr) return;
    if (status == nullptr) {
      Log::Error("Ad network SDK initialization failed.");
      return;
    }
    // The Ref is checked again inside the posted step, since the adapter can go away between this
    // callback and the executor's run. After a failed initialisation nothing is posted:
    // isSdkInitialized stays false and no ad is requested from here.
    me->ExecuteThread([self] {
      GAMAdController* adapter = self.get();
      if (adapter == nullptr) return;
      adapter->isSdkInitialized = true;
      Log::Info("Ad network SDK initialization complete.");
      adapter->LoadAppOpenAd();
      platform::StartRoutine(*adapter, adapter->LoadAds());
    });
  });
}

// Spaces the requests out: the interstitial goes about 1 s after initialisation and the rewarded
// video about 2 s after, while the app-open request was made before this routine started.
platform::Routine GAMAdController::LoadAds() {
  co_await platform::WaitForSeconds(1.0f);
  LoadInterstitialAd();
  co_await platform::WaitForSeconds(1.0f);
  LoadRewardedAd();
}

void GAMAdController::ExecuteThread(std::function<void()> action) {
  // The closure owns the moved action because it runs after this call may have returned. Actions
  // must therefore capture values or a Ref, not references to the caller's locals.
  Sdk().ExecuteInUpdate([action = std::move(action)] {
    if (action) action();
  });
}

void GAMAdController::Post(void (GAMAdController::*step)()) {
  platform::Ref<GAMAdController> self(*this);
  ExecuteThread([self, step] {
    if (GAMAdController* me = self.get()) (me->*step)();
  });
}

// ---- Interstitial --------------------------------------------------------------------------

bool GAMAdController::IsInterstitialLoaded() { return _interstitialAd && _interstitialAd->CanShowAd(); }

// Keeps an ad that can still be shown, so repeated calls cost no new request once one is ready.
// The rewarded and app-open loads differ: they drop whatever they hold and ask again.
void GAMAdController::LoadInterstitialAd() {
  if (_interstitialAd) {
    if (_interstitialAd->CanShowAd()) return;
    DestroyInterstitialAd();
  }
  // The lambda has to stay without captures to convert to the plain function pointer RequestLoad
  // takes, which is why the adapter and the ad come in as parameters.
  RequestLoad(kInterstitial, InterstitialId, [](GAMAdController& me, FullScreenAd& ad) {
    ad.fullScreenClosed.Add(me, [&me] { me.Post(&GAMAdController::InterstitialClosed); });
    ad.fullScreenFailed.Add(me, [&me](const AdError&) { me.Post(&GAMAdController::InterstitialClosed); });
  });
}

// Serves both a close and a failure to open, so the facade hears of an end either way and nothing
// waiting on the interstitial is left hanging.
void GAMAdController::InterstitialClosed() {
  events->InterstitialClosed();
  Log::Info("Interstitial ad full screen content closed.");
}

void GAMAdController::ShowInterstitialAd() {
  if (IsInterstitialLoaded()) {
    Log::Info("Showing interstitial ad.");
    _interstitialAd->Show();
  } else {
    Log::Info("Interstitial ad is not ready yet.");
  }
}

void GAMAdController::DestroyInterstitialAd() { DestroyHeld(kInterstitial); }

// ---- Rewarded ------------------------------------------------------------------------------

bool GAMAdController::IsRewardedLoaded() { return _rewardedAd && _rewardedAd->CanShowAd(); }

void GAMAdController::LoadRewardedAd() {
  if (_rewardedAd) DestroyRewardedAd();
  RequestLoad(kRewarded, RewardedId, [](GAMAdController& me, FullScreenAd& ad) {
    ad.fullScreenClosed.Add(me, [&me] { me.Post(&GAMAdController::RewardedClosed); });
    ad.fullScreenFailed.Add(me, [&me](const AdError& failure) {
      // A video that never opened pays nothing; the reward slot waits for one that shows.
      me.ExecuteThread([self = platform::Ref<GAMAdController>(me), text = failure.ToString()] {
        GAMAdController* adapter = self.get();
        if (adapter == nullptr) return;
        adapter->events->RewardedFailedToShow();
        Log::Info("Rewarded ad failed to open full screen content with error : " + text);
      });
    });
  });
}

// Reached only from the close event. Failures take their own route above; sending them here, as
// the interstitial does, would pay for a video that never opened.
void GAMAdController::RewardedClosed() {
  Log::Info("Rewarded ad full screen content closed.");
  events->RewardPaid();
}

void GAMAdController::ShowRewardedAd() {
  if (IsRewardedLoaded()) {
    Log::Info("Showing rewarded ad.");
    // The payout waits for the close, however early the player closes.
    _rewardedAd->Show([](const platform::sdk::Reward&) {});
  } else {
    Log::Info("Rewarded ad is not ready yet.");
  }
}

void GAMAdController::DestroyRewardedAd() { DestroyHeld(kRewarded); }

// ---- App-open ------------------------------------------------------------------------------

bool GAMAdController::IsAppOpenLoaded() { return _appOpenAd && _appOpenAd->CanShowAd(); }

void GAMAdController::LoadAppOpenAd() {
  if (_appOpenAd) DestroyAppOpenAd();
  RequestLoad(kAppOpen, AppOpenId, [](GAMAdController& me, FullScreenAd& ad) {
    // TIMEOUT is 4 * 60 * 60 = 14400 seconds, so an ad loaded at 10:00 notes 14:00.
    me._expireTime = platform::Clock::Now().AddSeconds(TIMEOUT);
    ad.fullScreenClosed.Add(me, [&me] { me.Post(&GAMAdController::AppOpenClosed); });
    ad.fullScreenFailed.Add(me, [&me](const AdError&) { me.Post(&GAMAdController::AppOpenClosed); });
  });
}

// Also runs when the ad failed to open. The reload destroys the used ad and requests the next, so
// one can be ready for the next return to the foreground.
void GAMAdController::AppOpenClosed() {
  Log::Info("App open ad full screen content closed.");
  events->AppOpenClosed();
  LoadAppOpenAd();
}

void GAMAdController::ShowAppOpenAd() {
  if (IsAppOpenLoaded()) {
    Log::Info("Showing app open ad.");
    _appOpenAd->Show();
  } else {
    // The ad requested here is not shown when it arrives; it only fills the slot for a later call.
    // This is also how a failed load gets another try.
    LoadAppOpenAd();
    Log::Info("App open ad is not ready yet.");
  }
}

void GAMAdController::DestroyAppOpenAd() { DestroyHeld(kAppOpen); }

void GAMAdController::OnAppStateChanged(platform::sdk::AppState state) {
  Log::Info("App State changed to : " + std::string(platform::sdk::ToString(state)));
  // Held back by the no-ads flag like the facade's own app-open request.
  if (state == platform::sdk::AppState::Foreground && !events->AdsRemoved()) ShowAppOpenAd();
}

// ---- Banner (nothing in the game asks this network for one) --------------------------------

void GAMAdController::CreateBannerView() {
  Log::Info("Creating banner view.");
  if (_bannerView) {
    DestroyBannerAd();
    events->BannerHidden(AdNetwork::GAM);
  }
  _bannerView = Sdk().CreateBannerView(
      BannerId, platform::sdk::AdSize::AnchoredAdaptiveBannerPortrait(world().screen().width),
      platform::sdk::AdPosition::Bottom);
  _bannerView->loaded.Add(*this, [this] {
    // Read at the event rather than in the posted step, since the view may have been destroyed or
    // replaced by then.
    const std::string response = _bannerView ? _bannerView->GetResponseInfo() : std::string();
    ExecuteThread([self = platform::Ref<GAMAdController>(*this), response] {
      if (GAMAdController* me = self.get()) {
        Log::Info("Banner view loaded an ad with response : " + response);
        me->ShowBannerAd();
      }
    });
  });
  _bannerView->loadFailed.Add(*this, [this](const AdError& error) {
    ExecuteThread([self = platform::Ref<GAMAdController>(*this), text = error.ToString()] {
      GAMAdController* me = self.get();
      if (me == nullptr) return;
      Log::Info("Banner view failed to load an ad with error : " + text);
      me->events->BannerHidden(AdNetwork::GAM);
    });
  });
  Log::Info("Banner view created.");
}

void GAMAdController::LoadBannerAd() {
  if (_bannerView) return;
  // Creation comes first because it sets `_bannerView` and subscribes the load handlers, so the
  // result of LoadAd below finds them in place.
  CreateBannerView();
  Log::Info("Loading banner ad.");
  _bannerView->LoadAd({});
}

void GAMAdController::ShowBannerAd() {
  if (!_bannerView) {
    // Without a view this only starts a load. The loaded handler then calls ShowBannerAd again,
    // and that second pass finds the view and goes on to show it.
    LoadBannerAd();
    return;
  }
  if (events->AnyBannerShowing()) return;
  Log::Info("Showing banner view.");
  events->BannerShown(AdNetwork::GAM);  // the facade takes the mediation banner down first
  _bannerView->Show();
}

// Keeps the view, so a later ShowBannerAd can bring it back without a new load; DestroyBannerAd
// gives it up.
void GAMAdController::HideBannerAd() {
  if (!_bannerView) return;
  Log::Info("Hiding banner view.");
  events->BannerHidden(AdNetwork::GAM);
  _bannerView->Hide();
}

void GAMAdController::DestroyBannerAd() {
  if (!_bannerView) return;
  Log::Info("Destroying banner view.");
  events->BannerHidden(AdNetwork::GAM);
  _bannerView->Destroy();
  _bannerView = nullptr;
}
