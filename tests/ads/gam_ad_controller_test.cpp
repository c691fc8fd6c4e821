/*
 * Tests GAMAdController against the ad network SDK behind net(), using the shared AdapterTest
 * fixture for the world, the event record and the ad screen. Full-screen ads open within the show
 * call, but initialisation, closes and failures to open are posted to the executor before the
 * controller acts on them. That is why tests run a frame or two, often 0.04 s, between an SDK
 * event and the check of its report. Load and show outcomes come from a script that must be filled
 * before the request.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ad_networks_fixture.hpp"

namespace {

using platform::LogCapture;
using platform::LogLevel;
using platform::sdk::AdNetworkSdk;
using platform::sdk::AppState;

class GAMAdControllerTest : public AdapterTest {
 protected:
  GAMAdControllerTest() { SecondNetworkOnly(); }

  // Starts the network as the facade does; its ads load by 2.1 s.
  void StartSecondNetwork() {
    gam->InitializeAdNetwork();
    world.StepFor(2.2f);
  }
  bool ShowingFullScreen() { return screen().fullScreenShowing(); }
};

TEST_F(GAMAdControllerTest, InitialisationIsPostedOnceMoreAndThenLoadsEachFormatASecondApart) {
  gam->InitializeAdNetwork();
  world.StepFor(0.02f);  // the SDK's completion has arrived; its step waits for the executor
  EXPECT_TRUE(net().raisesAdEventsOnMainThread());
  EXPECT_EQ(net().initializeCalls(), 1);
  EXPECT_FALSE(gam->isSdkInitialized);
  world.Step(0.02f);
  EXPECT_TRUE(gam->isSdkInitialized);
  EXPECT_EQ(net().script().loads(Format::AppOpen), 1);
  // Each measurement starts where the one before ended, so the interstitial is asked for about 1 s
  // after initialisation and the rewarded video about 2 s after it.
  EXPECT_NEAR(SecondsUntilNextLoad(net().script(), Format::Interstitial), 1.0f, 0.03f);
  EXPECT_NEAR(SecondsUntilNextLoad(net().script(), Format::Rewarded), 1.0f, 0.03f);
  world.Step(0.02f);
  EXPECT_TRUE(gam->IsInterstitialLoaded());
  EXPECT_TRUE(gam->IsRewardedLoaded());
  EXPECT_TRUE(gam->IsAppOpenLoaded());
}

TEST_F(GAMAdControllerTest, AFailedInitialisationLogsAnErrorAndNeverLoads) {
  net().SetInitOutcome(false);
  LogCapture log;
  gam->InitializeAdNetwork();
  // Well past the 2.1 s in which a working start-up loads its ads, so a delayed load would be
  // counted too.
  world.StepFor(10.0f);
  EXPECT_FALSE(gam->isSdkInitialized);
  EXPECT_EQ(log.Count(LogLevel::Error, "initialization failed"), 1);
  for (Format f : {Format::Interstitial, Format::Rewarded, Format::AppOpen}) EXPECT_EQ(net().script().loads(f), 0);
}

TEST_F(GAMAdControllerTest, TestAdsSwitchEveryUnitButTheAppIdToThePublishedTestUnits) {
  // Set before start-up, because the first loads already have to carry the test units.
  gam->testAds = true;
  StartSecondNetwork();
  EXPECT_EQ(net().script().lastAdUnit(Format::AppOpen), AdNetworkSdk::kTestAppOpenUnit);
  EXPECT_EQ(net().script().lastAdUnit(Format::Interstitial), AdNetworkSdk::kTestInterstitialUnit);
  EXPECT_EQ(net().script().lastAdUnit(Format::Rewarded), AdNetworkSdk::kTestRewardedUnit);
  gam->LoadBannerAd();
  EXPECT_EQ(gam->bannerView()->adUnit(), AdNetworkSdk::kTestBannerUnit);
  EXPECT_EQ(gam->GetNativeId(), AdNetworkSdk::kTestNativeUnit);
  EXPECT_EQ(gam->AppId, "g-app");
}

TEST_F(GAMAdControllerTest, ARewardedVideoPaysOnceWhenItClosesHoweverEarly) {
  StartSecondNetwork();
  gam->ShowRewardedAd();
  ASSERT_TRUE(ShowingFullScreen());
  world.StepFor(1.0f);
  EXPECT_EQ(events->Take(), Reports{});
  LogCapture log;
  screen().Close();  // long before the countdown
  EXPECT_EQ(events->Take(), Reports{});  // the close is posted to the executor first
  world.Step(0.02f);
  EXPECT_EQ(events->Take(), Reports{"RewardPaid"});
  EXPECT_EQ(log.Texts(LogLevel::Info).front(), "Rewarded ad full screen content closed.");
  // Gives a second payment time to appear; the record must stay empty.
  world.StepFor(3.0f);
  EXPECT_EQ(events->Take(), Reports{});
}

TEST_F(GAMAdControllerTest, ARewardedVideoThatFailsToOpenPaysNothingAndIsReported) {
  StartSecondNetwork();
  // The exact list below also shows that no RewardPaid comes with the failure, although an ad that
  // did open pays on any close.
  net().script().QueueShows(Format::Rewarded, {Show::FailsToOpen(3, "no fill")});
  LogCapture log;
  gam->ShowRewardedAd();
  world.StepFor(0.04f);  // the failure arrives, then its posted step runs
  EXPECT_EQ(events->Take(), Reports{"RewardedFailedToShow"});  // the facade reloads, then this logs
  EXPECT_EQ(log.Texts(LogLevel::Info).back(),
            "Rewarded ad failed to open full screen content with error : Code: 3, Message: no fill");
}

TEST_F(GAMAdControllerTest, AnInterstitialCloseOrShowFailureIsReportedAsClosed) {
  StartSecondNetwork();
  // The first pass shows the start-up's ad and closes it; the second loads another and has it fail
  // to open. Both must end in one InterstitialClosed report, so a listener sees the same ending
  // either way.
  for (bool fails : {false, true}) {
    if (fails) gam->LoadInterstitialAd();  // the facade's top-up after the first close
    world.StepFor(0.04f);
    ASSERT_TRUE(gam->IsInterstitialLoaded()) << fails;
    if (fails) net().script().QueueShows(Format::Interstitial, {Show::FailsToOpen()});
    LogCapture log;
    gam->ShowInterstitialAd();
    if (!fails) screen().Close();
    world.StepFor(0.04f);
    EXPECT_EQ(events->Take(), Reports{"InterstitialClosed"}) << fails;
    EXPECT_EQ(log.Count(LogLevel::Info, "Interstitial ad full screen content closed."), 1) << fails;
  }
}

TEST_F(GAMAdControllerTest, LoadRequestsKeepAShowableInterstitialButReplaceARewardedVideo) {
  StartSecondNetwork();
  const int interstitials = net().script().loads(Format::Interstitial);
  gam->LoadInterstitialAd();
  EXPECT_EQ(net().script().loads(Format::Interstitial), interstitials);

  // A handle of the test's own, so destroyed() can still be asked after the controller has let go
  // of the ad.
  const auto held = gam->rewardedAd();
  LogCapture log;
  gam->LoadRewardedAd();
  EXPECT_TRUE(held->destroyed());
  // No frame has run since the request, so the old ad is gone and the new one has not arrived: a
  // rewarded load leaves a gap with nothing to show.
  EXPECT_EQ(gam->rewardedAd(), nullptr);
  EXPECT_EQ(log.Texts(LogLevel::Info), (std::vector<std::string>{"Destroying rewarded ad.", "Loading rewarded ad."}));
}

TEST_F(GAMAdControllerTest, LoadResultsWithAnErrorOrWithNothingAreLoggedAtTheirLevels) {
  StartSecondNetwork();
  gam->ShowInterstitialAd();  // used up, so the next load request goes out
  screen().Close();
  struct Case {
    const char* name;
    Format format;
    void (GAMAdController::*load)();
    LogLevel level;
    std::string failed;
    std::string empty;
  };
  // The interstitial logs both kinds of failure as errors, the other two formats as info lines, so
  // the level is part of each case.
  const Case cases[] = {
      {"interstitial", Format::Interstitial, &GAMAdController::LoadInterstitialAd, LogLevel::Error,
       "Interstitial ad failed to load an ad with error : Code: 204, Message: No fill",
       "Unexpected error: Interstitial load event fired with null ad and null error."},
      {"rewarded", Format::Rewarded, &GAMAdController::LoadRewardedAd, LogLevel::Info,
       "Rewarded ad failed to load an ad with error : Code: 204, Message: No fill",
       "Unexpected error: Rewarded load event fired with null ad and null error."},
      {"app open", Format::AppOpen, &GAMAdController::LoadAppOpenAd, LogLevel::Info,
       "App open ad failed to load an ad with error : Code: 204, Message: No fill",
       "Unexpected error: App open ad load event fired with  null ad and null error."},
  };
  world.StepFor(2.0f);
  for (const Case& c : cases) {
    net().script().QueueLoads(c.format, {Load::Failed(), Load::Empty()});
    // The queue gives Failed first and Empty second, the order in which the two expected texts are
    // walked.
    for (const std::string* expected : {&c.failed, &c.empty}) {
      // LoadInterstitialAd asks for nothing while a showable ad is held, so any such ad must be
      // dropped first or the queued outcome would stay unused.
      if (c.format == Format::Interstitial) gam->DestroyInterstitialAd();
      LogCapture log;
      (gam->*c.load)();
      world.Step(0.02f);
      EXPECT_EQ(log.Count(c.level, *expected), 1) << c.name;
    }
  }
}

TEST_F(GAMAdControllerTest, ComingToTheForegroundShowsItsOwnAppOpenAdUnlessAdsAreRemoved) {
  StartSecondNetwork();
  events->adsRemoved = true;
  LogCapture log;
  net().RaiseAppState(AppState::Foreground);
  EXPECT_EQ(log.Texts(LogLevel::Info), (std::vector<std::string>{"App State changed to : Foreground"}));
  EXPECT_FALSE(ShowingFullScreen());

  events->adsRemoved = false;
  // The other banner is marked as showing, so a banner report from this path would turn up in the
  // empty-record check below.
  events->applovinBanner = true;
  net().RaiseAppState(AppState::Background);
  EXPECT_FALSE(ShowingFullScreen());
  world.SetFocus(true);  // the notifier follows the app's focus
  EXPECT_TRUE(ShowingFullScreen());
  EXPECT_EQ(events->Take(), Reports{});  // this path leaves the banner alone

  log.Clear();
  net().RaiseAppState(AppState::Foreground);  // nothing showable: it asks for one
  EXPECT_EQ(log.Texts(LogLevel::Info).back(), "App open ad is not ready yet.");
  EXPECT_EQ(gam->appOpenAd(), nullptr);  // the old one was dropped for the new load
}

TEST_F(GAMAdControllerTest, AClosedAppOpenAdIsReportedAndLoadsTheNext) {
  StartSecondNetwork();
  gam->ShowAppOpenAd();
  ASSERT_TRUE(ShowingFullScreen());
  const int loads = net().script().loads(Format::AppOpen);
  LogCapture log;
  screen().Close();
  world.Step(0.02f);
  EXPECT_EQ(events->Take(), Reports{"AppOpenClosed"});
  std::vector<std::string> logs = log.Texts(LogLevel::Info);
  // Lines from the new load may follow, so only the first three are compared. If fewer were
  // logged, resize pads with empty strings and the comparison fails without reading past the end.
  logs.resize(3);
  EXPECT_EQ(logs, (std::vector<std::string>{"App open ad full screen content closed.", "Destroying app open ad.",
                                            "Loading app open ad."}));
  EXPECT_EQ(net().script().loads(Format::AppOpen), loads + 1);
}

TEST_F(GAMAdControllerTest, TheBannerCycleHidesTheMediationBannerAndClearsItsFlag) {
  StartSecondNetwork();
  // The first outcome serves ShowBannerAd; the failure waits for the LoadAd call made directly on
  // the view at the end.
  net().script().QueueLoads(Format::Banner, {Load::Loaded(), Load::Failed()});
  gam->ShowBannerAd();  // no view yet: made and loaded
  ASSERT_NE(gam->bannerView(), nullptr);
  EXPECT_EQ(gam->bannerView()->size().width, world.screen().width);
  EXPECT_EQ(gam->bannerView()->position(), platform::sdk::AdPosition::Bottom);
  world.StepFor(0.04f);  // loaded, then the posted step shows it
  EXPECT_EQ(events->Take(), Reports{"BannerShown GAM"});  // the facade takes the other banner down
  EXPECT_TRUE(screen().bannerShowing());
  gam->HideBannerAd();
  EXPECT_FALSE(events->gamBanner);
  EXPECT_FALSE(screen().bannerShowing());

  // Raised by hand, since no banner is showing, to prove that replacing the view clears it; it is
  // raised again below for the failed load.
  events->gamBanner = true;
  gam->CreateBannerView();  // the old view goes and the flag with it
  EXPECT_FALSE(events->gamBanner);
  events->gamBanner = true;
  gam->bannerView()->LoadAd({});
  world.StepFor(0.04f);
  EXPECT_FALSE(events->gamBanner);  // the failure cleared it
}

}  // namespace
