/*
 * Runs one round of the bonus stage, from the hanging ball to the next level. FallBall hands the
 * ball from its animator to physics, PachinkoBall passes pin hits to PachinkoElement, and
 * TargetScript reports the cup reached to PinBall::OnGetTarget. That call stores the cup's coins
 * and shows two buttons, which both end in Pay; Pay starts the coin animation and schedules the
 * fade that spawns the level and switches the stage off. RefreshPinBallUI undoes the round's
 * changes to the ball and the buttons when RefreshStart fires.
 */
#include "game/economy/pin_ball.hpp"

#include "game/economy/collecting_coin.hpp"
#include "game/state/ad_services.hpp"
#include "game/state/game_manager.hpp"
#include "game/state/level_spawner.hpp"
#include "game/state/save_data.hpp"
#include "game/ui/screen_fader.hpp"
#include "game/ui/ui_controller.hpp"
#include "platform/animation/animator.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/instance.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/scheduling/scheduler.hpp"
#include "platform/ui/graphic.hpp"

namespace {

// A bar starting at 0 is full after about 200 hits, as 200 * 0.005 = 1.
constexpr float kBarStep = 0.005f;
constexpr float kCloseDelay = 4.2f;  // lets the coins reach the counter before the fade

}  // namespace

// The two strings passed to platform::Invoke in this class are keys of this table, so a renamed
// entry must be changed in both places.
const platform::MethodTable* PinBall::Methods() const {
  static const platform::MethodTable table{
      {"IncrementLevelNumber", platform::Bind(&PinBall::IncrementLevelNumber)},
      {"RefreshPinBallUI", platform::Bind(&PinBall::RefreshPinBallUI)},
      {"EnableColider", platform::Bind(&PinBall::EnableColider)},
      {"FallBall", platform::Bind(&PinBall::FallBall)},
      {"OnClickMultiplyCoinBtn", platform::Bind(&PinBall::OnClickMultiplyCoinBtn)},
      {"OnClickNoThanksBtn", platform::Bind(&PinBall::OnClickNoThanksBtn)},
      {"SpawnNewLevel", platform::Bind(&PinBall::SpawnNewLevel)},
      {"FadeScreenAndLoadSceneAgain", platform::Bind(&PinBall::FadeScreenAndLoadSceneAgain)},
  };
  return &table;
}

void PinBall::OnEnabled() { IncrementLevelNumber(); }

void PinBall::OnFirstFrame() { GameManager::Instance().RefreshStart.Add(*this, &PinBall::RefreshPinBallUI); }

void PinBall::IncrementLevelNumber() { UIController::IncrementLevelNumber(world()); }

void PinBall::RefreshPinBallUI() {
  platform::SceneObject& ball = ballRb->gameObject();
  ball.SetActive(true);
  fallingBtn->SetActive(true);
  // Clears the speed left from the last fall, so the ball hangs still until FallBall.
  ballRb->SetVelocity(platform::Vec3(0.0f));
  ballRb->SetIsKinematic(true);
  ball.GetComponent<platform::Animator>()->SetEnabled(true);
  HideRewardButtons();
  // The animator carries the ball back to the top; with its collider on it would hit the board.
  platform::Invoke(*this, "EnableColider", 1.0f);
}

void PinBall::EnableColider() { ballRb->GetComponent<platform::Collider>()->SetEnabled(true); }

void PinBall::FallBall() {
  fallingBtn->SetActive(false);
  // The animator goes off before physics takes over, otherwise both would drive the ball's
  // position.
  ballRb->GetComponent<platform::Animator>()->SetEnabled(false);
  ballRb->SetIsKinematic(false);
}

void PinBall::OnGetTarget(int targetCoin, platform::Transform& targetTransform) {
  spawnPointForCoin = targetTransform;
  coinToGive = targetCoin;
  // Rearms Pay for this landing; without it a second round would pay nothing.
  paid = false;
  multiplyCoinBtn->SetActive(true);
  noThanksBtn->SetActive(true);
}

void PinBall::HideRewardButtons() {
  noThanksBtn->SetActive(false);
  multiplyCoinBtn->SetActive(false);
}

void PinBall::Pay(int coins) {
  HideRewardButtons();
  // A video finishing after the coins were paid stops here, so neither the coins nor the fade
  // start twice.
  if (paid) return;
  paid = true;
  platform::Require(CollectingCoin::Instance).AnimateCoins(coins, *spawnPointForCoin);
  platform::Invoke(*this, "FadeScreenAndLoadSceneAgain", kCloseDelay);
}

void PinBall::OnClickMultiplyCoinBtn() {
  platform::Ref<PinBall> self(this);
  // The callback may run after the stage is gone, hence the checked Ref. A cup of 50 coins pays
  // 150.
  AdsFacade::ShowRewardedAdFor([self] {
    if (self) self->Pay(3 * self->coinToGive);
  });
}

void PinBall::OnClickNoThanksBtn() {
  // The plain coins are paid whether or not an ad service exists.
  if (AdsFacade* ads = AdsFacade::Instance.get()) ads->ShowInterstitialAd(true, AdPriority::GAM);
  Pay(coinToGive);
}

void PinBall::SpawnNewLevel() {
  platform::Require(LevelSpawner::Instance).SpawnLevel(platform::Require(SaveData::Instance).lastSelectedLevel);
}

void PinBall::FadeScreenAndLoadSceneAgain() {
  platform::Ref<PinBall> self(this);
  platform::Require(ScreenFader::Instance).FadeInOut(2.0f, 0.8f, [self] {
    if (!self) return;
    self->SpawnNewLevel();
    // Comes after the spawn and makes the next activation of the root run OnEnabled again, which
    // advances the level index.
    self->gameObject().SetActive(false);
  }, nullptr);
}

void PachinkoBall::OnCollided(const platform::Collision& collision) {
  platform::SceneObject& other = collision.collider->gameObject();
  if (!other.CompareTag("Coin")) return;
  if (IPachinko* pin = other.GetComponent<IPachinko>()) {
    pin->PerformAction();
  } else {
    platform::Log::Error("PachinkoBall: \"" + other.name + "\" is tagged Coin but is no pin");
  }
  audioSource->Play();
}

// Returns a reference into the save record, so FillImage's addition changes the saved value
// itself.
float& PachinkoElement::SavedValue() const {
  SaveData& save = platform::Require(SaveData::Instance);
  return isForLeft ? save.leftPrizeValue : save.rightPrizeValue;
}

void PachinkoElement::OnFirstFrame() {
  if (isWithImage) fillImage->SetFillAmount(SavedValue());
}

void PachinkoElement::PerformAction() {
  animator->SetTrigger("Anim");
  if (isWithImage) FillImage();
}

void PachinkoElement::FillImage() {
  float& value = SavedValue();
  value += kBarStep;  // kept past 1: the image shows it full
  fillImage->SetFillAmount(value);
}

void TargetScript::OnTriggerEntered(platform::Collider& other) {
  platform::SceneObject& ball = other.gameObject();
  if (!ball.CompareTag("Player")) return;
  // The collider is switched off apart from the object, so it is still off when RefreshPinBallUI
  // reactivates the ball and stays off until EnableColider runs.
  ball.GetComponent<platform::Collider>()->SetEnabled(false);
  ball.SetActive(false);
  pinBall->OnGetTarget(coinGift, *posTransform);
}
