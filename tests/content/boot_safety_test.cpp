// The boot under bad luck and hostile input: a facade that cannot be built, and the SDK key,
// which must never reach the log, the run log or the console.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <new>
#include <sstream>
#include <string>

#include "ads/ads_controller.hpp"
#include "ads/applovin_ad.hpp"
#include "app/boot.hpp"
#include "game/state/gp_database.hpp"
#include "game/state/save_data.hpp"
#include "platform/core/log.hpp"
#include "platform/core/resources.hpp"
#include "platform/device/files.hpp"
#include "platform/device/temp_data_dir.hpp"

namespace {

using platform::LogCapture;
using platform::LogLevel;

// An allocation failure while the ads facade is built: the boot stops with one error, the
// loaded record in place, no scene loaded and the save file untouched (nothing saves defaults
// over it).
TEST(BootSafetyTest, AFacadeThatFailsToBuildStopsTheBootWithOneErrorAndKeepsTheSave) {
  platform::TempDataDir data;
  SaveData::Instance = std::make_shared<SaveData>();
  SaveData::Instance->coins = 500;
  ASSERT_TRUE(GPDataBase::SaveProgress());
  SaveData::Instance.reset();
  const std::string saved = platform::Files::ReadAllText(GPDataBase::GetSavePath()).value();

  content::RegisterAll();
  const auto facade = platform::Resources::Load<platform::Template>("AdsController");
  platform::Resources::AddTemplate("AdsController", [](platform::SceneObject&) { throw std::bad_alloc(); });
  {
    platform::World world;
    LogCapture log;
    const app::BootedRun boot = app::Boot(world, {.log = {.console = false}});
    EXPECT_FALSE(boot.ok());
    EXPECT_EQ(log.Count(LogLevel::Error, ""), 1) << "one error, not one per frame";
    ASSERT_TRUE(SaveData::Instance);
    EXPECT_EQ(SaveData::Instance->coins, 500);
    EXPECT_EQ(world.activeSceneName(), "");
  }
  EXPECT_EQ(platform::Files::ReadAllText(GPDataBase::GetSavePath()).value(), saved);
  platform::Resources::Add("AdsController", facade);
}

// The key, from the settings file or from the environment, goes to the SDK and nowhere else;
// the ad unit ids are public and the adapters' lines name them.
TEST(BootSafetyTest, TheSdkKeyNeverReachesTheLogTheRunLogOrTheConsole) {
  const std::string file_key = "F" + std::string(85, 'k');
  const std::string env_key = "E" + std::string(85, 'k');
  for (const bool from_env : {false, true}) {
    platform::TempDataDir data;
    std::ofstream(data.File("ads_settings.json"))
        << R"({"ApplovinAd": {"applovinSdkKey": ")" << file_key << R"(", "interstitialAdUnitId": "unit-public-1"}})";
    if (from_env) ::setenv("BALLCOURSE_APPLOVIN_SDK_KEY", env_key.c_str(), 1);
    const std::string key = from_env ? env_key : file_key;
    LogCapture log;
    std::string run_log;
    ::testing::internal::CaptureStderr();
    {
      platform::World world;
      const app::BootedRun boot = app::Boot(world, {.log = {.verbose = true}});
      ASSERT_TRUE(boot.ok()) << boot.error;
      EXPECT_EQ(AdsController::Instance->applovinAd->applovinSdkKey, key);  // it reaches the SDK
      world.StepFor(15.0f);  // the networks start at 3.8 s and load their ads
      run_log = platform::Files::ReadAllText(boot.logPath()).value_or("");
    }
    const std::string console = ::testing::internal::GetCapturedStderr();
    ::unsetenv("BALLCOURSE_APPLOVIN_SDK_KEY");
    EXPECT_FALSE(run_log.empty());
    for (const auto& entry : log.Entries()) EXPECT_EQ(entry.text.find(key), std::string::npos) << entry.text;
    EXPECT_EQ(run_log.find(key), std::string::npos) << from_env;
    EXPECT_EQ(console.find(key), std::string::npos) << from_env;
    EXPECT_NE(run_log.find("unit-public-1"), std::string::npos) << "the unit ids are logged, as the adapters say";
    SaveData::Instance.reset();
  }
}

}  // namespace
