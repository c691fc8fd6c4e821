#include "game/state/game_manager.hpp"

#include "platform/core/statics.hpp"

std::unique_ptr<GameManager> GameManager::_instance;

namespace {
// The game never resets the hub; a new world in a test starts with a fresh one.
const platform::StaticReset reset_hub([] { GameManager::ResetForTests(); });
}  // namespace

GameManager& GameManager::Instance() {
  if (!_instance) _instance = std::make_unique<GameManager>();
  return *_instance;
}
