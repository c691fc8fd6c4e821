/*
 * Drives the screens around a level by switching panels on and off in answer to hub events, button
 * calls and delayed calls by name. A level runs from RefreshStart (menu) through OnGameStart and
 * SwapPanels (play) to OnLevelComplete and ShowLevelComplete; there one choice pays the coins, and
 * NoThanksClicked leaves for the chest panel or the next level. Lives, the taken choice and the
 * pending resume are kept in the controller, the level index and settings in the save record, and
 * the run's coins in GameManager. Settings and ExitPanel are small panels beside that flow.
 */
#include "game/ui/ui_controller.hpp"

#include <algorithm>
#include <cstdio>
#include <string>

#include "game/ball/ball.hpp"
#include "game/ball/ball_spawn_controller.hpp"
#include "game/economy/collecting_coin.hpp"
#include "game/economy/key_bar.hpp"
#include "game/state/ad_services.hpp"
#include "game/state/game_controller.hpp"
#include "game/state/game_manager.hpp"
#include "game/state/gp_database.hpp"
#include "game/state/level_spawner.hpp"
#include "game/state/save_data.hpp"
#include "game/ui/screen_fader.hpp"
#include "platform/animation/animator.hpp"
#include "platform/audio/audio_listener.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/instance.hpp"
#include "platform/core/world.hpp"
#include "platform/device/device.hpp"
#include "platform/scheduling/scheduler.hpp"
#include "platform/scheduling/waits.hpp"
#include "platform/tween/tween.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/slider.hpp"

namespace {

// Looked up on each use instead of being kept, so a replaced live record is picked up at once.
SaveData& Save() { return platform::Require(SaveData::Instance); }

void AskInterstitial(bool timeBased) {
  // With no ads facade the request is dropped and the flow carries on; callers do not wait for the
  // ad.
  if (AdsFacade* ads = AdsFacade::Instance.get()) ads->ShowInterstitialAd(timeBased, AdPriority::GAM);
}

void SendEvent(const std::string& name) {
  if (AnalyticsFacade* analytics = AnalyticsFacade::Instance.get()) analytics->LogEvent(name);
}

// "+" and the number; appended, as GCC 12's optimiser misreads "+" + std::string as an overlap.
std::string Plus(int n) {
  std::string text = "+";
  text += std::to_string(n);
  return text;
}

// Pads to at least two digits: 7 gives "07" and 123 stays "123". The buffer holds the longest int
// with its sign.
std::string TwoDigits(int n) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", n);
  return text;
}

}  // namespace

platform::Ref<UIController> UIController::Instance;

// Maps names to members for calls made by string. SwapPanels, ShowLevelComplete and
// NoThanksClicked are also passed to Invoke in this file, so a rename must change both places. The
// table is built once, on first use, and shared by all controllers.
const platform::MethodTable* UIController::Methods() const {
  static const platform::MethodTable table{
      {"SwapPanels", platform::Bind(&UIController::SwapPanels)},
      {"ShowLevelComplete", platform::Bind(&UIController::ShowLevelComplete)},
      {"NoThanksClicked", platform::Bind(&UIController::NoThanksClicked)},
      {"OnClickSkip", platform::Bind(&UIController::OnClickSkip)},
      {"OnClickRevivalNow", platform::Bind(&UIController::OnClickRevivalNow)},
      {"OnClickNoThanksForRevive", platform::Bind(&UIController::OnClickNoThanksForRevive)},
      {"OnClickScoreMultiplier", platform::Bind(&UIController::OnClickScoreMultiplier)},
      {"OnClickNoThanksAfterCompletePanel", platform::Bind(&UIController::OnClickNoThanksAfterCompletePanel)},
      {"ShowConditionalAd", platform::Bind(&UIController::ShowConditionalAd)},
      {"OnClickPause", platform::Bind(&UIController::OnClickPause)},
      {"OnClickResume", platform::Bind(&UIController::OnClickResume)},
      {"Restart", platform::Bind(&UIController::Restart)},
      {"OnClickHome", platform::Bind(&UIController::OnClickHome)},
      {"OnClickSettingButton", platform::Bind(&UIController::OnClickSettingButton)},
      {"OnClickCloseSetting", platform::Bind(&UIController::OnClickCloseSetting)},
      {"PlayUIButtonClickSound", platform::Bind(&UIController::PlayUIButtonClickSound)},
      {"PlayClaimButtonClip", platform::Bind(&UIController::PlayClaimButtonClip)},
  };
  return &table;
}

void UIController::OnCreated() {
  if (!Instance) Instance = this;
}

void UIController::OnFirstFrame() {
  ball = world().FindObjectOfType<Ball>();
  GameManager& hub = GameManager::Instance();
  hub.OnGameStart.Add(*this, &UIController::OnGameStart);
  hub.OnGameFinish.Add(*this, &UIController::OnLevelComplete);
  UpdateHealthBar();
  hub.RefreshStart.Add(*this, &UIController::RefreshStart);
  // The saved index counts from 0 and the label from 1, so index 0 shows as "LEVEL 01".
  levelNumberTxt->text = "LEVEL " + TwoDigits(Save().lastSelectedLevel + 1);
  // The save is loaded by now: a player who muted the game starts muted.
  platform::AudioListener::SetVolume(Save().volume);
  if (AdsFacade* ads = AdsFacade::Instance.get()) ads->ShowBanner();
}

void UIController::ShowLevelLabel() {
  levelNumberTxt->text =
      GameManager::Instance().conditionalLevel ? "LUCKY LEVEL" : "LEVEL " + TwoDigits(Save().lastSelectedLevel + 1);
}

// ---- Level flow -------------------------------------------------------------------------------

void UIController::UpdateHealthBar() {
  for (auto& icon : healthBar) icon->SetActive(false);
  // The bar has room for five lost lives: the starting health of 3 lights two icons. The clamp
  // keeps -1 at five icons and a health above 5 at none; the loop also stops at the end of a
  // shorter bar.
  const int lost = std::clamp(5 - currentHealth, 0, 5);
  for (int i = 0; i < lost && i < static_cast<int>(healthBar.size()); ++i)
    healthBar[static_cast<std::size_t>(i)]->SetActive(true);
}

void UIController::RefreshStart() {
  skipButton->SetActive(false);
  ShowLevelLabel();
  basicSwipe->SetActive(false);
  GameManager& hub = GameManager::Instance();
  // The run's coins and multiplier start from zero for each level. currentHealth is left alone, so
  // lives carry over from one level to the next.
  hub.scoreMultiplier = 0;
  hub.coinCollected = 0;
  menuPanel->SetActive(true);
  // The menu is back until the launch: so is the play display's absence (a level left after a
  // launch, on the bonus entry or by the lucky wheel, would show both).
  gamePlayPanel->SetActive(false);
  UpdateHealthBar();
  // Undoes what the level-complete choice did: the needle was stopped and the two controls were
  // scaled to 0.
  needleAnimator->SetEnabled(true);
  platform::tween::Scale(coinMultiplyBtn->transform(), 1.0f, 0.1f);
  platform::tween::Scale(coinMeter->transform(), 1.0f, 0.15f);
  // Opens the choice for the coming level; left true, both payout buttons would do nothing.
  choiceTaken = false;
}

void UIController::OnGameStart() { platform::Invoke(*this, "SwapPanels", 0.8f); }

void UIController::SwapPanels() {
  menuPanel->SetActive(false);
  gamePlayPanel->SetActive(true);
  basicSwipe->SetActive(true);
}

void UIController::GetDamage() {
  AskInterstitial(true);
  --currentHealth;
  // Health 0 is still playable: from 3, three hits respawn the ball and the fourth takes it to -1
  // and brings up the revive panel.
  if (currentHealth < 0) {
    gamePlayPanel->SetActive(false);
    revivePanel->SetActive(true);
  } else {
    RespawnBall();
    UpdateHealthBar();
  }
  // Offered after any damage, and hidden again by a skip or the next RefreshStart.
  skipButton->SetActive(true);
}

void UIController::RespawnBall() {
  gamePlayPanel->SetActive(true);
  revivePanel->SetActive(false);
  platform::Require(BallSpawnController::Instance).RespawnBall(true);
}

void UIController::AddHealth() {
  // Lifts a spent health of -1 to 0 first, so that the added life counts in full and gives 1.
  if (currentHealth < 0) currentHealth = 0;
  ++currentHealth;
  UpdateHealthBar();
}

void UIController::OnClickRevivalNow() {
  platform::Ref<UIController> self(this);
  // Health and ball change only in the reward callback, so an ad that gives no reward leaves the
  // revive panel up.
  AdsFacade::ShowRewardedAdFor([self] {
    self->currentHealth = 5;
    self->UpdateHealthBar();
    self->RespawnBall();
  });
}

// Respawns without restoring health, so it stays below 0 and the next damage brings the revive
// panel back.
void UIController::OnClickNoThanksForRevive() {
  RespawnBall();
  AskInterstitial(true);
}

void UIController::OnClickSkip() {
  platform::Ref<UIController> self(this);
  AdsFacade::ShowRewardedAdFor([self] {
    self->skipButton->SetActive(false);
    BallSpawnController& spawn = platform::Require(BallSpawnController::Instance);
    // The skip point has to become the last spawn point before the respawn is asked for.
    spawn.lastSpawnPoint = platform::Require(GameController::Instance).skipPoint;
    spawn.RespawnBall(false);
    SendEvent("lvl_skip_dur_" + std::to_string(Save().lastSelectedLevel));
  });
}

void UIController::OnLevelComplete() {
  gamePlayPanel->SetActive(false);
  // Sent before ShowLevelComplete advances the index two seconds later, so the event names the
  // level just finished.
  SendEvent("lvl_comp_" + std::to_string(Save().lastSelectedLevel));
  platform::Invoke(*this, "ShowLevelComplete", 2.0f);
}

void UIController::IncrementLevelNumber(platform::World& world) {
  GameManager& hub = GameManager::Instance();
  SaveData& save = Save();
  // The flag is used up here: the lucky level returns before the index moves or progress is saved,
  // and the next completion counts as usual.
  if (hub.conditionalLevel) {
    hub.conditionalLevel = false;
    return;
  }
  ++save.lastSelectedLevel;
  // Indices 0 to 29 are played in order; finishing 29 makes 30, which is replaced by a random
  // draw.
  if (save.lastSelectedLevel >= 30) save.lastSelectedLevel = world.random().Range(0, 30);
  GPDataBase::SaveProgress();  // a crash after this point costs at most the next level
}

void UIController::ShowLevelComplete() {
  IncrementLevelNumber(world());
  completePanel->SetActive(true);
  GameManager& hub = GameManager::Instance();
  // Scaled once, in place, before either payout reads it: 7 collected coins become 70, and a
  // multiplier of 3 then pays 210.
  hub.coinCollected *= 10;
  scoreText->text = Plus(hub.coinCollected);
  const int level = Save().lastSelectedLevel;
  // The index has already advanced, so 1 normally means that the level labelled 01 was just
  // finished.
  if (level == 1 || level == 5) {
    if (ReviewFacade* review = ReviewFacade::Instance.get()) review->ShowInGameRating();
  }
  AskInterstitial(false);
}

bool UIController::TakeChoice() {
  if (choiceTaken) return false;
  choiceTaken = true;
  return true;
}

void UIController::HideChoiceButtons() {
  platform::tween::Scale(coinMultiplyBtn->transform(), 0.0f, 0.1f);
  platform::tween::Scale(coinMeter->transform(), 0.0f, 0.15f);
}

void UIController::OnClickScoreMultiplier() {
  // Only checks the choice without taking it: that waits for the reward, so the no-thanks button
  // still works if the ad pays nothing.
  if (choiceTaken) return;
  needleAnimator->SetEnabled(false);
  if (!AdsFacade::Instance) return;
  platform::Ref<UIController> self(this);
  AdsFacade::ShowRewardedAdFor([self] { self->OnAdComplete(); });
}

void UIController::OnAdComplete() {
  // A late second reward (or a no-thanks already taken) pays nothing more.
  if (!TakeChoice()) return;
  GameManager& hub = GameManager::Instance();
  const int coins = hub.coinCollected * hub.scoreMultiplier;
  scoreText->text = Plus(coins);
  HideChoiceButtons();
  platform::Require(CollectingCoin::Instance).AnimateCoins(coins, scoreText->transform());
  // Leaves 4.5 seconds for the coin animation before moving on. NoThanksClicked is reached this
  // way from both choices.
  platform::Invoke(*this, "NoThanksClicked", 4.5f);
}

void UIController::OnClickNoThanksAfterCompletePanel() {
  if (!TakeChoice()) return;
  time().SetTimeScale(1.0f);
  HideChoiceButtons();
  platform::Require(CollectingCoin::Instance).AnimateCoins(GameManager::Instance().coinCollected, scoreText->transform());
  platform::Invoke(*this, "NoThanksClicked", 4.5f);
}

void UIController::NoThanksClicked() {
  // When the chest panel takes over, no level is spawned from here.
  if (platform::Require(KeyBar::Instance).CheckForChestPanel()) {
    completePanel->SetActive(false);
    return;
  }
  platform::Ref<UIController> self(this);
  // The panel is swapped for the level 0.8 seconds in: half of the 1.0 second fade plus the 0.3
  // delay.
  platform::Require(ScreenFader::Instance).FadeInOut(1.0f, 0.3f, [self] {
    self->completePanel->SetActive(false);
    platform::Require(LevelSpawner::Instance).SpawnLevel(Save().lastSelectedLevel);
  }, nullptr);
}

void UIController::ShowConditionalAd() { AskInterstitial(true); }

// ---- Pause, settings and sounds ---------------------------------------------------------------

void UIController::CancelResume() {
  if (resumeRoutine == nullptr) return;
  platform::StopRoutine(*this, resumeRoutine);
  resumeRoutine = {};
}

void UIController::OnClickPause() {
  CancelResume();
  platform::AudioListener::SetPause(true);
  gamePlayPanel->SetActive(false);
  pausePanel->SetActive(true);
  time().SetTimeScale(0.0f);
}

void UIController::OnClickResume() {
  AskInterstitial(true);
  CancelResume();
  resumeRoutine = platform::StartRoutine(*this, ResumeAfter(platform::Ref<UIController>(this)));
}

platform::Routine UIController::ResumeAfter(platform::Ref<UIController> self) {
  // Waits in real time because the pause has set the time scale to 0.
  co_await platform::WaitForSecondsRealtime(0.4f);
  // Cleared before the rest runs, so a later CancelResume does not try to stop a routine that has
  // finished.
  self->resumeRoutine = {};
  platform::AudioListener::SetPause(false);
  self->gamePlayPanel->SetActive(true);
  self->pausePanel->SetActive(false);
  self->time().SetTimeScale(1.0f);
}

void UIController::Restart() { LeavePause(false, false); }

void UIController::OnClickHome() { LeavePause(true, true); }

void UIController::LeavePause(bool hidePlayDisplay, bool showMenu) {
  // A pending resume must go first, or it could show the play display again during the fade.
  CancelResume();
  time().SetTimeScale(1.0f);
  platform::AudioListener::SetPause(false);
  platform::Ref<UIController> self(this);
  // The level is replaced half a second in (0.25 of cover plus 0.25 of delay). The menu is set in
  // the end callback, after the uncovering, so this setting comes after whatever SpawnLevel did to
  // it.
  platform::Require(ScreenFader::Instance).FadeInOut(
      0.5f, 0.25f,
      [self, hidePlayDisplay] {
        self->pausePanel->SetActive(false);
        if (hidePlayDisplay) self->gamePlayPanel->SetActive(false);
        // Leaving a lucky level ends the lucky run: the saved level comes back as itself.
        GameManager::Instance().conditionalLevel = false;
        platform::Require(LevelSpawner::Instance).SpawnLevel(Save().lastSelectedLevel);
      },
      [self, showMenu] { self->menuPanel->SetActive(showMenu); });
}

void UIController::OnClickSettingButton() { settingPanel->SetActive(true); }
void UIController::OnClickCloseSetting() { settingPanel->SetActive(false); }

void UIController::PlayUIButtonClickSound() {
  uiButtonAudio->SetClip(normalClip);
  uiButtonAudio->Play();
}

void UIController::PlayClaimButtonClip() {
  uiButtonAudio->SetClip(claimClip);
  uiButtonAudio->Play();
}

// ---- Settings ---------------------------------------------------------------------------------

const platform::MethodTable* Settings::Methods() const {
  static const platform::MethodTable table{
      {"SetSound", platform::Bind(&Settings::SetSound)},
      {"SetSensitivity", platform::Bind(&Settings::SetSensitivity)},
      {"LoadSoundSettings", platform::Bind(&Settings::LoadSoundSettings)},
  };
  return &table;
}

void Settings::OnEnabled() {
  LoadSoundSettings();
  versionText->text = "Version " + platform::Device::version();
}

void Settings::LoadSoundSettings() {
  // Read from the record each time the panel is enabled, so the sliders start from the saved
  // values.
  soundSlider->SetValue(Save().volume);
  sensitivitySlider->SetValue(Save().ballPower);
}

void Settings::SetSound(float vol) {
  // Updates both the record and the listener: the record alone would be silent until the next
  // start. Nothing is written to the file here.
  Save().volume = vol;
  platform::AudioListener::SetVolume(vol);
}

void Settings::SetSensitivity(float val) {
  // Needs the ball that UIController finds on its first frame. The live ball gets the value at
  // once, and the record keeps it as ballPower.
  platform::Require(UIController::Instance).ball->m_MovePower = val;
  Save().ballPower = val;
}

// ---- ExitPanel --------------------------------------------------------------------------------

const platform::MethodTable* ExitPanel::Methods() const {
  static const platform::MethodTable table{
      {"OnClickExit", platform::Bind(&ExitPanel::OnClickExit)},
      {"OnClickYesExit", platform::Bind(&ExitPanel::OnClickYesExit)},
      {"OnClickNo", platform::Bind(&ExitPanel::OnClickNo)},
  };
  return &table;
}

void ExitPanel::OnClickExit() { exitPanel->SetActive(true); }
void ExitPanel::OnClickYesExit() { platform::Device::Quit(world()); }
void ExitPanel::OnClickNo() { exitPanel->SetActive(false); }
