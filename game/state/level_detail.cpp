#include "game/state/level_detail.hpp"

#include "game/state/game_controller.hpp"
#include "game/state/gp_database.hpp"

void LevelDetail::OnFirstFrame() {
  GameController& controller = *GameController::Instance;
  controller.finishPoint = FinishPoint;
  controller.startPoint = SpawnPoint;
  controller.skipPoint = skipPosition;
  controller.SpawnBall();
}

void LevelDetail::OnQuitting() { GPDataBase::SaveProgress(); }
