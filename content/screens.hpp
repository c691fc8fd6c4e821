#pragma once

#include "platform/core/world.hpp"
#include "platform/math/color.hpp"

class UIController;

// The game scene's panels, each built under the game canvas and wired to its controller.
namespace content::screens {

// Colours shared by the panels.
inline constexpr platform::Color kDim{0.03f, 0.04f, 0.1f, 0.72f};
inline constexpr platform::Color kCard{0.16f, 0.2f, 0.36f, 0.97f};
inline constexpr platform::Color kGreen{0.28f, 0.78f, 0.38f, 1};
inline constexpr platform::Color kBlue{0.25f, 0.55f, 0.95f, 1};
inline constexpr platform::Color kRed{0.93f, 0.3f, 0.3f, 1};
inline constexpr platform::Color kGold{1.0f, 0.8f, 0.2f, 1};
inline constexpr platform::Color kGrey{0.45f, 0.48f, 0.55f, 1};

// A dimmed full-screen panel with a card in its middle; returns the card.
platform::SceneObject& CardPanel(platform::Transform& canvas, const char* name, const char* title,
                                 platform::Vec2 cardSize, platform::SceneObject*& panel);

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
