/*
 * Carries each ad request from the game to one of the two adapters, and turns the adapters'
 * reports into reloads, callbacks and banner flags. Interstitial and rewarded requests raise the
 * loading overlay and book its removal before a network with a loaded ad is picked. A paid, failed
 * or closed ad then starts top-ups that skip a network already holding one. Waits run as routines
 * or as calls by name, and the names used here are listed in Methods.
 */
#include "ads/ads_controller.hpp"

#include "game/state/gp_database.hpp"
#include "game/state/save_data.hpp"
#include "platform/core/instance.hpp"
#include "platform/core/log.hpp"
#include "platform/device/device.hpp"
#include "platform/scheduling/scheduler.hpp"
#include "platform/scheduling/waits.hpp"

platform::Ref<AdsController> AdsController::Instance;

namespace {
void Show(const platform::Ref<platform::SceneObject>& object, bool shown) {
  if (platform::SceneObject* o = object.get()) o->SetActive(shown);
}
}  // namespace

const platform::MethodTable* AdsController::Methods() const {
  static const platform::MethodTable table{
      {"ShowBanner", platform::Bind(&AdsController::ShowBanner)},
      {"AdLoadingSetOff", platform::Bind(&AdsController::AdLoadingSetOff)},
      {"CheckInternetConnection", platform::Bind(&AdsController::CheckInternetConnection)},
      {"LoadInterstitialAds", platform::Bind(&AdsController::LoadInterstitialAds)},
      {"LoadVideoAds", platform::Bind(&AdsController::LoadVideoAds)},
  };
  return &table;
}

void AdsController::OnCreated() {
  if (Instance) return;  // a second facade neither registers nor persists
  Instance = this;
  AdsFacade::Instance = static_cast<AdsFacade*>(this);
  gameObject().MarkPersistent();
}

void AdsController::OnFirstFrame() { platform::StartRoutine(*this, StartAdNetworks()); }

platform::Routine AdsController::StartAdNetworks() {
  platform::Device::SetSleepTimeout(platform::Device::kNeverSleep);
  co_await platform::WaitForSeconds(0.8f);
  gamAds->InitializeAdNetwork();
  co_await platform::WaitForSeconds(3.0f);
  applovinAd->InitializeAndLoadApplovin();
  platform::InvokeRepeating(*this, "CheckInternetConnection", 1.0f, 4.0f);
}

void AdsController::CheckInternetConnection() {
  Show(noInternetPanel, platform::Device::internetReachability() == platform::Reachability::NotReachable);
}

void AdsController::OnFrame() { adTimeCounter += time().deltaTime(); }

void AdsController::ShowInterstitialAd(bool isTimeBasedAd, AdPriority adPriority) {
  try {
    if (AdsRemoved()) return;
    // Only time-based requests are gated. With adDelay at 20, one made 12 s after the last restart
    // is dropped, not queued, while a request with isTimeBasedAd false passes at any time.
    if (isTimeBasedAd && adTimeCounter < adDelay) return;
    Show(adLoadingImage, true);
    // The hide is booked before the show is tried, so a failing adapter cannot leave it up.
    platform::Invoke(*this, "AdLoadingSetOff", 2.2f);
    platform::StartRoutine(*this, ShowInsterstitialAdAfterAdloadingScreen(adPriority));
  } catch (...) {  // dropped without a log, as every ad request's failure is
  }
}

platform::Routine AdsController::ShowInsterstitialAdAfterAdloadingScreen(AdPriority adPriority) {
  // The overlay is due to go after 2.2 s, so the ad is tried about halfway through it. This wait
  // counts real time and passes even while game time stands still.
  co_await platform::WaitForSecondsRealtime(1.1f);
  // The try in ShowInterstitialAd cannot cover this part: that call has returned by the time the
  // routine resumes.
  try {
    // The priority sets only who is asked first. With GAM preferred but empty, a loaded Applovin
    // ad is shown; with neither loaded, nothing is, and the overlay leaves on its own timer.
    switch (adPriority) {
      case AdPriority::GAM:
        if (gamAds->IsInterstitialLoaded()) {
          gamAds->ShowInterstitialAd();
        } else if (applovinAd->IsInterstitialLoaded()) {
          applovinAd->ShowInterstitialAd();
        }
        break;
      case AdPriority::Applovin:
        if (applovinAd->IsInterstitialLoaded()) {
          applovinAd->ShowInterstitialAd();
        } else if (gamAds->IsInterstitialLoaded()) {
          gamAds->ShowInterstitialAd();
        }
        break;
    }
  } catch (...) {  // still part of the request: dropped without a log
  }
}

void AdsController::LoadInterstitialAds() {
  // Rewarded videos reach this through ReloadAfterVideo, so they too push the next time-based
  // interstitial back by a full adDelay.
  adTimeCounter = 0.0f;
  AdLoadingSetOff();
  platform::StartRoutine(*this, LoadStaticAds());
}

platform::Routine AdsController::LoadStaticAds() {
  if (!gamAds->IsInterstitialLoaded()) gamAds->LoadInterstitialAd();
  co_await platform::WaitForSeconds(1.0f);
  // Readiness is read after the pause, so an ad that arrived within that second is not requested
  // again.
  if (!applovinAd->IsInterstitialLoaded()) applovinAd->LoadInterstitial();
}

void AdsController::LoadVideoAds() { platform::StartRoutine(*this, LoadRewarded()); }

platform::Routine AdsController::LoadRewarded() {
  if (!gamAds->IsRewardedLoaded()) gamAds->LoadRewardedAd();
  co_await platform::WaitForSeconds(1.0f);
  if (!applovinAd->IsVideoLoaded()) applovinAd->LoadRewardedAd();
}

// There is no AdsRemoved test, which keeps rewarded videos available to players who removed ads.
// GAM is asked first, and Applovin only when GAM has none loaded.
void AdsController::ShowRewardedAd() {
  try {
    Show(adLoadingImage, true);
    platform::Invoke(*this, "AdLoadingSetOff", 2.2f);  // before the show, which may throw
    if (gamAds->IsRewardedLoaded()) {
      gamAds->ShowRewardedAd();
    } else if (applovinAd->IsVideoLoaded()) {
      applovinAd->ShowRewardedAd();
    }
  } catch (...) {  // dropped without a log
  }
}

void AdsController::AdLoadingSetOff() { Show(adLoadingImage, false); }

void AdsController::ConsentChanged() { applovinAd->UpdateConsent(); }

void AdsController::ShowBanner() {
  try {
    // This leaves the whole method, so the safe area is not touched, whereas an exception falls
    // through and still shows it.
    if (AnyBannerShowing() || AdsRemoved()) return;
    if (applovinAd->isBannerLoadedApplovin()) {
      applovinAd->ShowBanner();
    } else {
      platform::StartRoutine(*this, LoadBanner());
    }
  } catch (...) {  // dropped without a log; the safe area is shown all the same
  }
  Show(bannerSafeArea, true);
}

platform::Routine AdsController::LoadBanner() {
  platform::Log::Info("Reload Banner");
  co_await platform::WaitForSeconds(2.0f);
  // This only asks for the banner; the adapter's loaded handler puts it on screen when it arrives.
  applovinAd->InitializeBannerAds();
}

void AdsController::HideBannerAD() {
  applovinAd->HideBanner();
  gamAds->HideBannerAd();
}

// Shows nothing itself: BannerShown calls it when GAM reports that its banner is up.
void AdsController::HideApplovinAndShowGAM() { applovinAd->HideBanner(); }

void AdsController::ShowAppOpenAd() {
  if (AdsRemoved()) return;
  if (gamAds->IsAppOpenLoaded()) {
    // The banner makes way only once an ad is loaded; AppOpenClosed brings it back through
    // ShowBanner.
    HideBannerAD();
    gamAds->ShowAppOpenAd();
  } else if (applovinAd->IsAppOpenLoaded()) {
    HideBannerAD();
    applovinAd->ShowAppOpen();
  }
}

void AdsController::OnFocusChanged(bool hasFocus) {
  if (hasFocus) {
    ShowAppOpenAd();
  } else {
    // Saved here as well as on quitting, because a mobile system may end a background app without
    // a quit call.
    GPDataBase::SaveProgress();
  }
}

void AdsController::OnQuitting() { GPDataBase::SaveProgress(); }

// ---- What the adapters report --------------------------------------------------------------

bool AdsController::AdsRemoved() const {
  const SaveData* save = SaveData::Instance.get();
  return save != nullptr && save->removeAds;
}

void AdsController::ReloadAfterVideo() {
  LoadVideoAds();
  LoadInterstitialAds();
}

void AdsController::RewardPaid() {
  // Calling an empty std::function throws, hence the test. The slot is not cleared afterwards, so
  // a callback left in it runs again for the next paid video.
  if (onRewardedVideoAdCompleted) onRewardedVideoAdCompleted();
  ReloadAfterVideo();
}

void AdsController::RewardedFailedToShow() { ReloadAfterVideo(); }

void AdsController::RewardedClosed() { LoadVideoAds(); }

void AdsController::InterstitialClosed() {
  if (onInterstitialComplete) onInterstitialComplete();
  LoadInterstitialAds();
}

void AdsController::AppOpenClosed() { ShowBanner(); }

void AdsController::BannerShown(AdNetwork network) {
  if (network == AdNetwork::GAM) {
    // Hiding a loaded Applovin banner reports back through BannerHidden, which clears that flag
    // before GAM's is set.
    HideApplovinAndShowGAM();
    isGAMBannerShowing = true;
  } else {
    isApplovinBannerShowing = true;
  }
}

void AdsController::BannerHidden(AdNetwork network) {
  (network == AdNetwork::GAM ? isGAMBannerShowing : isApplovinBannerShowing) = false;
}
