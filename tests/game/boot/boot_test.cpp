/*
 * Starts the boot components against temporary data and a simulated device, then checks the
 * consent flow, the save and facade loading, and the choice of quality level. A consent case
 * stores the key first, builds the scene and steps the world past the 10 s pause that comes before
 * the scene load. Results are read from the preferences, the panels, the world's count of scene
 * loads and captured log lines.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "ads/ads_controller.hpp"
#include "game/boot/consent_manager.hpp"
#include "game/boot/game_boot.hpp"
#include "game/boot/quality_setting_adjuster.hpp"
#include "game/state/gp_database.hpp"
#include "game/state/save_data.hpp"
#include "platform/core/log.hpp"
#include "platform/device/device.hpp"
#include "platform/device/files.hpp"
#include "platform/device/prefs.hpp"
#include "platform/device/temp_data_dir.hpp"

namespace {

using platform::LogCapture;
using platform::LogLevel;
using platform::Prefs;

// How the boot scene starts, and what should follow.
struct ConsentCase {
  const char* name;
  std::optional<int> stored;  // "Consent" before the scene starts; nullopt = absent
  bool auto_load;
  bool panel_shown;
  bool loads;  // the game scene loads 10 s later without a tap
  friend void PrintTo(const ConsentCase& c, std::ostream* os) { *os << c.name; }
};

class ConsentTest : public ::testing::TestWithParam<ConsentCase> {
 protected:
  static void SetUpTestSuite() {
    platform::Scenes::Register("TestGameScene", [](platform::World& w) { w.CreateObject("GameRoot"); });
  }

  ConsentManager& StartBootScene(bool auto_load) {
    // The component's fields are filled in after AddComponent, yet its startup has to see them, so
    // everything is built inside one construction scope. The tests check the panels and the key as
    // soon as it closes, without a step.
    platform::World::ConstructionScope scope(world);
    platform::SceneObject& root = world.CreateObject("ConsentManager");
    panel = &world.CreateObject("PrivacyPanel");
    panel->SetActive(false);
    loading = &world.CreateObject("LoadingPanel");
    loading->SetActive(false);
    platform::SceneObject& label = world.CreateObject("Version");
    ConsentManager& consent = root.AddComponent<ConsentManager>();
    consent.autoLoadNextScene = auto_load;
    consent.NextScene = "TestGameScene";
    consent.ConsentPanel = *panel;
    consent.loadingPanel = *loading;
    consent.appVersionText = label.AddComponent<platform::Text>();
    return consent;
  }

  // Declared before the world, so it is set up first and removed last.
  platform::TempDataDir data_dir;
  platform::World world;
  platform::SceneObject* panel = nullptr;
  platform::SceneObject* loading = nullptr;
};

TEST_P(ConsentTest, PanelKeyAndTheOneSceneLoad) {
  const ConsentCase& c = GetParam();
  if (c.stored) Prefs::SetInt("Consent", *c.stored);
  ConsentManager& consent = StartBootScene(c.auto_load);
  EXPECT_EQ(panel->activeSelf(), c.panel_shown);
  // The fallback of -1 tells a missing key from a stored 0. A start that loads writes 1, even over
  // a stray 7; otherwise a stored value stays as it was, and an absent key is written as 0.
  EXPECT_EQ(Prefs::GetInt("Consent", -1), c.loads ? 1 : (c.stored ? *c.stored : 0));
  EXPECT_EQ(loading->activeSelf(), c.loads);

  // 9.98 s and then 0.04 s more put one check on each side of the 10 s mark. The accept button
  // further down starts a full pause of its own, whatever time has already passed.
  world.StepFor(9.98f);
  EXPECT_EQ(world.sceneLoadCount(), 0);
  world.StepFor(0.04f);
  EXPECT_EQ(world.sceneLoadCount(), c.loads ? 1 : 0);
  if (!c.loads) {
    consent.AcceptPrivacyBtn();  // the accept button
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(Prefs::GetInt("Consent"), 1);
    world.StepFor(9.98f);
    EXPECT_EQ(world.sceneLoadCount(), 0);
    world.StepFor(0.04f);
  }
  EXPECT_EQ(world.sceneLoadCount(), 1);
  EXPECT_EQ(world.activeSceneName(), "TestGameScene");
  EXPECT_NE(world.Find("GameRoot"), nullptr);
  // Long enough for another 10 s pause to run out, so a load scheduled twice would show here.
  world.StepFor(20.0f);
  EXPECT_EQ(world.sceneLoadCount(), 1);  // loaded once
}

// Four stored states (absent, 0, 1 and 7) are each tried with and without auto-load. Without it,
// only the exact value 1 skips the panel.
INSTANTIATE_TEST_SUITE_P(
    Table, ConsentTest,
    ::testing::Values(ConsentCase{"AbsentAsks", std::nullopt, false, true, false},
                      ConsentCase{"ZeroAsks", 0, false, true, false},
                      ConsentCase{"OneLoads", 1, false, false, true},
                      ConsentCase{"StrayValueAsks", 7, false, true, false},
                      ConsentCase{"AbsentAutoLoads", std::nullopt, true, false, true},
                      ConsentCase{"ZeroAutoLoads", 0, true, false, true},
                      ConsentCase{"OneAutoLoadsOnce", 1, true, false, true},
                      ConsentCase{"StrayValueAutoLoads", 7, true, false, true}),
    [](const auto& p) { return std::string(p.param.name); });

// A plain test on a parameterised fixture: it has no parameter, so GetParam must not be called
// here or in the fixture's helpers.
TEST_F(ConsentTest, TheVersionLabelAndTheLinks) {
  ConsentManager& consent = StartBootScene(false);
  EXPECT_EQ(consent.appVersionText->text, "VERSION " + platform::Device::version());
  EXPECT_EQ(platform::Device::sleepTimeout(), platform::Device::kNeverSleep);
  consent.PrivacyUrl = "https://example.org/privacy";
  consent.Terms_Condition = "https://example.org/terms";
  consent.OpenPolicyBtn();
  consent.OpenTerms();
  EXPECT_EQ(platform::Device::openedUrls(),
            (std::vector<std::string>{"https://example.org/privacy", "https://example.org/terms"}));
}

TEST_F(ConsentTest, TheLoadingPauseAloneLoadsTheSceneAndLeavesTheKey) {
  for (const bool by_button : {true, false}) {
    Prefs::SetInt("Consent", 0);
    ConsentManager& consent = StartBootScene(false);
    // The world is kept for both passes and the second starts with one load already counted, so
    // the checks are relative to this number.
    const int loads = world.sceneLoadCount();
    if (by_button) {
      consent.LoadScene();
    } else {
      platform::StartRoutine(consent, consent.LoadNExtScene());
    }
    EXPECT_TRUE(loading->activeSelf()) << by_button;
    world.StepFor(9.98f);
    EXPECT_EQ(world.sceneLoadCount(), loads) << by_button;
    world.StepFor(0.04f);
    EXPECT_EQ(world.sceneLoadCount(), loads + 1) << by_button;
    EXPECT_EQ(Prefs::GetInt("Consent"), 0) << by_button;
  }
}

TEST(LogSwitchTest, UseLogsOffSilencesLaterMessages) {
  platform::TempDataDir data_dir;
  platform::World world;
  {
    platform::World::ConstructionScope scope(world);
    ConsentManager& consent = world.CreateObject("Boot").AddComponent<ConsentManager>();
    consent.autoLoadNextScene = false;
    consent.useLogs = false;
  }
  LogCapture log;
  platform::Log::Info("after the switch");
  EXPECT_TRUE(log.Entries().empty());
}

TEST(GameBootTest, LoadsTheSaveThenInstantiatesTheFacadeAndTheFacadeSurvivesTheLoad) {
  platform::TempDataDir data_dir;
  std::vector<std::string> order;
  platform::Resources::AddTemplate("AdsController", [&](platform::SceneObject& root) {
    // Runs while the facade is being created, so it records whether the save record and its file
    // were there at that moment. The single entry expected later also shows that the template was
    // used once.
    order.push_back(SaveData::Instance && platform::Files::Exists(GPDataBase::GetSavePath()) ? "save record first"
                                                                                             : "facade first");
    root.AddComponent<AdsController>();
  });
  platform::Scenes::Register("EmptyTestScene", [](platform::World&) {});
  platform::World world;
  GameBoot::LoadGame(world);
  EXPECT_EQ(order, (std::vector<std::string>{"save record first"}));
  ASSERT_TRUE(SaveData::Instance);
  EXPECT_TRUE(platform::Files::Exists(GPDataBase::GetSavePath()));
  ASSERT_TRUE(AdsController::Instance);
  // This reference was taken before the scene change, so it shows that the same object survived
  // and not that a new one took its place.
  platform::Ref<AdsController> facade = AdsController::Instance;
  world.LoadScene("EmptyTestScene");
  EXPECT_TRUE(facade);
  // The template's function refers to the local `order`, so it must be gone before this test
  // returns.
  platform::Resources::Remove("AdsController");
}

// Needs no template registered under this name; the test above removes its own at the end.
TEST(GameBootTest, AMissingFacadeTemplateStillLoadsTheSave) {
  platform::TempDataDir data_dir;
  platform::World world;
  LogCapture log;
  GameBoot::LoadGame(world);
  EXPECT_TRUE(SaveData::Instance);
  EXPECT_FALSE(AdsController::Instance);
  EXPECT_EQ(log.Count(LogLevel::Error, "AdsController"), 1);
}

TEST(QualityTest, MemoryPicksTheLevelAndFailuresAreLogged) {
  platform::World world;
  // The upper limits belong to the lower level: 1024 gives 0 and 1025 gives 1, 4096 gives 3 and
  // 4097 gives 5. The change from 2 to 3 is only known to lie between 3000 and 4096, and no row
  // expects level 4.
  const std::pair<int, int> table[] = {{512, 0},  {1024, 0}, {1025, 1}, {2048, 1},
                                       {3000, 2}, {4096, 3}, {4097, 5}, {16384, 5}};
  for (auto [memory, level] : table) {
    platform::Device::SetSystemMemorySize(memory);
    world.CreateObject("Quality").AddComponent<QualitySettingAdjuster>();
    world.Step(0.02f);
    EXPECT_EQ(platform::Device::qualityLevel(), level) << memory << " MB";
  }
  LogCapture log;
  // The table left the level at 5, so a different value is set to show that a failed memory query
  // changes nothing.
  platform::Device::SetQualityLevel(2);
  platform::Device::SetSystemMemoryFailure("memory query failed");
  world.CreateObject("Quality").AddComponent<QualitySettingAdjuster>();
  world.Step(0.02f);
  EXPECT_EQ(platform::Device::qualityLevel(), 2);
  EXPECT_EQ(log.Texts(LogLevel::Info), (std::vector<std::string>{"memory query failed"}));

  // With the memory query working again, the size is still 16384 from the last row, which asks for
  // level 5. The failing switch must leave the level at 2 and log its message.
  platform::Device::SetSystemMemoryFailure(std::nullopt);
  platform::Device::SetQualityFailure("quality switch failed");
  world.CreateObject("Quality").AddComponent<QualitySettingAdjuster>();
  world.Step(0.02f);
  EXPECT_EQ(platform::Device::qualityLevel(), 2);
  EXPECT_EQ(log.Count(LogLevel::Info, "quality switch failed"), 1);
}

}  // namespace
