/*
 * Exercises the ApplovinAd adapter through the shared AdapterTest fixture, from start-up and
 * consent to loading, showing, retrying and failing calls. Tests script the SDK's load and show
 * outcomes through med(), call the adapter, step the world, then compare reported events, load
 * counts and log lines. An outcome has to be queued before the request that is to use it.
 * events->Take() empties the record it returns, so each comparison covers only what happened since
 * the last one.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ad_networks_fixture.hpp"

namespace {

using platform::LogCapture;
using platform::LogLevel;

class ApplovinAdTest : public AdapterTest {
 protected:
  ApplovinAdTest() { MediationOnly(); }

  // The start-up routine, as the facade begins it, until every format has loaded.
  void Start() {
    applovin->InitializeAndLoadApplovin();
    // The interstitial is first asked for at about 1.02 s and the rewarded video at about 2.02 s,
    // so 3 s leaves both loaded.
    world.StepFor(3.0f);
  }
};

TEST_F(ApplovinAdTest, InitialisationTellsTheSdkThePlayersRealConsent) {
  struct Case {
    std::optional<int> consent;
    bool told;
  };
  // Only a stored 1 counts as consent: an unset key, 0 and even 2 are all passed on as no consent.
  // The unset case prints as -1 if it fails.
  for (const Case& c : {Case{std::nullopt, false}, Case{0, false}, Case{1, true}, Case{2, false}}) {
    platform::Prefs::DeleteAll();
    if (c.consent) platform::Prefs::SetInt("Consent", *c.consent);
    applovin->InitializeAndLoadApplovin();
    EXPECT_EQ(med().hasUserConsent(), c.told) << c.consent.value_or(-1);
  }
  EXPECT_FALSE(med().isAgeRestrictedUser());
  EXPECT_EQ(med().sdkKey(), applovin->applovinSdkKey);
  EXPECT_EQ(med().userId(), "USER_ID");
}

TEST_F(ApplovinAdTest, EarlyShowRequestsSubscribeOnceSoAnAppOpenCloseBringsOneBannerAndOneLoad) {
  platform::Prefs::SetInt("Consent", 1);
  // A 5 s initialisation keeps the SDK unready while the nine show calls below come in, each of
  // which could start or subscribe again.
  med().SetInitDelay(5.0f);
  applovin->InitializeAndLoadApplovin();  // the start-up routine asks the SDK to initialise
  world.Step(0.02f);
  for (int i = 0; i < 3; ++i) {
    applovin->ShowBanner();
    applovin->ShowInterstitialAd();
    applovin->ShowRewardedAd();
  }
  EXPECT_EQ(med().initialized.size(), 1u);
  world.StepFor(6.0f);  // initialised: the first app-open load is asked for and fills
  ASSERT_TRUE(applovin->sdkInitialized);
  EXPECT_EQ(med().appOpen.hidden.size(), 1u);
  ASSERT_TRUE(applovin->IsAppOpenLoaded());

  EXPECT_TRUE(events->applovinBanner);  // the early banner request showed it once loaded

  const int loads = med().script().loads(Format::AppOpen);
  applovin->ShowAppOpen();
  world.Step(0.02f);
  ASSERT_TRUE(screen().fullScreenShowing());
  // Empties the record, so the comparison after the close sees that event alone; a handler
  // subscribed twice would report AppOpenClosed twice.
  events->Take();
  screen().Close();
  EXPECT_EQ(events->Take(), Reports{"AppOpenClosed"});  // one handler, one report
  EXPECT_EQ(med().script().loads(Format::AppOpen), loads + 1);
}

// The wait doubles with each failure in a row: load 1 fails and waits 2 s, load 2 waits 4 s, load
// 3 waits 8 s, and load 4 succeeds and sets the counter back to 0. The fifth queued outcome is
// kept for the top-up at the end, which must wait 2 s; without the reset it would wait 16 s.
TEST_F(ApplovinAdTest, FailedInterstitialLoadsBackOffAndASuccessResetsTheDelay) {
  med().script().QueueLoads(Format::Interstitial,
                            {Load::Failed(), Load::Failed(), Load::Failed(), Load::Loaded(), Load::Failed()});
  applovin->InitializeAndLoadApplovin();
  EXPECT_NEAR(SecondsUntilNextLoad(med().script(), Format::Interstitial), 1.02f, 0.03f);  // the start-up's load
  EXPECT_NEAR(SecondsUntilNextLoad(med().script(), Format::Interstitial), 2.0f, 0.03f);
  world.time().SetTimeScale(0.0f);  // the delays are game time: a pause holds the retry
  world.StepFor(10.0f);
  EXPECT_EQ(med().script().loads(Format::Interstitial), 2);
  world.time().SetTimeScale(1.0f);
  for (float delay : {4.0f, 8.0f}) EXPECT_NEAR(SecondsUntilNextLoad(med().script(), Format::Interstitial), delay, 0.03f);
  world.Step(0.02f);
  ASSERT_TRUE(applovin->IsInterstitialLoaded());
  EXPECT_EQ(applovin->interstitialRetryAttemp, 0);

  applovin->ShowInterstitialAd();
  world.Step(0.02f);
  screen().Close();
  EXPECT_EQ(events->Count("InterstitialClosed"), 1);
  applovin->LoadInterstitial();  // the facade's top-up: it fails and waits 2 s again
  EXPECT_NEAR(SecondsUntilNextLoad(med().script(), Format::Interstitial), 2.0f, 0.03f);
}

TEST_F(ApplovinAdTest, FailedRewardedLoadsWait64SecondsFromTheSixthFailureOn) {
  med().script().SetDefaultLoad(Format::Rewarded, Load::Failed());
  applovin->InitializeAndLoadApplovin();
  EXPECT_NEAR(SecondsUntilNextLoad(med().script(), Format::Rewarded), 2.02f, 0.03f);  // the start-up's load
  // The nth failure waits 2 to the power n seconds, with n held at 6: 2, 4, 8, 16, 32, then 64 for
  // the sixth, seventh and eighth.
  for (float delay : {2.0f, 4.0f, 8.0f, 16.0f, 32.0f, 64.0f, 64.0f, 64.0f})
    EXPECT_NEAR(SecondsUntilNextLoad(med().script(), Format::Rewarded), delay, 0.03f);
  // The start-up load and eight retries all failed, so the counter goes on to 9 although the delay
  // stopped growing at 6.
  EXPECT_EQ(applovin->retryAttempt, 9);
}

TEST_F(ApplovinAdTest, ARewardedVideoPaysAsItStartsShowingAndNeverWhenItFailsToDisplay) {
  Start();
  ASSERT_TRUE(applovin->IsVideoLoaded());
  med().script().QueueShows(Format::Rewarded, {Show::FailsToOpen()});
  int loads = med().script().loads(Format::Rewarded);
  applovin->ShowRewardedAd();
  world.Step(0.02f);
  EXPECT_EQ(events->Take(), Reports{});
  EXPECT_EQ(med().script().loads(Format::Rewarded), loads + 1);  // the next one is asked for
  world.Step(0.02f);
  ASSERT_TRUE(applovin->IsVideoLoaded());

  applovin->ShowRewardedAd();
  EXPECT_EQ(events->Count("RewardPaid"), 0);  // the display event comes on the next frame
  world.Step(0.02f);
  EXPECT_EQ(events->Take(), Reports{"RewardPaid"});
  EXPECT_TRUE(applovin->IsVideoLoaded());  // stays true while the shown video plays
  // Revenue, a click and the full countdown can all occur during a shown video; the empty record
  // shows that none of them pays a second time.
  med().PayRevenue(Format::Rewarded);
  med().ClickAd(Format::Rewarded);
  world.StepFor(platform::sdk::TestAdScreen::kRewardedCountdown);  // the SDK's own reward pays nothing
  EXPECT_EQ(events->Take(), Reports{});
  loads = med().script().loads(Format::Rewarded);
  screen().Close();  // still paid once, never again
  world.StepFor(2.0f);
  EXPECT_EQ(events->Take(), Reports{"RewardedClosed"});
  EXPECT_GE(med().script().loads(Format::Rewarded), loads + 1);
}

TEST_F(ApplovinAdTest, AClosedInterstitialIsReportedAndADisplayFailureOnlyReloads) {
  Start();
  med().script().QueueShows(Format::Interstitial, {Show::FailsToOpen(7, "broken")});
  LogCapture log;
  applovin->ShowInterstitialAd();
  world.Step(0.02f);
  // rfind with position 0 can match only at the start, so this checks the prefix and leaves the
  // rest of the line open.
  EXPECT_EQ(log.Texts(LogLevel::Info).back().rfind("Interstitial failed to display  m-inter  ", 0), 0u);
  EXPECT_EQ(events->Take(), Reports{});
  world.Step(0.02f);
  ASSERT_TRUE(applovin->IsInterstitialLoaded());  // reloaded

  applovin->ShowInterstitialAd();
  world.Step(0.02f);
  screen().Close();
  EXPECT_FALSE(applovin->IsInterstitialLoaded());
  EXPECT_EQ(events->Take(), Reports{"InterstitialClosed"});
}

TEST_F(ApplovinAdTest, BannerRetriesAndLoadsShowNothingWhileAdsAreRemoved) {
  Start();
  events->adsRemoved = true;
  med().script().QueueLoads(Format::Banner, {Load::Failed()});
  applovin->InitializeBannerAds();
  // The failure's retry falls due after 2 s, inside this wait. It creates no banner, so the count
  // stays at the one made by the direct call.
  world.StepFor(3.0f);  // failed, and the retry 2 s later finds ads removed
  EXPECT_EQ(med().bannersCreated(), 1);
  applovin->InitializeBannerAds();
  world.Step(0.02f);  // loaded: kept, not shown
  EXPECT_TRUE(applovin->isBannerLoaded);
  EXPECT_FALSE(med().bannerShowing());
  EXPECT_FALSE(events->applovinBanner);
  EXPECT_FALSE(screen().bannerShowing());
}

TEST_F(ApplovinAdTest, TheBannerCycleKeepsItsSixHandlersAndYieldsToTheOtherBanner) {
  Start();
  med().script().QueueLoads(Format::Banner, {Load::Failed(), Load::Failed(), Load::Loaded()});
  events->gamBanner = true;
  applovin->InitializeBannerAds();
  // Attempts fall at about 0, 2 and 4 s, which makes three banners. The handler lists must still
  // hold one entry each, or later banner events would be handled several times.
  world.StepFor(4.5f);  // two failures, each retried through ShowBanner 2 s later
  EXPECT_EQ(med().bannersCreated(), 3);
  EXPECT_EQ(med().banner.loaded.size(), 1u);
  EXPECT_EQ(med().banner.loadFailed.size(), 1u);
  EXPECT_EQ(med().banner.collapsed.size(), 1u);
  EXPECT_FALSE(applovin->isBannerLoaded);  // loaded while the other banner shows: not taken

  EXPECT_EQ(events->Count("BannerHidden Applovin"), 2);  // each failure says so
  events->gamBanner = false;
  applovin->ShowBanner();  // sets the banner up again
  world.Step(0.02f);
  EXPECT_TRUE(applovin->isBannerLoaded);
  EXPECT_TRUE(events->applovinBanner);
  EXPECT_TRUE(screen().bannerShowing());
  LogCapture log;
  med().RefreshBanner();  // a refresh while showing only logs
  EXPECT_EQ(log.Texts(LogLevel::Info), (std::vector<std::string>{"Banner Ready", "Stand-in Network"}));
  applovin->HideBanner();
  EXPECT_FALSE(events->applovinBanner);
  EXPECT_FALSE(screen().bannerShowing());
}

TEST_F(ApplovinAdTest, GuardedSdkCallsLogTheirFailureWithTheirSuffix) {
  platform::Prefs::SetInt("Consent", 1);
  Start();  // everything ready, so the show calls reach the SDK
  applovin->interstitialAdUnitId += "-2";  // nothing ready for it, so LoadInterstitial asks
  applovin->videoAdUnitId += "-2";
  ASSERT_TRUE(med().IsRewardedAdReady("m-video"));
  med().FailCalls("sdk broke");
  // With this false, a show call whose own SDK call fails goes on into initialisation, which is
  // why the show cases below expect a second line with the initialisation suffix.
  applovin->sdkInitialized = false;
  struct Case {
    const char* name;
    void (ApplovinAd::*call)();
    std::vector<std::string> logs;
  };
  // An empty list means the failure leaves no info line, as for the rewarded load and the banner;
  // the other calls log the error text with wording of their own.
  const Case cases[] = {
      {"init", &ApplovinAd::InitializeAndLoadApplovin, {"sdk broke -- Applovin Initialization"}},
      {"app open", &ApplovinAd::ShowAppOpen, {"sdk broke -- App Open"}},
      {"load interstitial", &ApplovinAd::LoadInterstitial, {"Error In Loading sdk broke"}},
      {"load rewarded", &ApplovinAd::LoadRewardedAd, {}},
      {"banner", &ApplovinAd::InitializeBannerAds, {}},
  };
  for (const Case& c : cases) {
    applovin->interstialLoaded = false;
    LogCapture log;
    (applovin->*c.call)();
    world.Step(0.02f);
    EXPECT_EQ(log.Texts(LogLevel::Info), c.logs) << c.name;
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty()) << c.name;
  }
  // The original ids have loaded ads, which the show calls need in order to reach the SDK and fail
  // there.
  applovin->interstitialAdUnitId = "m-inter";
  applovin->videoAdUnitId = "m-video";
  const Case shows[] = {
      {"interstitial", &ApplovinAd::ShowInterstitialAd,
       {"Show Interstitial", "sdk broke -- Interstitial Ad", "sdk broke -- Applovin Initialization"}},
      {"rewarded", &ApplovinAd::ShowRewardedAd, {"sdk broke -- Rewarded", "sdk broke -- Applovin Initialization"}},
  };
  for (const Case& c : shows) {
    LogCapture log;
    (applovin->*c.call)();
    EXPECT_EQ(log.Texts(LogLevel::Info), c.logs) << c.name;
  }
}

TEST_F(ApplovinAdTest, AppOpenAdsNeedConsentAtInitialisationAndNoAdsStopsThem) {
  Start();  // "Consent" unset when the SDK initialised
  EXPECT_EQ(med().script().loads(Format::AppOpen), 0);
  EXPECT_FALSE(applovin->IsAppOpenLoaded());

  // Consent arrives only after initialisation. Removed ads still block the load, but once they are
  // allowed again ShowAppOpen asks for the first one without a new start-up.
  platform::Prefs::SetInt("Consent", 1);
  events->adsRemoved = true;
  applovin->ShowAppOpen();
  EXPECT_EQ(med().script().loads(Format::AppOpen), 0);
  events->adsRemoved = false;
  applovin->ShowAppOpen();
  EXPECT_EQ(med().script().loads(Format::AppOpen), 1);
}

}  // namespace
