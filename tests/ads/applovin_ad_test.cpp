#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ad_networks_fixture.hpp"

namespace {

using platform::LogCapture;
using platform::LogLevel;

class ApplovinAdTest : public AdNetworksTest {
 protected:
  ApplovinAdTest() { MediationOnly(); }
};

TEST_F(ApplovinAdTest, InitialisationTellsTheSdkThePlayersRealConsent) {
  struct Case {
    std::optional<int> consent;
    bool told;
  };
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
  med().SetInitDelay(5.0f);
  world.StepFor(3.9f);  // the start-up routine has asked the SDK to initialise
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

  const int loads = med().script().loads(Format::AppOpen);
  ads->ShowAppOpenAd();
  world.Step(0.02f);
  ASSERT_TRUE(screen().fullScreenShowing());
  EXPECT_FALSE(med().bannerShowing());  // hidden for the app-open ad
  screen().Close();
  EXPECT_TRUE(med().bannerShowing());
  EXPECT_TRUE(ads->isApplovinBannerShowing);
  EXPECT_EQ(med().script().loads(Format::AppOpen), loads + 1);
}

TEST_F(ApplovinAdTest, FailedInterstitialLoadsBackOffAndASuccessResetsTheDelay) {
  med().script().QueueLoads(Format::Interstitial,
                            {Load::Failed(), Load::Failed(), Load::Failed(), Load::Loaded(), Load::Failed()});
  EXPECT_NEAR(SecondsUntilNextLoad(med().script(), Format::Interstitial), 4.82f, 0.03f);  // the start-up's load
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
  screen().Close();  // the facade tops up a second later; that load fails and waits 2 s again
  EXPECT_NEAR(SecondsUntilNextLoad(med().script(), Format::Interstitial), 1.0f, 0.03f);
  EXPECT_NEAR(SecondsUntilNextLoad(med().script(), Format::Interstitial), 2.0f, 0.03f);
}

TEST_F(ApplovinAdTest, FailedRewardedLoadsWait64SecondsFromTheSixthFailureOn) {
  med().script().SetDefaultLoad(Format::Rewarded, Load::Failed());
  EXPECT_NEAR(SecondsUntilNextLoad(med().script(), Format::Rewarded), 5.82f, 0.03f);  // the start-up's load
  for (float delay : {2.0f, 4.0f, 8.0f, 16.0f, 32.0f, 64.0f, 64.0f, 64.0f})
    EXPECT_NEAR(SecondsUntilNextLoad(med().script(), Format::Rewarded), delay, 0.03f);
  EXPECT_EQ(applovin->retryAttempt, 9);
}

TEST_F(ApplovinAdTest, ARewardedVideoPaysAsItStartsShowingAndNeverWhenItFailsToDisplay) {
  Boot();
  ASSERT_TRUE(applovin->IsVideoLoaded());
  int paid = 0;
  ads->onRewardedVideoAdCompleted = [&] { ++paid; };
  med().script().QueueShows(Format::Rewarded, {Show::FailsToOpen()});
  int loads = med().script().loads(Format::Rewarded);
  ads->ShowRewardedAd();
  world.Step(0.02f);
  EXPECT_EQ(paid, 0);
  EXPECT_EQ(med().script().loads(Format::Rewarded), loads + 1);  // the next one is asked for
  world.Step(0.02f);
  ASSERT_TRUE(applovin->IsVideoLoaded());

  ads->adTimeCounter = 30.0f;
  ads->ShowRewardedAd();
  EXPECT_EQ(paid, 0);  // the display event comes on the next frame
  world.Step(0.02f);
  EXPECT_EQ(paid, 1);
  EXPECT_LT(ads->adTimeCounter, 0.05f);  // the time gate restarted
  EXPECT_TRUE(applovin->IsVideoLoaded());  // stays true while the shown video plays
  med().PayRevenue(Format::Rewarded);
  med().ClickAd(Format::Rewarded);
  world.StepFor(platform::sdk::TestAdScreen::kRewardedCountdown);  // the SDK's own reward pays nothing
  EXPECT_EQ(paid, 1);
  loads = med().script().loads(Format::Rewarded);
  screen().Close();  // still paid once, never again
  world.StepFor(2.0f);
  EXPECT_EQ(paid, 1);
  EXPECT_GE(med().script().loads(Format::Rewarded), loads + 1);
}

TEST_F(ApplovinAdTest, AClosedInterstitialRestartsTheGateAndADisplayFailureOnlyReloads) {
  Boot();
  int completed = 0;
  ads->onInterstitialComplete = [&] { ++completed; };
  med().script().QueueShows(Format::Interstitial, {Show::FailsToOpen(7, "broken")});
  ads->adTimeCounter = 30.0f;
  LogCapture log;
  applovin->ShowInterstitialAd();
  world.Step(0.02f);
  EXPECT_EQ(log.Texts(LogLevel::Info).back().rfind("Interstitial failed to display  m-inter  ", 0), 0u);
  EXPECT_GT(ads->adTimeCounter, 30.0f);
  EXPECT_EQ(completed, 0);
  world.Step(0.02f);
  ASSERT_TRUE(applovin->IsInterstitialLoaded());  // reloaded

  applovin->ShowInterstitialAd();
  world.Step(0.02f);
  screen().Close();
  EXPECT_FALSE(applovin->IsInterstitialLoaded());
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(ads->adTimeCounter, 0.0f);
}

TEST_F(ApplovinAdTest, BannerRetriesAndLoadsShowNothingWhileAdsAreRemoved) {
  Boot();
  SaveData::Instance->removeAds = true;
  med().script().QueueLoads(Format::Banner, {Load::Failed()});
  applovin->InitializeBannerAds();
  world.StepFor(3.0f);  // failed, and the retry 2 s later finds ads removed
  EXPECT_EQ(med().bannersCreated(), 1);
  applovin->InitializeBannerAds();
  world.Step(0.02f);  // loaded: kept, not shown
  EXPECT_TRUE(applovin->isBannerLoaded);
  EXPECT_FALSE(med().bannerShowing());
  EXPECT_FALSE(ads->isApplovinBannerShowing);
  EXPECT_FALSE(screen().bannerShowing());
}

TEST_F(ApplovinAdTest, TheBannerCycleKeepsItsSixHandlersAndYieldsToTheOtherBanner) {
  Boot();
  med().script().QueueLoads(Format::Banner, {Load::Failed(), Load::Failed(), Load::Loaded()});
  ads->isGAMBannerShowing = true;
  applovin->InitializeBannerAds();
  world.StepFor(4.5f);  // two failures, each retried through ShowBanner 2 s later
  EXPECT_EQ(med().bannersCreated(), 3);
  EXPECT_EQ(med().banner.loaded.size(), 1u);
  EXPECT_EQ(med().banner.loadFailed.size(), 1u);
  EXPECT_EQ(med().banner.collapsed.size(), 1u);
  EXPECT_FALSE(applovin->isBannerLoaded);  // loaded while the other banner shows: not taken

  ads->isGAMBannerShowing = false;
  applovin->ShowBanner();  // sets the banner up again
  world.Step(0.02f);
  EXPECT_TRUE(applovin->isBannerLoaded);
  EXPECT_TRUE(ads->isApplovinBannerShowing);
  EXPECT_TRUE(screen().bannerShowing());
  LogCapture log;
  med().RefreshBanner();  // a refresh while showing only logs
  EXPECT_EQ(log.Texts(LogLevel::Info), (std::vector<std::string>{"Banner Ready", "Stand-in Network"}));
  applovin->HideBanner();
  EXPECT_FALSE(ads->isApplovinBannerShowing);
  EXPECT_FALSE(screen().bannerShowing());
}

TEST_F(ApplovinAdTest, GuardedSdkCallsLogTheirFailureWithTheirSuffix) {
  platform::Prefs::SetInt("Consent", 1);
  Boot();  // everything ready, so the show calls reach the SDK
  applovin->interstitialAdUnitId += "-2";  // nothing ready for it, so LoadInterstitial asks
  applovin->videoAdUnitId += "-2";
  ASSERT_TRUE(med().IsRewardedAdReady("m-video"));
  med().FailCalls("sdk broke");
  applovin->sdkInitialized = false;
  struct Case {
    const char* name;
    void (ApplovinAd::*call)();
    std::vector<std::string> logs;
  };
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
  Boot();  // "Consent" unset when the SDK initialised
  EXPECT_EQ(med().script().loads(Format::AppOpen), 0);
  EXPECT_FALSE(applovin->IsAppOpenLoaded());

  platform::Prefs::SetInt("Consent", 1);
  SaveData::Instance->removeAds = true;
  applovin->ShowAppOpen();
  EXPECT_EQ(med().script().loads(Format::AppOpen), 0);
  SaveData::Instance->removeAds = false;
  applovin->ShowAppOpen();
  EXPECT_EQ(med().script().loads(Format::AppOpen), 1);
}

}  // namespace
