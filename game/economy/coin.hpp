#pragma once

#include <vector>

#include "platform/core/behaviour.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/math/math.hpp"

namespace platform {
class ParticleSystem;
class Text;
class Transform;
}  // namespace platform

// A coin or key pickup on a level's course. Its object carries a trigger collider.
class Coin : public platform::Behaviour {
 public:
  bool isForKey = false;

  void PlayAnimation();

  void OnTriggerEntered(platform::Collider& other) override;
};

// The pickup feedback of the play display: a fixed pool of coin pops walked in a cycle, and the
// key pop.
class CoinAnimation : public platform::Behaviour {
 public:
  static platform::Ref<CoinAnimation> Instance;

  std::vector<platform::Ref<platform::SceneObject>> coins;
  platform::Ref<platform::SceneObject> key;
  // A burst of sparks where a coin was picked up, one emitter for them all (the coin itself
  // is switched off at once); unset: no burst.
  platform::Ref<platform::ParticleSystem> burst;
  int burstCount = 14;

  void AnimateCoin();
  void BurstAt(platform::Vec3 at);
  void AnimateKey();

  void OnCreated() override;

 private:
  int currentCoinIndex = 0;
};

// A feedback object's pop: rise to one point, fall to another, hide. Runs each time it is shown.
class CoinTween : public platform::Behaviour {
 public:
  platform::Ref<platform::Transform> upPointreference;
  platform::Ref<platform::Transform> downPointReference;
  float upSpeed = 0.5f;
  float downSpeed = 0.5f;

  void Animate();

  void OnEnabled() override;
};

// A coin counter: shows the saved coin total, whoever changed it.
class CoinBar : public platform::Behaviour {
 public:
  platform::Ref<platform::Text> coinText;

  void OnFrame() override;
};
