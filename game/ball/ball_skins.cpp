/*
 * Applies the saved selection at the first frame and again whenever the hub raises onSkinChange.
 */
#include "game/ball/ball_skins.hpp"

#include "game/state/game_manager.hpp"
#include "game/state/save_data.hpp"
#include "platform/core/instance.hpp"

void BallSkins::OnFirstFrame() {
  SetBallSkinInGamePlay();
  GameManager::Instance().onSkinChange.Add(*this, &BallSkins::SetBallSkinInGamePlay);
}

// Not subscribed again when enabled again.
void BallSkins::OnDisabled() { GameManager::Instance().onSkinChange.Remove(*this, &BallSkins::SetBallSkinInGamePlay); }
void BallSkins::OnDestroyed() { GameManager::Instance().onSkinChange.Remove(*this, &BallSkins::SetBallSkinInGamePlay); }

void BallSkins::SetBallSkinInGamePlay() {
  const int selected = platform::Require(SaveData::Instance).lastSelectedBall;
  // The index is the skin's number, so an empty slot is skipped without shifting the others; a
  // selection outside the list leaves every skin hidden.
  for (std::size_t i = 0; i < ballSkins.size(); ++i)
    if (platform::SceneObject* skin = ballSkins[i].get()) skin->SetActive(static_cast<int>(i) == selected);
}
