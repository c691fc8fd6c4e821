#pragma once

#include <memory>

#include "game/economy/collecting_coin.hpp"
#include "platform/core/resources.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/graphic.hpp"

namespace game_testing {

// A coin flight that pays in bursts of `coin_amount` coins of 0.2 s each, to a counter icon.
inline CollectingCoin& MakeCoinFlight(platform::World& world, int coin_amount = 10) {
  platform::SceneObject& flight = world.CreateObject("Flight");
  auto& collector = flight.AddComponent<CollectingCoin>();
  collector.coinPrefab = std::make_shared<platform::Template>("FlyingCoin", [](platform::SceneObject&) {});
  collector.coinParent = flight.transform();
  collector.endPosition = world.CreateObject("Counter").transform();
  collector._coinText = &flight.AddComponent<platform::Text>();
  collector.duration = 0.2f;
  collector.coinAmount = coin_amount;
  return collector;
}

}  // namespace game_testing
