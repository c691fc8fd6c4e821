/*
 * Runs the two ad adapters behind the facade against scripted SDKs, then checks the reader that
 * fills their settings. The network tests boot the world past both start-ups, make a request, step
 * the world so that delayed work can run, and read the result from the scripts' show and load
 * counters or the test ad screen. The settings tests feed the reader a real file and a lookup
 * function in place of the process environment, then compare the values and the captured warnings.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <map>
#include <string>

#include "ad_networks_fixture.hpp"
#include "ads/ad_settings.hpp"

namespace {

TEST_F(AdNetworksTest, TheFacadesPriorityReachesTheRightNetwork) {
  Boot();
  // Both networks are ready: the priority decides.
  for (AdPriority priority : {AdPriority::GAM, AdPriority::Applovin}) {
    ASSERT_TRUE(gam->IsInterstitialLoaded());
    ASSERT_TRUE(applovin->IsInterstitialLoaded());
    // The scripts' counters run on through both turns of the loop, so each turn compares against
    // its own starting values.
    const int med_before = med().script().shows(Format::Interstitial);
    const int net_before = net().script().shows(Format::Interstitial);
    ads->ShowInterstitialAd(false, priority);
    // The facade shows an interstitial 1.1 s after the request, so 1.2 s is just enough to see it.
    world.StepFor(1.2f);
    const bool gam_first = priority == AdPriority::GAM;
    EXPECT_EQ(net().script().shows(Format::Interstitial) - net_before, gam_first ? 1 : 0);
    EXPECT_EQ(med().script().shows(Format::Interstitial) - med_before, gam_first ? 0 : 1);
    screen().Close();
    world.StepFor(2.0f);  // both topped up again
  }

  // Rewarded and app-open requests try the second network first.
  ads->ShowRewardedAd();
  // No step comes before this check: a rewarded show reaches the adapter inside the request
  // itself.
  EXPECT_EQ(net().script().shows(Format::Rewarded), 1);
  screen().Close();
  world.StepFor(2.0f);
  ads->ShowAppOpenAd();
  EXPECT_EQ(net().script().shows(Format::AppOpen), 1);
  EXPECT_EQ(med().script().shows(Format::AppOpen), 0);
}

TEST_F(AdNetworksTest, ARewardedTestAdClosesAfterItsCountdownAndPays) {
  Boot();
  int paid = 0;
  ads->onRewardedVideoAdCompleted = [&] { ++paid; };
  ads->ShowRewardedAd();
  platform::Button& close = *screen().closeButton;
  EXPECT_FALSE(close.Click());  // not yet
  EXPECT_EQ(screen().countdownText->text, "Reward in 5");
  world.time().SetTimeScale(0.0f);  // the countdown is real time
  world.StepFor(platform::sdk::TestAdScreen::kRewardedCountdown);
  ASSERT_TRUE(close.Click());
  world.Step(0.02f);
  EXPECT_EQ(paid, 1);
  EXPECT_FALSE(screen().fullScreenShowing());

  // An interstitial test ad closes at once.
  world.time().SetTimeScale(1.0f);
  world.StepFor(2.0f);
  ads->ShowInterstitialAd(false, AdPriority::GAM);
  world.StepFor(1.2f);
  ASSERT_TRUE(screen().fullScreenShowing());
  EXPECT_TRUE(close.Click());
  EXPECT_FALSE(screen().fullScreenShowing());
}

TEST_F(AdNetworksTest, ASecondFullScreenAdWhileOneShowsFailsToOpen) {
  Boot();
  ads->ShowAppOpenAd();  // second network
  ASSERT_TRUE(screen().fullScreenShowing());
  const int loads = med().script().loads(Format::Interstitial);
  // Calls the adapter directly, which skips the facade's delay and overlay. The refused show is
  // visible only through the extra load that follows it.
  applovin->ShowInterstitialAd();
  world.Step(0.02f);
  EXPECT_EQ(med().script().loads(Format::Interstitial), loads + 1);  // display failed: reloaded
}

class AdSettingsTest : public ::testing::Test {
 protected:
  // Replaces any earlier content. The temporary stream closes at the end of its statement, so the
  // text is on disk before the path is returned.
  std::string Write(const std::string& text) {
    const std::string path = dir.File("ads_settings.json");
    std::ofstream(path) << text;
    return path;
  }
  // The lookup reads the map at call time, so entries must be in `env` before the settings are
  // read. An unset name gives null, which differs from a variable set to an empty text.
  EnvLookup Env() {
    return [this](const char* name) -> const char* {
      const auto it = env.find(name);
      return it == env.end() ? nullptr : it->second.c_str();
    };
  }
  platform::TempDataDir dir;
  std::map<std::string, std::string> env;
};

TEST_F(AdSettingsTest, TheFileGivesTheValuesAndTheEnvironmentOverridesThem) {
  const std::string key(86, 'a');
  const std::string path = Write(R"({"ApplovinAd": {"applovinSdkKey": ")" + key +
                                 R"(", "bannerAdUnitId": "b1", "videoAdUnitId": 5},
      "GAMAdController": {"testAds": true, "RewardedId": "r1", "AppId": "app"}})");
  env["BALLCOURSE_APPLOVIN_BANNER_UNIT"] = "b2";
  // The file says true, so a false result can only come from the environment.
  env["BALLCOURSE_GAM_TEST_ADS"] = "0";
  platform::LogCapture log;
  const AdSettings s = ReadAdSettings(path, Env());
  EXPECT_EQ(s.applovinSdkKey, key);
  EXPECT_EQ(s.bannerAdUnitId, "b2");
  EXPECT_EQ(s.videoAdUnitId, "");  // not a string: ignored with a warning
  EXPECT_EQ(log.Count(platform::LogLevel::Warning, "ApplovinAd.videoAdUnitId"), 1);
  EXPECT_EQ(s.RewardedId, "r1");
  EXPECT_EQ(s.AppId, "app");
  EXPECT_FALSE(s.testAds);
}

TEST_F(AdSettingsTest, BadInputIsReportedWithoutEverLoggingAValue) {
  // 30 characters, not 86, so the key check must warn. The same text also goes into the broken
  // file, which gives both the parse warning and the key warning a chance to leak it.
  const std::string secret = "not-the-right-shape-" + std::string(10, 'x');
  env["BALLCOURSE_APPLOVIN_SDK_KEY"] = secret;
  platform::LogCapture log;
  const AdSettings s = ReadAdSettings(Write("{ not json " + secret), Env());
  EXPECT_EQ(s.applovinSdkKey, secret);  // used as given; the SDK decides
  EXPECT_EQ(log.Count(platform::LogLevel::Warning, "not a JSON object"), 1);
  EXPECT_EQ(log.Count(platform::LogLevel::Warning, "applovinSdkKey is not 86"), 1);
  for (const auto& entry : log.Entries()) EXPECT_EQ(entry.text.find(secret), std::string::npos) << entry.text;

  const AdSettings none = ReadAdSettings(dir.File("missing.json"), [](const char*) { return nullptr; });
  EXPECT_TRUE(none.applovinSdkKey.empty());
  EXPECT_FALSE(none.testAds);
}

// Only a regular file up to the cap is read: a FIFO would hang the boot for ever and /dev/zero
// would eat memory. Each is ignored with one warning.
TEST_F(AdSettingsTest, OnlyARegularFileOfAtMost64KiBIsRead) {
  const std::string fifo = dir.File("fifo.json");
  // Opening a FIFO for plain reading blocks until a writer appears, and none does here, so a
  // reader that skipped the file type check would hang this test.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string big = dir.File("big.json");
  // The JSON is valid and trailing spaces are allowed, so only the size can make the reader drop
  // the AppId.
  std::ofstream(big) << R"({"GAMAdController": {"AppId": "app"}})" << std::string(64 * 1024, ' ');
  struct Case {
    std::string path;
    std::string problem;
  };
  for (const Case& c : {Case{fifo, "not a regular file"}, {"/dev/zero", "not a regular file"},
                        {dir.path().string(), "not a regular file"}, {big, "larger than 65536 bytes"}}) {
    platform::LogCapture log;
    const AdSettings s = ReadAdSettings(c.path, [](const char*) { return nullptr; });
    EXPECT_TRUE(s.AppId.empty()) << c.path;
    EXPECT_EQ(log.Count(platform::LogLevel::Warning, c.problem), 1) << c.path;
    // Together with the count above, this rules out a second warning, such as a parse error after
    // the refusal.
    EXPECT_EQ(log.Entries().size(), 1u) << c.path;
  }
  // At the cap exactly, the file is read.
  std::string fits = R"({"GAMAdController": {"AppId": "app"}})";
  // Pads with spaces to exactly 65536 bytes, the largest size accepted.
  fits.resize(64 * 1024, ' ');
  std::ofstream(big, std::ios::trunc) << fits;
  platform::LogCapture log;
  EXPECT_EQ(ReadAdSettings(big, [](const char*) { return nullptr; }).AppId, "app");
  EXPECT_TRUE(log.Entries().empty());
}

TEST(AdSettingsKeyTest, TheKeyHas86LettersDigitsOrDashes) {
  // 43 + 42 + 1 = 86 characters, covering all three allowed kinds.
  EXPECT_TRUE(IsWellFormedSdkKey(std::string(43, 'a') + std::string(42, '9') + "-"));
  EXPECT_FALSE(IsWellFormedSdkKey(std::string(85, 'a')));
  // The length is right at 86, so the underscore alone causes the refusal.
  EXPECT_FALSE(IsWellFormedSdkKey(std::string(85, 'a') + "_"));
}

}  // namespace
