/*
 * Toggles its own object on hub events; the first spawn fires no RefreshStart, so the button's
 * initial state is not set here.
 */
#include "game/state/launch_control.hpp"

#include "game/state/game_manager.hpp"
#include "platform/core/scene_object.hpp"

void LaunchControl::OnFirstFrame() {
  GameManager& hub = GameManager::Instance();
  hub.RefreshStart.Add(*this, &LaunchControl::Show);
  hub.OnGameStart.Add(*this, &LaunchControl::Hide);
}

void LaunchControl::Show() { gameObject().SetActive(true); }

void LaunchControl::Hide() { gameObject().SetActive(false); }
