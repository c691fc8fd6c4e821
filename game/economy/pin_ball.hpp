#pragma once

#include <memory>

#include "platform/core/behaviour.hpp"
#include "platform/core/scene_object.hpp"

namespace platform {
class Animator;
class AudioClip;
class AudioSource;
class Image;
class Rigidbody;
}  // namespace platform

// The reaction of a pin to a hit by the stage's ball.
class IPachinko {
 public:
  virtual void PerformAction() = 0;

 protected:
  IPachinko() = default;
  IPachinko(const IPachinko&) = default;
  IPachinko& operator=(const IPachinko&) = default;
  virtual ~IPachinko() = default;
};

// The pin-ball bonus stage on the stage's root object: a hanging ball dropped through pins into
// a cup, the cup's coins taken plain or tripled for a video, then the next level behind a fade.
// Enabling the root (the stage opening) advances the level index.
class PinBall : public platform::Behaviour {
 public:
  platform::Ref<platform::SceneObject> multiplyCoinBtn;
  platform::Ref<platform::SceneObject> noThanksBtn;
  platform::Ref<platform::SceneObject> fallingBtn;
  platform::Ref<platform::Rigidbody> ballRb;  // its object carries the ball's collider and animator
  platform::Ref<platform::SceneObject> loadingScreen;
  int coinToGive = 0;
  platform::Ref<platform::Transform> spawnPointForCoin;

  void IncrementLevelNumber();
  void RefreshPinBallUI();
  void EnableColider();
  void FallBall();
  void OnGetTarget(int targetCoin, platform::Transform& targetTransform);
  void OnClickMultiplyCoinBtn();
  void OnClickNoThanksBtn();
  void SpawnNewLevel();
  void FadeScreenAndLoadSceneAgain();

  const platform::MethodTable* Methods() const override;
  void OnEnabled() override;
  void OnFirstFrame() override;

 private:
  void HideRewardButtons();
  // Pays a landing's coins and starts the close; a landing pays once, however many videos pay.
  void Pay(int coins);

  bool paid = false;  // the last landing's coins are paid
};

// The stage's falling ball: a hit on a pin makes the pin react and plays the hit sound.
class PachinkoBall : public platform::Behaviour {
 public:
  platform::Ref<platform::Rigidbody> rb;
  float force = 0.0f;
  platform::Ref<platform::AudioSource> audioSource;  // plays its own clip at each pin hit
  std::shared_ptr<platform::AudioClip> collisionClip;

  void OnCollided(const platform::Collision& collision) override;
};

// A pin: its hit animation, and for some pins a step of the left or right prize bar.
class PachinkoElement : public platform::Behaviour, public IPachinko {
 public:
  platform::Ref<platform::Animator> animator;  // trigger "Anim" plays the hit
  platform::Ref<platform::Image> fillImage;
  bool isWithImage = false;
  bool isForLeft = false;

  void PerformAction() override;
  void FillImage();

  void OnFirstFrame() override;

 private:
  float& SavedValue() const;
};

// A cup's trigger volume: the ball entering it lands and the stage is told the cup's coins.
class TargetScript : public platform::Behaviour {
 public:
  platform::Ref<PinBall> pinBall;
  int coinGift = 0;
  platform::Ref<platform::Transform> posTransform;

  void OnTriggerEntered(platform::Collider& other) override;
};
