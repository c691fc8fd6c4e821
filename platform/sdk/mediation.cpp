/*
 * Plays the mediation SDK from a script and reports through events instead of callbacks given to
 * each call. Load fills one ready slot per format, and Show empties it and puts the ad on the
 * shared TestAdScreen; the banner calls work on a single current banner. Calls that begin with
 * ThrowIfFailing throw before they change any state. PayRevenue and ClickAd raise events for
 * whatever is loaded or open at that moment.
 */
#include "platform/sdk/mediation.hpp"

#include "platform/scheduling/scheduler.hpp"
#include "platform/sdk/test_ad_screen.hpp"

namespace platform::sdk {

std::string AdInfo::ToString() const {
  return "[AdInfo adUnitIdentifier: " + adUnitIdentifier + ", adFormat: " + format + ", networkName: " +
         networkName + ", revenue: " + std::to_string(revenue) + "]";
}

std::string ErrorInfo::ToString() const {
  return "[ErrorInfo code: " + std::to_string(code) + ", message: " + message + "]";
}

// The scheduler is made first so that it outlives this service at teardown.
MediationSdk::MediationSdk(World& world) : WorldService(world) { world.Service<Scheduler>(); }

void MediationSdk::ThrowIfFailing() const {
  // An empty message means the SDK is working; other text is thrown as an SdkError.
  if (!fail_message_.empty()) throw SdkError(fail_message_);
}

void MediationSdk::SetHasUserConsent(bool consent) {
  ThrowIfFailing();
  consent_ = consent;
}

void MediationSdk::SetIsAgeRestrictedUser(bool restricted) {
  ThrowIfFailing();
  age_restricted_ = restricted;
}

void MediationSdk::SetSdkKey(const std::string& key) {
  ThrowIfFailing();
  sdk_key_ = key;
}

void MediationSdk::SetUserId(const std::string& id) {
  ThrowIfFailing();
  user_id_ = id;
}

void MediationSdk::InitializeSdk() {
  ThrowIfFailing();
  // Only the first call can start initialisation. If it came while the delay was negative, later
  // calls do nothing either, since the count has moved past 1.
  if (++initialize_calls_ != 1 || init_delay_ < 0.0f) return;
  detail::DeliverLater(world(), init_delay_, [this] {
    initialized_ = true;
    initialized.Invoke();
  });
}

AdInfo MediationSdk::InfoFor(AdFormat format, const std::string& ad_unit) const {
  return AdInfo{ad_unit, kNetworkName, std::string(sdk::ToString(format)), 0.0};
}

void MediationSdk::CreateBanner(const std::string& ad_unit, BannerPosition) {
  ThrowIfFailing();
  ++banners_created_;
  // Marks which banner a delivery belongs to. If a second banner is created while the first is
  // loading, the first delivery carries 1, finds 2 here and is dropped without an event.
  const std::uint64_t generation = ++banner_generation_;
  banner_unit_ = ad_unit;
  banner_loaded_ = false;
  const LoadOutcome outcome = script_.NextLoad(AdFormat::Banner, ad_unit);
  // Neither outcome raises an event, so the banner stays unloaded.
  if (outcome.kind == LoadOutcome::Kind::Never || outcome.kind == LoadOutcome::Kind::Empty) return;
  detail::DeliverLater(world(), outcome.delay, [this, generation, outcome, ad_unit] {
    if (generation != banner_generation_) return;
    if (outcome.kind == LoadOutcome::Kind::Failed) {
      banner.loadFailed.Invoke(ad_unit, ErrorInfo{outcome.code, outcome.message});
      return;
    }
    banner_loaded_ = true;
    // banner_shown_ survives CreateBanner, so a new banner appears on loading if the last one was
    // being shown or Show came early.
    if (banner_shown_) TestAdScreen::Of(world()).ShowBanner("mediation", "Test banner (mediation)");
    banner.loaded.Invoke(ad_unit, InfoFor(AdFormat::Banner, ad_unit));
  });
}

void MediationSdk::ShowBanner(const std::string& ad_unit) {
  ThrowIfFailing();
  // Calls naming a unit other than the current banner's are ignored.
  if (ad_unit != banner_unit_) return;
  banner_shown_ = true;
  // Before the load has finished only the wish is recorded; the delivery in CreateBanner then
  // draws the banner.
  if (banner_loaded_) TestAdScreen::Of(world()).ShowBanner("mediation", "Test banner (mediation)");
}

void MediationSdk::HideBanner(const std::string& ad_unit) {
  ThrowIfFailing();
  if (ad_unit != banner_unit_) return;
  banner_shown_ = false;
  TestAdScreen::Of(world()).HideBanner("mediation");
}

void MediationSdk::RefreshBanner() {
  // Raises the loaded event again without asking the script, so no load is counted.
  if (banner_loaded_) banner.loaded.Invoke(banner_unit_, InfoFor(AdFormat::Banner, banner_unit_));
}

MediationSdk::FullScreenEvents& MediationSdk::EventsOf(AdFormat format) {
  switch (format) {
    case AdFormat::Rewarded: return rewarded;
    case AdFormat::AppOpen: return appOpen;
    // Banner would land here too, so callers that accept it must deal with it first, as PayRevenue
    // and ClickAd do.
    default: return interstitial;
  }
}

bool MediationSdk::IsReady(AdFormat format, const std::string& ad_unit) const {
  const Ready& r = ready_[static_cast<int>(format)];
  // There is one slot per format, so a finished load for unit B replaces a ready unit A, and A is
  // then no longer ready.
  return r.ready && r.ad_unit == ad_unit;
}

void MediationSdk::Load(AdFormat format, const std::string& ad_unit) {
  ThrowIfFailing();
  const LoadOutcome outcome = script_.NextLoad(format, ad_unit);
  if (outcome.kind == LoadOutcome::Kind::Never || outcome.kind == LoadOutcome::Kind::Empty) return;
  detail::DeliverLater(world(), outcome.delay, [this, format, outcome, ad_unit] {
    FullScreenEvents& events = EventsOf(format);
    if (outcome.kind == LoadOutcome::Kind::Failed) {
      events.loadFailed.Invoke(ad_unit, ErrorInfo{outcome.code, outcome.message});
      return;
    }
    // Filled before the event so that a loaded handler can call Show straight away.
    ready_[static_cast<int>(format)] = Ready{true, ad_unit};
    events.loaded.Invoke(ad_unit, InfoFor(format, ad_unit));
  });
}

void MediationSdk::Show(AdFormat format, const std::string& ad_unit) {
  ThrowIfFailing();
  const AdInfo info = InfoFor(format, ad_unit);
  // Everything is captured by value because the event is raised after Show has returned.
  auto fail_later = [this, format, ad_unit, info](ErrorInfo error) {
    detail::DeliverLater(world(), 0.0f, [this, format, ad_unit, info, error] {
      EventsOf(format).displayFailed.Invoke(ad_unit, error, info);
    });
  };
  // This check comes before the script is asked, so showing an ad that is not ready neither counts
  // as a show nor uses up a queued outcome.
  if (!IsReady(format, ad_unit)) {
    fail_later(ErrorInfo{-24, "No ad is ready to show"});
    return;
  }
  ready_[static_cast<int>(format)].ready = false;  // a shown ad is used up
  // The slot is already empty here, so a scripted failure or a busy screen also costs the ad and
  // it must be loaded again.
  const ShowOutcome outcome = script_.NextShow(format);
  if (!outcome.opens) {
    fail_later(ErrorInfo{outcome.code, outcome.message});
    return;
  }
  const bool is_rewarded = format == AdFormat::Rewarded;
  const bool opened = TestAdScreen::Of(world()).ShowFullScreen(
      "Mediation " + std::string(sdk::ToString(format)), is_rewarded ? TestAdScreen::kRewardedCountdown : 0.0f,
      [this, ad_unit, info] { rewarded.rewardReceived.Invoke(ad_unit, info); },
      [this, format, ad_unit, info] {
        // Cleared before the event, so that a Show made by a hidden handler can set it again
        // without being undone.
        open_ = false;
        EventsOf(format).hidden.Invoke(ad_unit, info);
      });
  if (!opened) {
    fail_later(ErrorInfo{-23, "Another full-screen ad is showing"});
    return;
  }
  // Recorded only after the screen has accepted the ad; a refused show leaves the details of the
  // ad still on screen untouched.
  open_ = true;
  open_format_ = format;
  open_unit_ = ad_unit;
  // Delivered later so that the caller gets control back before the displayed event.
  detail::DeliverLater(world(), 0.0f, [this, format, ad_unit, info] { EventsOf(format).displayed.Invoke(ad_unit, info); });
}

void MediationSdk::PayRevenue(AdFormat format) {
  if (format == AdFormat::Banner) {
    if (banner_loaded_) banner.revenuePaid.Invoke(banner_unit_, InfoFor(format, banner_unit_));
  } else if (open_ && open_format_ == format) {
    EventsOf(format).revenuePaid.Invoke(open_unit_, InfoFor(format, open_unit_));
  }
}

// Follows the same conditions as PayRevenue and changes no state, so repeated clicks each raise an
// event.
void MediationSdk::ClickAd(AdFormat format) {
  if (format == AdFormat::Banner) {
    if (banner_loaded_) banner.clicked.Invoke(banner_unit_, InfoFor(format, banner_unit_));
  } else if (open_ && open_format_ == format) {
    EventsOf(format).clicked.Invoke(open_unit_, InfoFor(format, open_unit_));
  }
}

}  // namespace platform::sdk
