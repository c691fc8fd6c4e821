/*
 * Plays whole stretches of the level flow through UIController: launch, damage and revive,
 * completion and payout, pause, restart, home and settings. The fixture builds the screens around
 * a LevelRig with fake services and steps past start-up; tests then fire GameManager events or
 * call the click handlers, and advance time in 0.02 s frames. Inputs and results pass through
 * SaveData::Instance and GameManager::Instance(), which are shared process-wide, so the values a
 * test depends on are set explicitly. Waits are chosen to end just before or just after a delay
 * runs out.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../support/economy_fixtures.hpp"
#include "../support/fake_ads.hpp"
#include "../support/fixtures.hpp"
#include "game/economy/collecting_coin.hpp"
#include "game/economy/key_bar.hpp"
#include "game/state/ad_services.hpp"
#include "game/ui/screen_fader.hpp"
#include "game/ui/ui_controller.hpp"
#include "platform/animation/animator.hpp"
#include "platform/audio/audio_listener.hpp"
#include "platform/device/device.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/slider.hpp"
#include "platform/device/temp_data_dir.hpp"
#include "platform/device/files.hpp"
#include "game/state/gp_database.hpp"

namespace {

using platform::SceneObject;

// Records what the level flow sends to analytics and the review prompt.
class FakeServices : public platform::Behaviour, public AnalyticsFacade, public ReviewFacade {
 public:
  std::vector<std::string> events;
  int reviews = 0;
  void LogEvent(const std::string& log) override { events.push_back(log); }
  void ShowInGameRating() override { ++reviews; }
  // Takes both slots without the check that the shared fakes make, so the newest instance gets the
  // calls even if an earlier one was registered.
  void OnCreated() override {
    AnalyticsFacade::Instance = static_cast<AnalyticsFacade*>(this);
    ReviewFacade::Instance = static_cast<ReviewFacade*>(this);
  }
};

// The game scene's screens around a level of the level rig: menu, play display, revive, level
// complete, pause and settings panels, the fader, the coin flight and the key bar.
class LevelFlowTest : public ::testing::Test {
 protected:
  LevelFlowTest() {
    {
      platform::World::ConstructionScope scope(world);
      // Makes a bare object in the given state and returns a Ref, standing in for a whole screen
      // where only its active flag matters.
      auto panel = [&](const char* name, bool active) {
        SceneObject& o = world.CreateObject(name);
        o.SetActive(active);
        return platform::Ref<SceneObject>(o);
      };
      // LevelRig builds its ball without a Ball component; the settings test needs one to see the
      // move power change.
      rig.ball->AddComponent<Ball>().visualMesh = rig.skin->transform();
      SceneObject& root = world.CreateObject("UI");
      ui = &root.AddComponent<UIController>();
      ui->menuPanel = panel("Menu", true);
      ui->gamePlayPanel = panel("Play", false);
      ui->pausePanel = panel("Pause", false);
      ui->completePanel = panel("Complete", false);
      ui->settingPanel = panel("Settings", false);
      ui->revivePanel = panel("Revive", false);
      ui->skipButton = panel("Skip", false);
      ui->basicSwipe = panel("Swipe", false);
      // An icon is lit for a life that is missing, so all five start unlit and three lives light
      // two.
      for (int i = 0; i < 5; ++i) ui->healthBar.push_back(panel("Life", false));
      ui->levelNumberTxt = &world.CreateObject("LevelLabel").AddComponent<platform::Text>();
      ui->scoreText = &world.CreateObject("Score").AddComponent<platform::Text>();
      ui->coinMultiplyBtn = panel("Multiply", true);
      ui->coinMeter = panel("Meter", true);
      ui->needleAnimator = &ui->coinMeter->AddComponent<platform::Animator>();

      SceneObject& fade = world.CreateObject("Fader");
      fader = &fade.AddComponent<ScreenFader>();
      fader->_image = &world.CreateObject("Cover", &fade.transform()).AddComponent<platform::Image>();

      game_testing::MakeCoinFlight(world);

      keys = &root.AddComponent<KeyBar>();
      keys->chestPanel = panel("ChestRoom", false);
      ads = &world.CreateObject("Ads").AddComponent<game_testing::FakeAds>();
      services = &world.CreateObject("Services").AddComponent<FakeServices>();
    }
    // LevelRig reuses an existing save record and resets only its level index, so coins and keys
    // are cleared here, before the first frame.
    SaveData::Instance->coins = 0;
    SaveData::Instance->key = 0;
    world.StepFor(1.1f, 0.02f);  // level 0 spawned, first frames done
  }

  void Run(float seconds) { world.StepFor(seconds, 0.02f); }
  std::string Label() const { return ui->levelNumberTxt->text; }
  // Equals five minus the lives held: 2 at three lives, 0 at five.
  int ActiveIcons() const {
    int n = 0;
    for (const auto& icon : ui->healthBar) n += icon->activeSelf() ? 1 : 0;
    return n;
  }
  // Finishes the level in play and waits for the level-complete panel.
  void Finish(int coins) {
    // Set ahead of the event so that nothing the event triggers sees an older count. The payout is
    // ten per coin: 7 gives "+70".
    GameManager::Instance().coinCollected = coins;
    GameManager::Instance().OnGameFinish.Invoke();
    // One frame more than two seconds.
    Run(2.02f);
  }
  int Level() const { return SaveData::Instance->lastSelectedLevel; }
  // The ball launched: the menu gives way to the play display.
  void Launch() {
    GameManager::Instance().OnGameStart.Invoke();
    // One frame past the 0.8 s after which the panels swap.
    Run(0.82f);
  }

  // Declared first, so it is made before the world and removed after it; a save made while the
  // world is torn down still finds the directory.
  platform::TempDataDir data;  // the game saves as it plays
  platform::World world;
  // Gives level indices 0 to 29. Tests use 29 as the last index, where advancing turns from
  // counting to drawing.
  game_testing::LevelRig rig{world, 30};
  UIController* ui = nullptr;
  ScreenFader* fader = nullptr;
  KeyBar* keys = nullptr;
  game_testing::FakeAds* ads = nullptr;
  FakeServices* services = nullptr;
};

// The label is the saved index plus one, padded to two digits: 0 gives "LEVEL 01" and 29 gives
// "LEVEL 30". The lucky flag replaces the number whatever the index, and RefreshStart redraws the
// label without a new level.
TEST_F(LevelFlowTest, TheLevelLabelCountsFromOneAndNamesALuckyLevel) {
  EXPECT_EQ(Label(), "LEVEL 01");
  SaveData::Instance->lastSelectedLevel = 29;
  GameManager::Instance().RefreshStart.Invoke();
  EXPECT_EQ(Label(), "LEVEL 30");
  GameManager::Instance().conditionalLevel = true;
  GameManager::Instance().RefreshStart.Invoke();
  EXPECT_EQ(Label(), "LUCKY LEVEL");
}

// Below the last index the level goes up by one (28 to 29). At 29 it is drawn from 0 to 29. With
// the lucky flag set, the index stays (7) and the flag is cleared instead.
TEST_F(LevelFlowTest, TheLevelIndexAdvancesByTheRule) {
  SaveData::Instance->lastSelectedLevel = 28;
  UIController::IncrementLevelNumber(world);
  EXPECT_EQ(Level(), 29);
  std::vector<int> drawn;
  for (int i = 0; i < 20; ++i) {
    // Put back before each draw, since a result below 29 would make the next call count up rather
    // than draw.
    SaveData::Instance->lastSelectedLevel = 29;
    UIController::IncrementLevelNumber(world);
    EXPECT_GE(Level(), 0);
    EXPECT_LE(Level(), 29);
    drawn.push_back(Level());
  }
  // With an even draw over 30 levels, twenty equal results have a chance of 30 to the power -19.
  EXPECT_NE(std::count(drawn.begin(), drawn.end(), drawn[0]), 20) << "random, not fixed";
  GameManager::Instance().conditionalLevel = true;
  SaveData::Instance->lastSelectedLevel = 7;
  UIController::IncrementLevelNumber(world);
  EXPECT_EQ(Level(), 7);
  EXPECT_FALSE(GameManager::Instance().conditionalLevel);
}

// A crash after a finished level must not take it back: the advanced index is on disk at once,
// without a quit or a focus loss.
TEST_F(LevelFlowTest, TheAdvancedIndexIsOnDiskAtOnce) {
  SaveData::Instance->lastSelectedLevel = 3;
  UIController::IncrementLevelNumber(world);
  SaveData on_disk;
  // Reads into a fresh record, so the value can only come from the file. A missing file is parsed
  // as an empty object and shows up as a failed comparison below.
  GPDataBase::FromJson(platform::Files::ReadAllText(GPDataBase::GetSavePath()).value_or("{}"), on_disk);
  EXPECT_EQ(on_disk.lastSelectedLevel, 4);
}

TEST_F(LevelFlowTest, ALaunchSwapsTheMenuForThePlayDisplayAfterPointEightSeconds) {
  GameManager::Instance().OnGameStart.Invoke();
  // One frame short of 0.8 s; the next two frames carry the time to 0.82.
  Run(0.78f);
  EXPECT_TRUE(ui->menuPanel->activeSelf());
  Run(0.04f);
  EXPECT_FALSE(ui->menuPanel->activeSelf());
  EXPECT_TRUE(ui->gamePlayPanel->activeSelf());
  EXPECT_TRUE(ui->basicSwipe->activeSelf());
}

// Three lives drop to 0 with the first three hits, and the fourth opens the revive panel.
// Declining leaves -1, and the refresh brings that to 0, which lights all five icons and lets
// AddHealth reach 1. Two more hits use that life up again before the accepted revival fills all
// five.
TEST_F(LevelFlowTest, LivesIconsAndTheRevivePath) {
  EXPECT_EQ(ActiveIcons(), 2);  // three lives
  ui->GetDamage();
  EXPECT_EQ(ui->currentHealth, 2);
  EXPECT_EQ(ActiveIcons(), 3);
  EXPECT_TRUE(ui->skipButton->activeSelf());
  EXPECT_EQ(ads->interstitialsShown, 1);
  for (int i = 0; i < 2; ++i) ui->GetDamage();
  EXPECT_FALSE(ui->revivePanel->activeSelf());
  ui->GetDamage();  // the fourth in a row
  EXPECT_TRUE(ui->revivePanel->activeSelf());
  EXPECT_FALSE(ui->gamePlayPanel->activeSelf());
  ui->OnClickNoThanksForRevive();
  EXPECT_EQ(ui->currentHealth, -1);
  EXPECT_FALSE(ui->revivePanel->activeSelf());
  GameManager::Instance().RefreshStart.Invoke();
  EXPECT_EQ(ActiveIcons(), 5);
  ui->AddHealth();
  EXPECT_EQ(ui->currentHealth, 1);
  ui->GetDamage();
  ui->GetDamage();
  ui->OnClickRevivalNow();
  EXPECT_EQ(ui->currentHealth, 5);
  EXPECT_EQ(ActiveIcons(), 0);
}

// The index has already moved to 1 when the panel shows, while the event still names the level
// played, 0. With a multiplier of 3 the 70 becomes 210, and the later taps must change neither the
// text nor the sum credited.
TEST_F(LevelFlowTest, TheMultipliedPayoutIsShownAndCreditedOnceAndTheCompletionIsReported) {
  Finish(7);
  EXPECT_TRUE(ui->completePanel->activeSelf());
  EXPECT_EQ(ui->scoreText->text, "+70");
  EXPECT_EQ(Level(), 1);
  EXPECT_EQ(services->events, (std::vector<std::string>{"lvl_comp_0"}));
  EXPECT_EQ(services->reviews, 1);  // reaching index 1
  // Set before the click, which reads it to work out the new payout.
  GameManager::Instance().scoreMultiplier = 3;
  ui->OnClickScoreMultiplier();
  EXPECT_EQ(ui->scoreText->text, "+210");
  EXPECT_FALSE(ui->needleAnimator->enabled());
  ui->OnClickScoreMultiplier();  // a second tap: no second payout
  ui->OnClickNoThanksAfterCompletePanel();
  Run(4.4f);
  // The coins are credited while the panel is still up; it closes only in the steps that follow.
  EXPECT_EQ(SaveData::Instance->coins, 210);
  EXPECT_TRUE(ui->completePanel->activeSelf());
  Run(0.2f);
  Run(1.0f);  // the fade covers, the next level comes in
  EXPECT_FALSE(ui->completePanel->activeSelf());
  // rfind with position 0 looks only at the start of the name, so whatever follows the template's
  // name does not matter.
  EXPECT_EQ(rig.spawner->currentLevelObject()->GetName().rfind("Level1", 0), 0u);
  EXPECT_TRUE(ui->menuPanel->activeSelf());
  EXPECT_EQ(Label(), "LEVEL 02");
  // Leaves time for a late second credit to show.
  Run(5.0f);
  EXPECT_EQ(SaveData::Instance->coins, 210);
}

// Finishing index 4 moves the save to 5, where the review prompt is due again. Three coins pay 30,
// and the repeated tap must not pay twice.
TEST_F(LevelFlowTest, NoThanksCreditsThePlainPayoutAndTheReviewComesAtFive) {
  SaveData::Instance->lastSelectedLevel = 4;
  Finish(3);
  EXPECT_EQ(services->reviews, 1);
  ui->OnClickNoThanksAfterCompletePanel();
  ui->OnClickNoThanksAfterCompletePanel();
  Run(6.0f);
  EXPECT_EQ(SaveData::Instance->coins, 30);
  EXPECT_EQ(Level(), 5);
}

TEST_F(LevelFlowTest, WithoutAReviewSystemTheFlowGoesOn) {
  // One object serves as both fronts, so analytics goes away together with the review prompt; the
  // index must advance all the same.
  world.DestroyImmediate(services->gameObject());
  Finish(1);
  EXPECT_TRUE(ui->completePanel->activeSelf());
  EXPECT_EQ(Level(), 1);
}

// A full set of three keys leads to the chest room in place of the next level: the fader stays
// off, and the finished Level0 is still the one in the scene.
TEST_F(LevelFlowTest, ThreeKeysOpenTheChestRoomWithoutAFade) {
  SaveData::Instance->key = 3;
  Finish(2);
  ui->OnClickNoThanksAfterCompletePanel();
  Run(4.52f);
  EXPECT_FALSE(ui->completePanel->activeSelf());
  EXPECT_TRUE(keys->chestPanel->activeSelf());
  EXPECT_FALSE(fader->_image->enabled());
  EXPECT_EQ(rig.spawner->currentLevelObject()->GetName().rfind("Level0", 0), 0u);
}

// The level template puts its skip point at z = 25 and its start at 0, so the position shows that
// the move took place. FakeAds completes a rewarded video inside the request, so no frame has to
// run before the checks.
TEST_F(LevelFlowTest, TheSkipVideoMovesTheBallToTheSkipPointAndIsReported) {
  ui->GetDamage();
  ui->OnClickSkip();
  EXPECT_FALSE(ui->skipButton->activeSelf());
  EXPECT_NEAR(rig.ball->transform().position().z, 25.0f, 1e-3f);
  EXPECT_EQ(services->events, (std::vector<std::string>{"lvl_skip_dur_0"}));
}

// The time scale is 0 while paused, so a delay in game time would never end; 0.4 s must be counted
// in real time. The checks bracket it at 0.38 and 0.42.
TEST_F(LevelFlowTest, PauseHoldsForPointFourRealSecondsAfterResume) {
  ui->OnClickPause();
  EXPECT_EQ(world.time().timeScale(), 0.0f);
  EXPECT_TRUE(platform::AudioListener::pause());
  EXPECT_TRUE(ui->pausePanel->activeSelf());
  ui->OnClickResume();
  Run(0.38f);
  EXPECT_TRUE(ui->pausePanel->activeSelf());
  Run(0.04f);
  EXPECT_FALSE(ui->pausePanel->activeSelf());
  EXPECT_TRUE(ui->gamePlayPanel->activeSelf());
  EXPECT_EQ(world.time().timeScale(), 1.0f);
  EXPECT_FALSE(platform::AudioListener::pause());
}

TEST_F(LevelFlowTest, RestartCancelsAPendingResumeAndComesBackWithoutTheMenu) {
  Launch();
  // The new level has the same name, Level0, so the name cannot prove a replacement. The Ref turns
  // false once the old object is gone.
  const platform::Ref<SceneObject> played(*rig.spawner->currentLevelObject());
  ui->OnClickPause();
  ui->OnClickResume();
  ui->Restart();
  EXPECT_EQ(world.time().timeScale(), 1.0f);
  Run(0.52f);  // the cover is complete after 0.25 s; the spawn comes 0.25 s later
  EXPECT_FALSE(played) << "the level played is replaced";
  EXPECT_EQ(rig.spawner->currentLevelObject()->GetName().rfind("Level0", 0), 0u);
  EXPECT_TRUE(ui->menuPanel->activeSelf()) << "the new level's reset shows the menu behind the cover";
  // Brings the time since the resume click to 1.02 s, well past its 0.4 s delay, so a resume that
  // was not cancelled would have shown the play display by now.
  Run(0.5f);
  EXPECT_FALSE(ui->menuPanel->activeSelf());
  EXPECT_FALSE(ui->pausePanel->activeSelf());
  EXPECT_FALSE(ui->gamePlayPanel->activeSelf()) << "the cancelled resume must not bring the play display back";
}

// Follows the same cover and respawn as a restart, but here the menu stays up once the fade is
// over.
TEST_F(LevelFlowTest, HomeShowsTheMenuAfterTheFade) {
  Launch();
  const platform::Ref<SceneObject> played(*rig.spawner->currentLevelObject());
  ui->OnClickPause();
  ui->OnClickHome();
  Run(0.52f);  // the cover is complete after 0.25 s; the spawn comes 0.25 s later
  EXPECT_FALSE(played) << "the level played is replaced";
  EXPECT_EQ(rig.spawner->currentLevelObject()->GetName().rfind("Level0", 0), 0u);
  Run(0.5f);
  EXPECT_TRUE(ui->menuPanel->activeSelf());
  EXPECT_FALSE(ui->gamePlayPanel->activeSelf());
  EXPECT_FALSE(ui->pausePanel->activeSelf());
}

// Leaving a lucky level by restart or home brings the saved level back as itself: labelled
// with its number, and advanced when it is finished.
TEST_F(LevelFlowTest, LeavingALuckyLevelByRestartOrHomeEndsTheLuckyRun) {
  // Both exits run in one fixture, so each round sets the saved index and the lucky flag again.
  for (const bool home : {false, true}) {
    SCOPED_TRACE(home ? "home" : "restart");
    SaveData::Instance->lastSelectedLevel = 1;
    // Must precede the spawn, which redraws the label from this flag.
    GameManager::Instance().conditionalLevel = true;  // as the lucky wheel leaves it
    rig.spawner->SpawnLevel(10);
    Run(0.1f);
    ASSERT_EQ(Label(), "LUCKY LEVEL");
    Launch();
    ui->OnClickPause();
    if (home)
      ui->OnClickHome();
    else
      ui->Restart();
    Run(1.0f);
    EXPECT_EQ(rig.spawner->currentLevelObject()->GetName().rfind("Level1", 0), 0u);
    EXPECT_EQ(Label(), "LEVEL 02");
    // Shows that the flag is really cleared: had it survived, finishing would keep the index at 1
    // instead of moving it to 2.
    Finish(1);
    EXPECT_EQ(Level(), 2) << "the saved level, finished, advances";
    // Nothing in the loop leaves the complete panel by a click, so it is closed by hand before the
    // next round.
    ui->completePanel->SetActive(false);
  }
}

// A level left after its launch (the play display up) comes back with the menu alone.
TEST_F(LevelFlowTest, ANewLevelShowsTheMenuWithoutThePlayDisplay) {
  Launch();
  ASSERT_TRUE(ui->gamePlayPanel->activeSelf());
  // No frame runs before the checks, so the panels must have changed within the spawn call itself.
  rig.spawner->SpawnLevel(2);
  EXPECT_TRUE(ui->menuPanel->activeSelf());
  EXPECT_FALSE(ui->gamePlayPanel->activeSelf());
}

TEST_F(LevelFlowTest, SettingsSlidersReachTheSaveTheBallAndTheSound) {
  SceneObject& panel = world.CreateObject("SettingsPanel");
  // Kept inactive while its fields are filled in; activating it below is what writes the version
  // text, so the device version must be set before that.
  panel.SetActive(false);
  auto& settings = panel.AddComponent<Settings>();
  settings.soundSlider = &world.CreateObject("Sound").AddComponent<platform::Slider>();
  settings.sensitivitySlider = &world.CreateObject("Sense").AddComponent<platform::Slider>();
  // Widens the range so that the 30 set below fits.
  settings.sensitivitySlider->SetMaxValue(100.0f);
  settings.versionText = &panel.AddComponent<platform::Text>();
  platform::Device::SetVersion("1.4");
  panel.SetActive(true);
  EXPECT_EQ(settings.versionText->text, "Version 1.4");
  settings.SetSensitivity(30.0f);
  // Stops the test here on a null ball, before the next line reads through it.
  ASSERT_NE(ui->ball.get(), nullptr);
  EXPECT_EQ(ui->ball->m_MovePower, 30.0f);
  EXPECT_EQ(SaveData::Instance->ballPower, 30.0f);
  settings.SetSound(0.25f);
  EXPECT_EQ(platform::AudioListener::volume(), 0.25f);
  EXPECT_EQ(SaveData::Instance->volume, 0.25f);
}

// Does without the fixture, whose constructor already runs the first frames. The volume has to be
// in the save before the controller's first frame, which is when it is applied.
TEST(LevelFlowStartTest, TheSavedVolumeIsAppliedWhenTheGameSceneStarts) {
  platform::World world;
  game_testing::LevelRig rig{world, 1};
  SaveData::Instance->volume = 0.0f;
  UIController* ui = nullptr;
  {
    platform::World::ConstructionScope scope(world);
    ui = &world.CreateObject("UI").AddComponent<UIController>();
    ui->levelNumberTxt = &world.CreateObject("Label").AddComponent<platform::Text>();
  }
  world.Step(0.02f);
  EXPECT_EQ(platform::AudioListener::volume(), 0.0f);
}

}  // namespace
