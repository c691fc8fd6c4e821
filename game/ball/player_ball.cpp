/*
 * Stores itself in the hub at the first frame, then copies the spawn point's rotation each frame
 * while forceControlRotation is set.
 */
#include "game/ball/player_ball.hpp"

#include "game/ball/ball_spawn_controller.hpp"
#include "game/state/game_manager.hpp"
#include "platform/core/instance.hpp"

void PlayerBall::OnFirstFrame() { GameManager::Instance().playerBall = this; }

void PlayerBall::OnFrame() {
  if (!GameManager::Instance().forceControlRotation) return;
  transform().SetRotation(platform::Require(BallSpawnController::Instance).lastSpawnPoint->rotation());
}
