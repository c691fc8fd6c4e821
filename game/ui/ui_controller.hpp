#pragma once

#include <memory>
#include <vector>

#include "platform/core/behaviour.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/scheduling/routine.hpp"

namespace platform {
class Animator;
class AudioClip;
class AudioSource;
class Slider;
class Text;
}  // namespace platform

class Ball;

// The screen flow around a level: the menu, the play display, lives with damage and revive, the
// skip, the level-complete panel with its coin multiplier and the advance to the next level;
// and pause, resume, restart, home, settings and the button sounds.
class UIController : public platform::Behaviour {
 public:
  static platform::Ref<UIController> Instance;

  platform::Ref<platform::SceneObject> menuPanel;
  platform::Ref<platform::SceneObject> gamePlayPanel;
  platform::Ref<platform::SceneObject> pausePanel;
  platform::Ref<platform::SceneObject> completePanel;
  platform::Ref<platform::SceneObject> settingPanel;
  platform::Ref<platform::SceneObject> revivePanel;
  platform::Ref<platform::SceneObject> skipButton;
  platform::Ref<platform::SceneObject> basicSwipe;
  std::vector<platform::Ref<platform::SceneObject>> healthBar;  // an active icon marks a lost life
  int currentHealth = 3;
  platform::Ref<platform::Text> levelNumberTxt;
  platform::Ref<platform::Text> scoreText;
  platform::Ref<platform::SceneObject> coinMultiplyBtn;
  platform::Ref<platform::SceneObject> coinMeter;
  platform::Ref<platform::Animator> needleAnimator;
  platform::Ref<Ball> ball;
  platform::Ref<platform::AudioSource> uiButtonAudio;
  std::shared_ptr<platform::AudioClip> normalClip;
  std::shared_ptr<platform::AudioClip> claimClip;

  // Level flow.
  void GetDamage();
  void AddHealth();
  void RefreshStart();
  void OnGameStart();
  void OnLevelComplete();
  void SwapPanels();
  void ShowLevelComplete();
  void NoThanksClicked();
  void OnClickSkip();
  void OnClickRevivalNow();
  void OnClickNoThanksForRevive();
  void OnClickScoreMultiplier();
  void OnClickNoThanksAfterCompletePanel();
  void ShowConditionalAd();
  void UpdateHealthBar();
  void RespawnBall();
  // The level index rule: a lucky level keeps the index; otherwise one on, and past the last a
  // random level.
  static void IncrementLevelNumber(platform::World& world);

  // Pause, settings and sounds.
  void OnClickPause();
  void OnClickResume();
  void Restart();
  void OnClickHome();
  void OnClickSettingButton();
  void OnClickCloseSetting();
  void PlayUIButtonClickSound();
  void PlayClaimButtonClip();

  const platform::MethodTable* Methods() const override;
  void OnCreated() override;
  void OnFirstFrame() override;

 private:
  void OnAdComplete();
  void ShowLevelLabel();
  void HideChoiceButtons();
  // The level-complete choice is taken once per level: false when it was taken already.
  bool TakeChoice();
  void CancelResume();
  // Restart and home: play on, then behind the fade the level anew, the menu shown or not.
  void LeavePause(bool hidePlayDisplay, bool showMenu);
  static platform::Routine ResumeAfter(platform::Ref<UIController> self);

  bool choiceTaken = false;
  platform::RoutineHandle resumeRoutine;
};

// The settings panel: volume and steering sensitivity sliders and the version label.
class Settings : public platform::Behaviour {
 public:
  platform::Ref<platform::Slider> soundSlider;
  platform::Ref<platform::Slider> sensitivitySlider;
  platform::Ref<platform::Text> versionText;

  void SetSound(float vol);
  void SetSensitivity(float val);
  void LoadSoundSettings();

  const platform::MethodTable* Methods() const override;
  void OnEnabled() override;
};

// The quit confirmation.
class ExitPanel : public platform::Behaviour {
 public:
  platform::Ref<platform::SceneObject> exitPanel;

  void OnClickExit();
  void OnClickYesExit();
  void OnClickNo();

  const platform::MethodTable* Methods() const override;
};
