/*
 * Tests the ads facade alone, with fake adapters in place of both networks. Each fake answers
 * readiness from flags the test sets and writes its calls to one journal, so a test can compare
 * the exact calls and their order across networks. A typical test settles the start-up, sets
 * flags, makes a request, steps the world and takes the journal, which also empties it for the
 * next check. Delays are tested from both sides by stopping one 0.02 s frame short and then taking
 * that frame. The facade and the save record are reached through static instances, so the fixture
 * builds a new record for each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ad_networks_fixture.hpp"
#include "ads/ads_controller.hpp"
#include "game/state/gp_database.hpp"
#include "game/state/save_data.hpp"
#include "platform/core/log.hpp"
#include "platform/device/device.hpp"
#include "platform/device/files.hpp"
#include "platform/device/temp_data_dir.hpp"
#include "platform/scheduling/scheduler.hpp"

namespace {

using platform::LogCapture;
using platform::LogLevel;
using Calls = std::vector<std::string>;

// Fake adapters: readiness set by the test, every call recorded in one shared journal.
struct FakeApplovin : ApplovinAd {
  // Set by the fixture and not owned. Note() uses it unchecked, so it must be set before the
  // facade makes its first call.
  Calls* calls = nullptr;
  bool banner = false, interstitial = false, video = false, app_open = false;
  bool throw_on_show = false;
  void Note(const char* what) { calls->push_back(std::string("applovin.") + what); }
  void InitializeAndLoadApplovin() override { Note("Init"); }
  bool isBannerLoadedApplovin() override { return banner; }
  void ShowBanner() override {
    // Noted before the throw, so a failed attempt still shows in the journal.
    Note("ShowBanner");
    if (throw_on_show) throw std::runtime_error("sdk broke");
  }
  void InitializeBannerAds() override { Note("InitializeBannerAds"); }
  void HideBanner() override {
    Note("HideBanner");
    // Reports back while the facade is still inside its own call, and that report is what clears
    // the facade's banner flag.
    events->BannerHidden(AdNetwork::Applovin);
  }
  bool IsInterstitialLoaded() override { return interstitial; }
  void ShowInterstitialAd() override {
    Note("ShowInterstitial");
    if (throw_on_show) throw std::runtime_error("sdk broke");
  }
  void LoadInterstitial() override { Note("LoadInterstitial"); }
  bool IsVideoLoaded() override { return video; }
  void ShowRewardedAd() override {
    Note("ShowRewarded");
    if (throw_on_show) throw std::runtime_error("sdk broke");
    // Pays at once through the static facade, not through events->RewardPaid(), so a fake reward
    // causes no top-ups and no gate restart. With throw_on_show set, this line is not reached and
    // nothing is paid.
    if (AdsFacade::Instance->onRewardedVideoAdCompleted) AdsFacade::Instance->onRewardedVideoAdCompleted();
  }
  void LoadRewardedAd() override { Note("LoadRewarded"); }
  bool IsAppOpenLoaded() override { return app_open; }
  void ShowAppOpen() override { Note("ShowAppOpen"); }
};

// The second network's fake follows the same pattern as the first, but has no switch to make a
// show throw and no banner readiness flag.
struct FakeGam : GAMAdController {
  Calls* calls = nullptr;
  bool interstitial = false, rewarded = false, app_open = false;
  void Note(const char* what) { calls->push_back(std::string("gam.") + what); }
  void OnCreated() override {}  // no SDK: the facade alone is under test
  void InitializeAdNetwork() override { Note("Init"); }
  bool IsInterstitialLoaded() override { return interstitial; }
  void ShowInterstitialAd() override { Note("ShowInterstitial"); }
  void LoadInterstitialAd() override { Note("LoadInterstitial"); }
  bool IsRewardedLoaded() override { return rewarded; }
  void ShowRewardedAd() override {
    Note("ShowRewarded");
    if (AdsFacade::Instance->onRewardedVideoAdCompleted) AdsFacade::Instance->onRewardedVideoAdCompleted();
  }
  void LoadRewardedAd() override { Note("LoadRewarded"); }
  bool IsAppOpenLoaded() override { return app_open; }
  void ShowAppOpenAd() override { Note("ShowAppOpen"); }
  void HideBannerAd() override {
    Note("HideBannerAd");
    events->BannerHidden(AdNetwork::GAM);
  }
};

class AdsControllerTest : public ::testing::Test {
 protected:
  AdsControllerTest() {
    // The instance is static and outlives a test, so a new record keeps coins or removeAds set by
    // one test out of the next.
    SaveData::Instance = std::make_shared<SaveData>();
    platform::World::ConstructionScope scope(world);
    platform::SceneObject& root = world.CreateObject("AdsController");
    ads = &root.AddComponent<AdsController>();
    applovin = &root.AddComponent<FakeApplovin>();
    gam = &root.AddComponent<FakeGam>();
    // One journal for both fakes, since separate ones would lose the order of calls between the
    // networks.
    applovin->calls = gam->calls = &calls;
    ads->applovinAd = *applovin;
    ads->gamAds = *gam;
    applovin->events = gam->events = static_cast<AdEvents*>(ads);
    AddFacadeScreens(world, root, *ads);
  }
  bool Overlay() const { return ads->adLoadingImage->activeSelf(); }
  Calls Take() { return std::exchange(calls, {}); }
  // Past the start-up routine and the first gate, with the journal cleared.
  void Settle() {
    // Five seconds cover both network starts (0.8 s and 3.8 s) and the first connection check (4.8
    // s), so the calls they make do not mix with those under test.
    world.StepFor(5.0f);
    Take();
  }

  platform::TempDataDir data_dir;
  // Declared before the world, and so destroyed after it: the fakes' pointer to the journal stays
  // valid for as long as they live.
  Calls calls;
  platform::World world;
  AdsController* ads = nullptr;
  FakeApplovin* applovin = nullptr;
  FakeGam* gam = nullptr;
};

TEST_F(AdsControllerTest, StartUpRunsTheNetworksOnGameTime) {
  EXPECT_EQ(AdsController::Instance.get(), ads);
  EXPECT_TRUE(ads->gameObject().persistent());
  world.Step(0.02f);  // first frame: the start-up routine begins
  EXPECT_EQ(platform::Device::sleepTimeout(), platform::Device::kNeverSleep);
  world.time().SetTimeScale(0.0f);
  world.StepFor(5.0f);
  EXPECT_TRUE(calls.empty());  // paused game time holds it
  world.time().SetTimeScale(1.0f);
  // 0.78 s stops one frame short of the 0.8 s mark, and the next 0.02 s step crosses it. The five
  // paused seconds before it count for nothing.
  world.StepFor(0.78f);
  EXPECT_TRUE(calls.empty());
  world.StepFor(0.02f);  // 0.8 s after the first frame
  EXPECT_EQ(Take(), (Calls{"gam.Init"}));
  world.StepFor(2.98f);
  EXPECT_TRUE(calls.empty());
  world.StepFor(0.02f);  // 3.8 s
  EXPECT_EQ(Take(), (Calls{"applovin.Init"}));

  platform::Device::SetInternetReachability(platform::Reachability::NotReachable);
  world.StepFor(0.98f);
  EXPECT_FALSE(ads->noInternetPanel->activeSelf());
  world.StepFor(0.02f);  // 4.8 s: the first network check
  EXPECT_TRUE(ads->noInternetPanel->activeSelf());
  // The connection is back, but the panel is updated only by the next check, 4 s after the first.
  platform::Device::SetInternetReachability(platform::Reachability::ViaLocalArea);
  world.StepFor(3.98f);
  EXPECT_TRUE(ads->noInternetPanel->activeSelf());
  world.StepFor(0.02f);  // every 4 s
  EXPECT_FALSE(ads->noInternetPanel->activeSelf());
}

TEST_F(AdsControllerTest, NoAdsCutsEverythingButRewardedVideos) {
  Settle();
  SaveData::Instance->removeAds = true;
  applovin->banner = applovin->interstitial = applovin->app_open = true;
  gam->interstitial = gam->rewarded = gam->app_open = true;
  // Well past the 20 s gate, and the interstitials and app-open ads are ready, so the removeAds
  // flag alone can stop these requests.
  ads->adTimeCounter = 100.0f;
  int paid = 0;
  ads->ShowBanner();
  ads->ShowInterstitialAd(true, AdPriority::GAM);
  ads->ShowInterstitialAd(false, AdPriority::GAM);
  ads->ShowAppOpenAd();
  // Longer than the 1.1 s show delay, so an interstitial that had been let through would be in the
  // journal by now.
  world.StepFor(2.0f);
  EXPECT_TRUE(Take().empty());
  EXPECT_FALSE(Overlay());
  EXPECT_FALSE(ads->bannerSafeArea->activeSelf());

  ads->onRewardedVideoAdCompleted = [&] { ++paid; };
  ads->ShowRewardedAd();
  EXPECT_TRUE(Overlay());
  EXPECT_EQ(Take(), (Calls{"gam.ShowRewarded"}));
  EXPECT_EQ(paid, 1);
}

TEST_F(AdsControllerTest, TheTimeGateHoldsTimedRequestsOnly) {
  Settle();
  gam->interstitial = true;
  struct Case {
    float counter;
    bool timed;
    bool shows;
  };
  // The limit itself passes: 19.9 is refused and 20.0 accepted, while an untimed request goes
  // through even at 0.
  for (const Case& c : {Case{19.9f, true, false}, Case{20.0f, true, true}, Case{0.0f, false, true}}) {
    ads->adTimeCounter = c.counter;
    ads->ShowInterstitialAd(c.timed, AdPriority::GAM);
    EXPECT_EQ(Overlay(), c.shows) << c.counter;
    // Covers both the show at 1.1 s and the overlay's end at 2.2 s, so the next row starts with
    // the overlay down. It also proves that a refused request is dropped, not postponed: the 19.9
    // row passes 20 during this wait and still shows nothing.
    world.StepFor(2.3f);
    EXPECT_EQ(Take(), c.shows ? Calls{"gam.ShowInterstitial"} : Calls{}) << c.counter;
  }
}

TEST_F(AdsControllerTest, APassedRequestWithNothingReadyLeavesTheGateOpen) {
  Settle();
  ads->adTimeCounter = 25.0f;
  ads->ShowInterstitialAd(true, AdPriority::GAM);
  world.StepFor(1.2f);
  EXPECT_TRUE(Take().empty());
  gam->interstitial = true;
  // The counter is now about 26.2 (25 + 1.2). Had the empty request restarted the gate, it would
  // be about 1.2 and this request would be refused.
  ads->ShowInterstitialAd(true, AdPriority::GAM);  // the counter kept running
  world.StepFor(1.2f);
  EXPECT_EQ(Take(), (Calls{"gam.ShowInterstitial"}));
  ads->LoadInterstitialAds();  // what an adapter calls when the ad closes: the gate restarts
  EXPECT_EQ(ads->adTimeCounter, 0.0f);
  ads->ShowInterstitialAd(true, AdPriority::GAM);
  world.StepFor(1.2f);
  // A show would come at 1.1 s and the first network's top-up comes at 1 s, so 1.2 s is long
  // enough to see both. The second network is not asked because its interstitial is still ready.
  EXPECT_EQ(Take(), (Calls{"applovin.LoadInterstitial"}));  // only the top-up; no show
}

TEST_F(AdsControllerTest, PriorityPicksTheFirstReadyNetwork) {
  Settle();
  struct Case {
    // A plain int, so that the table can also hold a value with no meaning to the facade. 1 tries
    // the second network first and 0 the mediation one, each falling back to the other.
    int priority;
    bool applovin_ready, gam_ready;
    Calls expected;
  };
  const Case cases[] = {
      {1, true, true, {"gam.ShowInterstitial"}},
      {1, true, false, {"applovin.ShowInterstitial"}},
      {0, true, true, {"applovin.ShowInterstitial"}},
      {0, false, true, {"gam.ShowInterstitial"}},
      {0, false, false, {}},
      {7, true, true, {}},  // any other value does nothing
  };
  for (const Case& c : cases) {
    // The fakes do not clear readiness after a show, so each row sets both flags.
    applovin->interstitial = c.applovin_ready;
    gam->interstitial = c.gam_ready;
    ads->ShowInterstitialAd(false, static_cast<AdPriority>(c.priority));
    world.StepFor(1.2f);
    EXPECT_EQ(Take(), c.expected) << c.priority << c.applovin_ready << c.gam_ready;
  }
}

TEST_F(AdsControllerTest, TheOverlayWaitsRealTimeToShowAndGameTimeToLeave) {
  Settle();
  gam->interstitial = true;
  world.time().SetTimeScale(0.0f);
  ads->ShowInterstitialAd(false, AdPriority::GAM);
  world.StepFor(1.08f);
  EXPECT_TRUE(Take().empty());
  world.StepFor(0.04f);  // 1.1 s of real time, even while paused
  EXPECT_EQ(Take(), (Calls{"gam.ShowInterstitial"}));
  // The show has already happened, yet five more paused seconds leave the overlay up, because its
  // hide timer has not moved since the request.
  world.StepFor(5.0f);
  EXPECT_TRUE(Overlay());  // the 2.2 s to hide it are game time
  world.time().SetTimeScale(1.0f);
  world.StepFor(2.18f);
  EXPECT_TRUE(Overlay());
  world.StepFor(0.02f);
  EXPECT_FALSE(Overlay());
}

TEST_F(AdsControllerTest, ARewardedRequestWithNothingReadyNeverPays) {
  Settle();
  int paid = 0;
  ads->onRewardedVideoAdCompleted = [&] { ++paid; };
  ads->ShowRewardedAd();
  EXPECT_TRUE(Overlay());
  world.StepFor(2.2f);
  EXPECT_FALSE(Overlay());
  // Waits well beyond the overlay's end to catch a reward that arrives late.
  world.StepFor(10.0f);
  EXPECT_EQ(paid, 0);
  applovin->video = true;
  ads->ShowRewardedAd();
  // The journal covers everything since Settle(), so this also shows that the empty request called
  // neither adapter, not even to load.
  EXPECT_EQ(Take(), (Calls{"applovin.ShowRewarded"}));
  EXPECT_EQ(paid, 1);
}

TEST_F(AdsControllerTest, ShowBannerPathsAndItsSwallowedFailures) {
  Settle();
  LogCapture log;
  // Set directly, not through BannerShown(GAM), which could also hide the other banner and add to
  // the journal.
  ads->isGAMBannerShowing = true;
  ads->ShowBanner();
  EXPECT_FALSE(ads->bannerSafeArea->activeSelf());  // a banner shows: nothing changes
  EXPECT_TRUE(Take().empty());

  ads->isGAMBannerShowing = false;
  ads->ShowBanner();  // nothing loaded: reload after 2 s
  // The area is opened at once, before any banner exists; only the reload waits its 2 s.
  EXPECT_TRUE(ads->bannerSafeArea->activeSelf());
  EXPECT_EQ(log.Count(LogLevel::Info, "Reload Banner"), 1);
  world.StepFor(1.98f);
  EXPECT_TRUE(Take().empty());
  world.StepFor(0.02f);
  EXPECT_EQ(Take(), (Calls{"applovin.InitializeBannerAds"}));

  // Closed again so that the check below can only pass if the failing call opens it.
  ads->bannerSafeArea->SetActive(false);
  applovin->banner = true;
  applovin->throw_on_show = true;
  ads->ShowBanner();  // the failure is dropped and the safe area shown all the same
  EXPECT_EQ(Take(), (Calls{"applovin.ShowBanner"}));
  EXPECT_TRUE(ads->bannerSafeArea->activeSelf());
  EXPECT_EQ(log.Count(LogLevel::Error, ""), 0);

  applovin->video = true;
  ads->ShowRewardedAd();  // also dropped without a log
  EXPECT_EQ(log.Count(LogLevel::Error, ""), 0);
}

TEST_F(AdsControllerTest, AShowThatFailsInTheAdapterStillTakesTheOverlayDown) {
  Settle();
  LogCapture log;
  applovin->interstitial = applovin->video = true;
  applovin->throw_on_show = true;
  // The two shows fail at different moments: the rewarded one inside the request, the interstitial
  // one 1.1 s later in a delayed step. The overlay must come down 2.2 s after the request in both
  // cases.
  for (const bool rewarded : {true, false}) {
    if (rewarded) {
      ads->ShowRewardedAd();
    } else {
      ads->ShowInterstitialAd(false, AdPriority::Applovin);
    }
    EXPECT_TRUE(Overlay()) << rewarded;
    world.StepFor(2.18f);
    EXPECT_TRUE(Overlay()) << rewarded;
    world.StepFor(0.02f);
    EXPECT_FALSE(Overlay()) << rewarded;
    // A single entry means that the failed show was not tried again while the overlay was up.
    EXPECT_EQ(Take(), (Calls{rewarded ? "applovin.ShowRewarded" : "applovin.ShowInterstitial"}));
  }
  EXPECT_EQ(log.Count(LogLevel::Error, ""), 0);  // dropped without a log
}

TEST_F(AdsControllerTest, TheGateCountsGameTimeAndHoldsWhilePaused) {
  Settle();
  ads->adTimeCounter = 0.0f;
  world.StepFor(1.0f);
  EXPECT_NEAR(ads->adTimeCounter, 1.0f, 1e-4f);
  world.time().SetTimeScale(0.5f);
  world.StepFor(1.0f);
  // One second at half speed adds 0.5, giving 1.5.
  EXPECT_NEAR(ads->adTimeCounter, 1.5f, 1e-4f);
  world.time().SetTimeScale(0.0f);
  world.StepFor(30.0f);
  EXPECT_NEAR(ads->adTimeCounter, 1.5f, 1e-4f);
  gam->interstitial = true;
  ads->ShowInterstitialAd(true, AdPriority::GAM);  // still inside the gate after 30 s paused
  // An accepted request raises the overlay within the call, so no step is needed to see the
  // refusal. If paused time counted, the counter would be at 31.5 and the gate open.
  EXPECT_FALSE(Overlay());
}

TEST_F(AdsControllerTest, RegainingFocusHidesBothBannersBeforeTheAppOpenAd) {
  Settle();
  ads->isApplovinBannerShowing = ads->isGAMBannerShowing = true;
  gam->app_open = true;
  world.SetFocus(true);
  EXPECT_EQ(Take(), (Calls{"applovin.HideBanner", "gam.HideBannerAd", "gam.ShowAppOpen"}));
  // Cleared by the BannerHidden reports that the fakes send from their hide calls.
  EXPECT_FALSE(ads->isApplovinBannerShowing);
  EXPECT_FALSE(ads->isGAMBannerShowing);

  gam->app_open = false;
  applovin->app_open = true;
  world.SetFocus(true);
  // Both flags are already false here and the hide calls still come, so hiding does not depend on
  // the flags. The mediation network's ad is used only because the second network has none ready.
  EXPECT_EQ(Take(), (Calls{"applovin.HideBanner", "gam.HideBannerAd", "applovin.ShowAppOpen"}));
  applovin->app_open = false;
  world.SetFocus(true);
  // With no app-open ad ready, the banners are not hidden either, so the player does not lose them
  // for nothing.
  EXPECT_TRUE(Take().empty());
}

TEST_F(AdsControllerTest, LosingFocusAndQuittingSaveTheProgress) {
  Settle();
  SaveData::Instance->coins = 42;
  world.SetFocus(false);
  EXPECT_NE(platform::Files::ReadAllText(GPDataBase::GetSavePath()).value_or("").find("\"coins\": 42"),
            std::string::npos);
  // A new value tells the save made on quitting from the one made on losing focus.
  SaveData::Instance->coins = 43;
  world.Quit();
  EXPECT_NE(platform::Files::ReadAllText(GPDataBase::GetSavePath()).value_or("").find("\"coins\": 43"),
            std::string::npos);
}

TEST_F(AdsControllerTest, TheTopUpsAskOnlyForWhatIsMissing) {
  Settle();
  gam->interstitial = true;
  ads->LoadInterstitialAds();
  ads->LoadVideoAds();
  // The second network is asked during the call and the mediation one a second later. The
  // interstitial that is ready is left out.
  EXPECT_EQ(Take(), (Calls{"gam.LoadRewarded"}));
  world.StepFor(1.0f);
  EXPECT_EQ(Take(), (Calls{"applovin.LoadInterstitial", "applovin.LoadRewarded"}));
}

TEST_F(AdsControllerTest, ASecondFacadeNeitherRegistersNorPersists) {
  // The fixture's facade already holds the static instance, so this one is the duplicate.
  AdsController& second = world.CreateObject("Second").AddComponent<AdsController>();
  EXPECT_EQ(AdsController::Instance.get(), ads);
  EXPECT_FALSE(second.gameObject().persistent());
}

}  // namespace

namespace {

// What each adapter report makes the facade do, a second later (both top-ups have run).
TEST_F(AdsControllerTest, EachAdapterReportRunsItsFanOutOnce) {
  struct Case {
    const char* name;
    // A member pointer lets one loop drive all the reports.
    void (AdsController::*report)();
    int paid, completed;
    bool gateRestarted;
    bool bannerAsked;  // ShowBanner ran: the safe area is up
    Calls calls;
  };
  // Within each network the rewarded load comes before the interstitial one, and the mediation
  // pair follows a second later.
  const Calls both_top_ups{"gam.LoadRewarded", "gam.LoadInterstitial", "applovin.LoadRewarded",
                           "applovin.LoadInterstitial"};
  // The app-open row expects no calls because a banner reload waits 2 s and each row is read after
  // 1 s. Keep it last: in a later row that reload would land in the journal.
  const Case cases[] = {
      {"reward paid", &AdsController::RewardPaid, 1, 0, true, false, both_top_ups},
      {"rewarded failed to show", &AdsController::RewardedFailedToShow, 0, 0, true, false, both_top_ups},
      {"rewarded closed", &AdsController::RewardedClosed, 0, 0, false, false,
       {"gam.LoadRewarded", "applovin.LoadRewarded"}},
      {"interstitial closed", &AdsController::InterstitialClosed, 0, 1, true, false,
       {"gam.LoadInterstitial", "applovin.LoadInterstitial"}},
      {"app-open closed", &AdsController::AppOpenClosed, 0, 0, false, true, {}},
  };
  Settle();
  for (const Case& c : cases) {
    int paid = 0, completed = 0;
    ads->onRewardedVideoAdCompleted = [&] { ++paid; };
    ads->onInterstitialComplete = [&] { ++completed; };
    // Above the gate's limit and far from the result of a restart: after the 1 s step the counter
    // is about 1 if restarted and about 31 if not, which the 1.1 limit below tells apart.
    ads->adTimeCounter = 30.0f;
    ads->bannerSafeArea->SetActive(false);
    (ads->*c.report)();
    world.StepFor(1.0f);
    EXPECT_EQ(paid, c.paid) << c.name;
    EXPECT_EQ(completed, c.completed) << c.name;
    EXPECT_EQ(ads->adTimeCounter < 1.1f, c.gateRestarted) << c.name;
    EXPECT_EQ(ads->bannerSafeArea->activeSelf(), c.bannerAsked) << c.name;
    EXPECT_EQ(Take(), c.calls) << c.name;
  }
}

TEST_F(AdsControllerTest, BannerReportsSetOnlyTheirNetworksFlagAndTheSecondNetworksTakesTheSlot) {
  // Without Settle() no frame has run, so the start-up has put nothing in the journal and the
  // check below sees only the banner calls.
  ads->BannerShown(AdNetwork::Applovin);
  EXPECT_TRUE(ads->isApplovinBannerShowing);
  EXPECT_TRUE(ads->AnyBannerShowing());
  ads->BannerShown(AdNetwork::GAM);  // the mediation banner is hidden first
  EXPECT_EQ(Take(), (Calls{"applovin.HideBanner"}));
  // Cleared through the fake: the facade hides the mediation banner, whose BannerHidden report
  // arrives before BannerShown(GAM) returns.
  EXPECT_FALSE(ads->isApplovinBannerShowing);
  EXPECT_TRUE(ads->isGAMBannerShowing);
  ads->BannerHidden(AdNetwork::GAM);
  EXPECT_FALSE(ads->AnyBannerShowing());
}

TEST_F(AdsControllerTest, AdsCountAsRemovedOnlyWhenTheSaveRecordSaysSo) {
  EXPECT_FALSE(ads->AdsRemoved());
  SaveData::Instance->removeAds = true;
  EXPECT_TRUE(ads->AdsRemoved());
  // The null does not leak into other tests, since the fixture's constructor installs a new
  // record.
  SaveData::Instance = nullptr;  // no record: nothing is removed
  EXPECT_FALSE(ads->AdsRemoved());
}

}  // namespace
