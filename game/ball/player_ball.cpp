#include "game/ball/player_ball.hpp"

#include "game/ball/ball_spawn_controller.hpp"
#include "game/state/game_manager.hpp"

void PlayerBall::OnFirstFrame() { GameManager::Instance().playerBall = this; }

void PlayerBall::OnFrame() {
  if (!GameManager::Instance().forceControlRotation) return;
  transform().SetRotation(BallSpawnController::Instance->lastSpawnPoint->rotation());
}
