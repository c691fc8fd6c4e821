#pragma once

#include <memory>

#include "platform/core/event.hpp"
#include "platform/core/object.hpp"

class PlayerBall;

// The process-wide hub of level events and of the numbers that belong to the level in play.
// Publishers fire a callback only when it has subscribers.
class GameManager {
 public:
  // Created on first use, with every callback empty and every value 0 or false.
  static GameManager& Instance();

  platform::Event<> RefreshStart;   // a new level was spawned (not the first spawn of the run)
  platform::Event<> OnGameFinish;   // the ball reached the finish of the level in play
  platform::Event<int> CoinUpdate;  // a payout started its last coin's flight; coins per flying coin
  platform::Event<> OnGameStart;    // the ball was launched from the start point
  platform::Ref<PlayerBall> playerBall;
  platform::Event<> onSkinChange;  // the ball skin selection may have changed
  int coinCollected = 0;
  int scoreMultiplier = 0;
  bool videoAdForSpinButton = false;
  bool forceControlRotation = false;
  bool conditionalLevel = false;

  // Drops the hub; the statics reset calls it so each test starts clean.
  static void ResetForTests() { _instance.reset(); }

 private:
  static std::unique_ptr<GameManager> _instance;
};
