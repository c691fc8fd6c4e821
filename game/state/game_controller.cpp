/*
 * Places the ball at the level's start and, after completion, eases it towards the finish frame by
 * frame; one flag switches the glide on and off.
 */
#include "game/state/game_controller.hpp"

#include "game/ball/ball_spawn_controller.hpp"
#include "platform/physics/rigidbody.hpp"

platform::Ref<GameController> GameController::Instance;

void GameController::OnCreated() {
  if (!Instance) Instance = this;
}

// Must run before SpawnBall, which uses this reference without a null check.
void GameController::OnFirstFrame() { ballSpawn = playerBall->GetComponent<BallSpawnController>(); }

void GameController::SpawnBall() {
  moveBallToFinishPoint = false;
  ballSpawn->lastSpawnPoint = startPoint;
  ballSpawn->RespawnBall(false);
}

void GameController::LevelComplete() {
  playerBall->GetComponent<platform::Rigidbody>()->SetIsKinematic(true);
  moveBallToFinishPoint = true;
}

void GameController::OnFrame() {
  if (!moveBallToFinishPoint) return;
  // The finish point belongs to the level; once that level is gone there is nothing to glide to.
  platform::Transform* finish = finishPoint.get();
  platform::SceneObject* ball = playerBall.get();
  if (finish == nullptr || ball == nullptr) return;
  // The fraction of the remaining way covered this frame: at 0.02 s it is 0.06, so the ball slows
  // as it nears the finish.
  const float step = 3.0f * time().deltaTime();
  platform::Transform& t = ball->transform();
  t.SetPosition(platform::math::Lerp(t.position(), finish->position(), step));
  t.SetRotation(platform::math::Slerp(t.rotation(), finish->rotation(), step));
}
