/*
 * Turns the mediation SDK's callbacks into loaded flags, retries and reports to `events`. Init
 * sets up the SDK, then the interstitial and rewarded formats a second apart, and each of those
 * two subscribes its handlers before asking for its first ad. After that, a failed load books
 * another by name with a growing delay, and a closed ad leads to the next request. The banner is
 * created on demand, and the app-open format starts from the SDK's initialized event.
 */
#include "ads/applovin_ad.hpp"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/core/world.hpp"
#include "platform/core/log.hpp"
#include "platform/device/prefs.hpp"
#include "platform/scheduling/scheduler.hpp"
#include "platform/scheduling/waits.hpp"

namespace {

using platform::sdk::AdInfo;
using platform::sdk::ErrorInfo;

// 2, 4, 8, ... seconds, at most 64.
float RetryDelay(int attempt) { return std::exp2(static_cast<float>(std::min(6, attempt))); }

void LogFailure(const std::exception& e, const char* suffix) { platform::Log::Info(std::string(e.what()) + suffix); }

}  // namespace

const platform::MethodTable* ApplovinAd::Methods() const {
  // The names passed to Invoke for delayed retries must match entries here.
  static const platform::MethodTable table{
      {"ShowBanner", platform::Bind(&ApplovinAd::ShowBanner)},
      {"LoadInterstitial", platform::Bind(&ApplovinAd::LoadInterstitial)},
      {"LoadRewardedAd", platform::Bind(&ApplovinAd::LoadRewardedAd)},
  };
  return &table;
}

void ApplovinAd::InitializeAndLoadApplovin() { platform::StartRoutine(*this, Init()); }

platform::Routine ApplovinAd::Init() {
  InitializeSdk();
  co_await platform::WaitForSeconds(1.0f);
  InitializeInterstitialAds();
  co_await platform::WaitForSeconds(1.0f);
  InitializeRewardedAds();
}

void ApplovinAd::InitializeSdk() {
  try {
    platform::sdk::MediationSdk& sdk = Sdk();
    // ShowBanner and two of the full-screen show methods return here while the SDK is not
    // initialised. The handler must be added just once, but the settings below are sent again each
    // time.
    if (!init_handler_subscribed_) {
      sdk.initialized.Add(*this, &ApplovinAd::OnSdkInitialized);
      init_handler_subscribed_ = true;
    }
    // The player's answer on the privacy screen; anything but 1 is no consent.
    sdk.SetHasUserConsent(platform::Prefs::GetInt("Consent", 0) == 1);
    sdk.SetIsAgeRestrictedUser(false);
    sdk.SetSdkKey(applovinSdkKey);
    sdk.SetUserId("USER_ID");
    // Comes last so that consent, key and user id are in place when the SDK starts.
    sdk.InitializeSdk();
  } catch (const std::exception& e) {
    LogFailure(e, " -- Applovin Initialization");
  }
}

void ApplovinAd::UpdateConsent() {
  try {
    Sdk().SetHasUserConsent(platform::Prefs::GetInt("Consent", 0) == 1);
  } catch (const std::exception& e) {
    LogFailure(e, " -- Consent");
  }
}

void ApplovinAd::OnSdkInitialized() {
  sdkInitialized = true;
  // Should the event fire again, a second subscription would report and reload twice for one
  // dismissal.
  if (!app_open_handler_subscribed_) {
    Sdk().appOpen.hidden.Add(*this, &ApplovinAd::OnAppOpenDismissedEvent);
    app_open_handler_subscribed_ = true;
  }
  ShowAppOpen();  // nothing is loaded yet: this asks for the first app-open ad
}

// ---- Banner --------------------------------------------------------------------------------

void ApplovinAd::InitializeBannerAds() {
  // After the first load that counted, this returns at once, and the same banner is shown and
  // hidden from then on.
  if (isBannerLoaded) return;
  try {
    platform::sdk::MediationSdk& sdk = Sdk();
    if (!banner_handlers_subscribed_) {
      // Set before the handlers are added, so an exception partway cannot lead to a second set on
      // the next try.
      banner_handlers_subscribed_ = true;
      sdk.banner.loaded.Add(*this, [this](const std::string&, const AdInfo& info) {
        platform::Log::Info("Banner Ready");
        // A load counts only while no banner is up; otherwise isBannerLoaded stays false and a
        // later ShowBanner asks again. The flag must be set before the ShowBanner call, which
        // would otherwise create the banner anew instead of showing it.
        if (!events->AnyBannerShowing()) {
          isBannerLoaded = true;
          ShowBanner();
        }
        platform::Log::Info(info.networkName);
      });
      sdk.banner.loadFailed.Add(*this, [this](const std::string&, const ErrorInfo&) {
        // The pause is 2 s every time, with no growth. ShowBanner finds nothing loaded and comes
        // back to InitializeBannerAds, until a load succeeds or ads are removed.
        platform::Invoke(*this, "ShowBanner", 2.0f);
        events->BannerHidden(AdNetwork::Applovin);
      });
      sdk.banner.clicked.Add(*this, [](const std::string&, const AdInfo&) {});
      sdk.banner.revenuePaid.Add(*this, [](const std::string&, const AdInfo&) {});
      sdk.banner.expanded.Add(*this, [](const std::string&, const AdInfo&) {});
      sdk.banner.collapsed.Add(*this, [](const std::string&, const AdInfo&) {});
    }
    sdk.CreateBanner(bannerAdUnitId, platform::sdk::BannerPosition::BottomCenter);
  } catch (...) {  // dropped silently: the facade asks again
  }
}

void ApplovinAd::ShowBanner() {
  // The retry and the loaded handler come here too, not only the facade, which checks this first.
  if (events->AdsRemoved()) return;
  // There are three cases: loaded with none up is shown here; loaded while one is up asks for no
  // new banner; not loaded goes on to create one, starting the SDK first if it is not initialised.
  if (isBannerLoaded && !events->AnyBannerShowing()) {
    Sdk().ShowBanner(bannerAdUnitId);
    events->BannerShown(AdNetwork::Applovin);
    return;
  }
  if (!sdkInitialized) InitializeSdk();
  if (!isBannerLoaded) InitializeBannerAds();
}

void ApplovinAd::HideBanner() {
  // Before a banner has loaded there is nothing to hide, and nothing is reported.
  if (!isBannerLoaded) return;
  Sdk().HideBanner(bannerAdUnitId);
  events->BannerHidden(AdNetwork::Applovin);
}

// ---- Interstitial --------------------------------------------------------------------------

void ApplovinAd::InitializeInterstitialAds() {
  // Meant to run once, from Init: these handlers have no guard flag, so a second run would double
  // each report and retry.
  platform::sdk::MediationSdk::FullScreenEvents& sdk_events = Sdk().interstitial;
  sdk_events.loaded.Add(*this, [this](const std::string& unit, const AdInfo& info) {
    platform::Log::Info("Interstitial Loaded  " + unit + "  " + info.ToString());
    interstialLoaded = true;
    interstitialRetryAttemp = 0;
  });
  sdk_events.loadFailed.Add(*this, [this](const std::string& unit, const ErrorInfo& error) {
    platform::Log::Info("Interstitial failed  " + unit + "  " + error.ToString());
    // Counted before the delay is worked out: the first failure waits 2 s, the second 4 s, the
    // sixth and later ones 64 s. A successful load sets the count back to 0.
    ++interstitialRetryAttemp;
    platform::Invoke(*this, "LoadInterstitial", RetryDelay(interstitialRetryAttemp));
  });
  sdk_events.displayed.Add(*this, [](const std::string&, const AdInfo&) {});
  sdk_events.clicked.Add(*this, [](const std::string&, const AdInfo&) {});
  sdk_events.hidden.Add(*this, [this](const std::string&, const AdInfo&) {
    // The facade's top-up asks IsInterstitialLoaded a second later and would skip this network if
    // the flag were still true.
    interstialLoaded = false;
    events->InterstitialClosed();
  });
  sdk_events.displayFailed.Add(*this, [this](const std::string& unit, const ErrorInfo& error, const AdInfo&) {
    platform::Log::Info("Interstitial failed to display  " + unit + "  " + error.ToString());
    // InterstitialClosed is not reported here, so the game's callback does not run and the time
    // gate is not restarted.
    LoadInterstitial();
  });
  LoadInterstitial();
}

void ApplovinAd::LoadInterstitial() {
  // An ad that is already ready is kept, and the flag with it. Otherwise the flag drops until the
  // loaded event sets it again.
  if (Sdk().IsInterstitialReady(interstitialAdUnitId)) return;
  interstialLoaded = false;
  try {
    Sdk().LoadInterstitial(interstitialAdUnitId);
  } catch (const std::exception& e) {
    platform::Log::Info(std::string("Error In Loading ") + e.what());
  }
}

void ApplovinAd::ShowInterstitialAd() {
  platform::Log::Info("Show Interstitial");
  try {
    // The facade picks this network by interstialLoaded, but the SDK's own readiness has the last
    // word; if it says no, nothing is shown.
    if (Sdk().IsInterstitialReady(interstitialAdUnitId)) Sdk().ShowInterstitial(interstitialAdUnitId);
  } catch (const std::exception& e) {
    LogFailure(e, " -- Interstitial Ad");
  }
  if (!sdkInitialized) InitializeSdk();
}

// ---- Rewarded ------------------------------------------------------------------------------

void ApplovinAd::InitializeRewardedAds() {
  // Like the interstitial handlers, these are added without a guard and belong to a single run of
  // Init.
  platform::sdk::MediationSdk::FullScreenEvents& sdk_events = Sdk().rewarded;
  sdk_events.loaded.Add(*this, [this](const std::string&, const AdInfo&) {
    isVideoAdLoaded = true;
    retryAttempt = 0;
  });
  sdk_events.loadFailed.Add(*this, [this](const std::string&, const ErrorInfo&) {
    ++retryAttempt;
    platform::Invoke(*this, "LoadRewardedAd", RetryDelay(retryAttempt));
  });
  // The payout is here, as the video starts, however the player leaves it.
  sdk_events.displayed.Add(*this, [this](const std::string&, const AdInfo&) { events->RewardPaid(); });
  sdk_events.clicked.Add(*this, [](const std::string&, const AdInfo&) {});
  sdk_events.revenuePaid.Add(*this, [](const std::string&, const AdInfo&) {});
  sdk_events.hidden.Add(*this, [this](const std::string&, const AdInfo&) {
    // This clears isVideoAdLoaded and requests the next video at once. The report then starts the
    // facade's top-up, which covers GAM and asks here again a second later only if no video has
    // loaded by then.
    LoadRewardedAd();
    events->RewardedClosed();
  });
  sdk_events.displayFailed.Add(*this,
                               [this](const std::string&, const ErrorInfo&, const AdInfo&) { LoadRewardedAd(); });
  // Nothing is paid here: the displayed handler has already done so, and paying again would reward
  // one video twice.
  sdk_events.rewardReceived.Add(*this, [](const std::string&, const AdInfo&) {});
  LoadRewardedAd();
}

void ApplovinAd::LoadRewardedAd() {
  // Unlike LoadInterstitial, this does not ask whether an ad is ready: each call drops the flag
  // and sends a request.
  isVideoAdLoaded = false;
  try {
    Sdk().LoadRewardedAd(videoAdUnitId);
  } catch (...) {  // dropped silently, as the load's own failures are retried
  }
}

void ApplovinAd::ShowRewardedAd() {
  try {
    if (Sdk().IsRewardedAdReady(videoAdUnitId)) Sdk().ShowRewardedAd(videoAdUnitId);
  } catch (const std::exception& e) {
    LogFailure(e, " -- Rewarded");
  }
  if (!sdkInitialized) InitializeSdk();
}

// ---- App-open ------------------------------------------------------------------------------

bool ApplovinAd::IsAppOpenLoaded() { return Sdk().IsAppOpenAdReady(appOpenAdUnitId); }

void ApplovinAd::ShowAppOpen() {
  if (events->AdsRemoved()) return;
  try {
    // A player who has not answered yet reads as 0, so for them no app-open ad is shown or even
    // loaded.
    if (platform::Prefs::GetInt("Consent", 0) != 1) return;
    if (Sdk().IsAppOpenAdReady(appOpenAdUnitId)) {
      Sdk().ShowAppOpenAd(appOpenAdUnitId);
    } else {
      // The ad is not shown on arrival; a later call finds it ready and shows it.
      Sdk().LoadAppOpenAd(appOpenAdUnitId);
    }
  } catch (const std::exception& e) {
    LogFailure(e, " -- App Open");
  }
}

void ApplovinAd::OnAppOpenDismissedEvent(const std::string&, const AdInfo&) {
  // The banner is brought back first, then the next ad is requested for a later ShowAppOpen.
  events->AppOpenClosed();
  Sdk().LoadAppOpenAd(appOpenAdUnitId);
}
