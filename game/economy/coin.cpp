/*
 * Turns the player's contact with a pickup into feedback and a count. Coin hands the visual part
 * to the shared CoinAnimation, which lights pooled coins in turn with a burst of particles, or
 * shows the key and adds one to KeyBar. CoinTween runs an up and then a down move each time its
 * object is enabled and switches the object off at the end. CoinBar copies the saved coin total to
 * its text every frame.
 */
#include "game/economy/coin.hpp"

#include <string>

#include "game/economy/key_bar.hpp"
#include "game/state/game_manager.hpp"
#include "game/state/save_data.hpp"
#include "platform/core/instance.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/collider.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/tween/tween.hpp"
#include "platform/ui/graphic.hpp"

void Coin::OnTriggerEntered(platform::Collider& other) {
  if (other.gameObject().tag != "Player") return;
  // Off first, so that a second contact in the same step cannot count it again.
  if (auto* own = GetComponent<platform::Collider>()) own->SetEnabled(false);
  PlayAnimation();
  ++GameManager::Instance().coinCollected;
  gameObject().SetActive(false);
}

void Coin::PlayAnimation() {
  if (isForKey)
    CoinAnimation::Instance->AnimateKey();
  else {
    CoinAnimation::Instance->AnimateCoin();
    CoinAnimation::Instance->BurstAt(transform().position());
  }
}

platform::Ref<CoinAnimation> CoinAnimation::Instance;

void CoinAnimation::OnCreated() {
  // The first one created is kept; a later one does not replace it while it exists.
  if (!Instance) Instance = this;
}

void CoinAnimation::AnimateCoin() {
  if (coins.empty()) return;  // no pool laid out: no feedback, but the pickup still counts
  ++currentCoinIndex;
  // The pool is used in rotation: with three coins, index 2 is followed by 0.
  if (currentCoinIndex >= static_cast<int>(coins.size())) currentCoinIndex = 0;
  coins[static_cast<std::size_t>(currentCoinIndex)]->SetActive(true);
}

void CoinAnimation::BurstAt(platform::Vec3 at) {
  platform::ParticleSystem* sparks = burst.get();
  // The burst is optional; without a particle system the pickup goes on.
  if (sparks == nullptr) return;
  sparks->transform().SetPosition(at);
  sparks->Emit(burstCount);
}

void CoinAnimation::AnimateKey() {
  key->SetActive(true);
  KeyBar::Instance->AddKey();
}

void CoinTween::OnEnabled() { Animate(); }

void CoinTween::Animate() {
  platform::Transform& self = transform();
  // The callbacks run after this call has returned, when the object may be gone, so they hold a
  // Ref and test it before use.
  platform::Ref<CoinTween> me(this);
  platform::tween::Move(self, upPointreference->position(), upSpeed).OnComplete([me] {
    if (!me) return;
    // Started from the first move's callback, so the way down begins only once the way up is
    // complete.
    platform::tween::Move(me->transform(), me->downPointReference->position(), me->downSpeed).OnComplete([me] {
      if (me) me->gameObject().SetActive(false);
    });
  });
}

void CoinBar::OnFrame() { coinText->text = std::to_string(platform::Require(SaveData::Instance).coins); }
