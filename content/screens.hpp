#pragma once

#include "platform/core/world.hpp"

class UIController;

// The game scene's panels, each built under the game canvas and wired to its controller.
namespace content::screens {

void Menu(platform::Transform& canvas, UIController& ui, platform::SceneObject& ball);
void PlayDisplay(platform::Transform& canvas, UIController& ui);
void Revive(platform::Transform& canvas, UIController& ui);
void LevelComplete(platform::Transform& canvas, UIController& ui);
void Pause(platform::Transform& canvas, UIController& ui);
void SettingsPanel(platform::Transform& canvas, UIController& ui);
void Exit(platform::Transform& canvas, platform::SceneObject& menu);
void DailyReward(platform::Transform& canvas, platform::SceneObject& menu);
void Wheel(platform::Transform& canvas, platform::SceneObject& menu);
platform::SceneObject& ChestRoom(platform::Transform& canvas);

}  // namespace content::screens
