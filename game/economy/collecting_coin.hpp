#pragma once

#include <memory>
#include <vector>

#include "platform/core/behaviour.hpp"
#include "platform/core/resources.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/math/math.hpp"
#include "platform/scheduling/task.hpp"
#include "platform/tween/tween.hpp"

namespace platform {
class AudioSource;
class Text;
}  // namespace platform

// The coin payout effect: a burst of coins jiggles at a spawn point, then the coins fly one by
// one into the coin counter and each arrival credits its share to the saved coin total.
//
// Every payout credits exactly the coins it was asked for: each coin carries the payout's share,
// and the payout's last credited coin also carries the remainder of the division. Coins of an
// earlier payout that a new one sweeps away are credited at once, at their own payout's rate.
class CollectingCoin : public platform::Behaviour {
 public:
  static platform::Ref<CollectingCoin> Instance;

  std::shared_ptr<platform::Template> coinPrefab;
  platform::Ref<platform::Transform> coinParent;
  platform::Ref<platform::Transform> spawnLocation;
  platform::Ref<platform::Transform> endPosition;
  platform::Ref<platform::Text> _coinText;
  float duration = 0.0f;
  int coinAmount = 0;
  float minX = 0.0f;
  float maxX = 0.0f;
  float minY = 0.0f;
  float maxY = 0.0f;
  platform::Ref<platform::AudioSource> audio;

  // The coins of the latest bursts that have not arrived yet.
  std::vector<platform::Ref<platform::SceneObject>> coins;
  platform::Tween coinReactionTween;
  int coin = 0;        // the last total written to _coinText
  int coinsToAdd = 0;  // the latest payout's share per coin

  // Starts a payout and returns at once; nothing is credited before the burst has jiggled.
  void AnimateCoins(int coins, platform::Transform& spawnPoint);
  platform::Task<> CollectCoins();
  // Adds `value` to the saved coins and shows the new total.
  void SetCoin(int value);
  platform::Task<> MoveCoinsTask();
  platform::Task<> MoveCoinTask(platform::Ref<platform::SceneObject> coinInstance);
  platform::Task<> ReactToCollectionCoin();

  void OnCreated() override;

 private:
  struct Payout {
    int share = 0;
    int remainder = 0;
    int uncredited = 0;  // coins made and not yet credited
  };
  struct Flight {
    std::shared_ptr<Payout> payout;
    bool started = false;
  };

  // Credits one coin of `payout` (with the remainder when it is the payout's last).
  static int TakeShare(Payout& payout);
  // Takes a coin out of `coins` and says what it credits; false when it was not there (a newer
  // payout swept it away and credited it already).
  bool Release(const platform::SceneObject* coinInstance, int& share);

  static platform::Task<> CollectCoinsOf(platform::Ref<CollectingCoin> self, std::shared_ptr<Payout> payout);
  static platform::Task<> MoveCoinsOf(platform::Ref<CollectingCoin> self);
  static platform::Task<> MoveCoinOf(platform::Ref<CollectingCoin> self, platform::Ref<platform::SceneObject> coin);
  static platform::Task<> ReactOf(platform::Ref<CollectingCoin> self);

  std::vector<Flight> flights_;  // parallel to `coins`
  std::shared_ptr<Payout> next_payout_;
};

// One stretch of the multiplier bar: the needle's local x strictly between the bounds.
struct LinearScoreMultiplier {
  platform::Vec2 rangeValue{0.0f, 0.0f};
  int scoreMultiplier = 1;
};

// The level-complete panel's meter: the stretch under the sweeping needle sets the multiplier.
class CoinDoubleMeter : public platform::Behaviour {
 public:
  int score = 10;
  platform::Ref<platform::Transform> needle;
  platform::Ref<platform::Text> coinMulipliedText;
  std::vector<LinearScoreMultiplier> linearScoreMultipliers;
  float xPos = 0.0f;

  void OnEnabled() override;
  void OnFrame() override;
};
