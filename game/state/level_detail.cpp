/*
 * Passes the level's points to the controller before requesting the ball, because SpawnBall reads
 * startPoint at once and would otherwise use the previous value.
 */
#include "game/state/level_detail.hpp"

#include "game/state/game_controller.hpp"
#include "game/state/gp_database.hpp"
#include "platform/core/instance.hpp"

void LevelDetail::OnFirstFrame() {
  GameController& controller = platform::Require(GameController::Instance);
  controller.finishPoint = FinishPoint;
  controller.startPoint = SpawnPoint;
  controller.skipPoint = skipPosition;
  controller.SpawnBall();
}

void LevelDetail::OnQuitting() { GPDataBase::SaveProgress(); }
