#pragma once

#include <functional>

#include "platform/core/behaviour.hpp"
#include "platform/core/scene_object.hpp"

namespace platform {
class AudioSource;
class Rigidbody2D;
class Text;
}  // namespace platform

// The lucky wheel: a needle on a 2D body spun by a random torque and braked each frame; half a
// second after it stops, the sector under it decides coins or a lucky level. The first spin of
// a process is free, later ones cost a rewarded video.
class LuckyWheel : public platform::Behaviour {
 public:
  float RotatePower = 0.0f;
  float StopPower = 0.0f;  // degrees per second taken off the needle's speed per second
  platform::Ref<platform::Rigidbody2D> needleRb;
  float rotOffset = 6.5f;  // where the first sector begins, degrees
  platform::Ref<platform::SceneObject> spinBtn;
  platform::Ref<platform::SceneObject> spinAgainOrClaimBtns;
  platform::Ref<platform::Text> claimBtnText;
  platform::Ref<platform::SceneObject> videoIconForSpinButton;
  platform::Ref<platform::AudioSource> spinnerAudio;

  void Rotete();
  void OnClickClaim();
  void GetReward();
  void Win(int Score);
  void GiveCoins(int amount);
  void PlayLevel(int levelNumber);

  // The sector (1 to 8) that a needle angle in degrees falls in, given the first sector's start.
  static int SectorAt(float angle, float rotOffset);
  // What a sector pays: coins, or a lucky level by its template index. The wheel's face is
  // labelled from this, so it shows what a stop pays.
  struct Prize {
    bool luckyLevel;
    int value;
  };
  static Prize PrizeOf(int sector);

  const platform::MethodTable* Methods() const override;
  void OnEnabled() override;
  void OnFrame() override;

 private:
  void Spin();
  void SetSpinButtonInteractable(bool interactable);

  int inRotate = 0;
  float t = 0.0f;
  std::function<void()> onClickClaimBtn;
};
