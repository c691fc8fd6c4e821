#pragma once

#include <memory>
#include <string>

#include "platform/core/world.hpp"
#include "platform/math/color.hpp"
#include "platform/math/math.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh.hpp"

class PinBall;
class UIController;

// The game scene's builders, one per part of the scene; game_scene.cpp puts them together.
namespace content {

// A shape under `parent` (null: a root object) with a mesh and material, at a local pose.
platform::SceneObject& Shape(platform::World& world, platform::Transform* parent, platform::PrimitiveType type,
                             std::shared_ptr<platform::Material> material, std::string name, platform::Vec3 position,
                             platform::Vec3 scale);
// A lit material of one colour, made once per name.
std::shared_ptr<platform::Material> Paint(const std::string& name, platform::Color color);

// The ball with its mover, control, respawn, skins, life counter and magnet.
platform::SceneObject& BuildBall(platform::World& world);
// The ball's control, added once the main camera exists (it reads the camera at creation).
void AddBallControl(platform::SceneObject& ball);
// Sun, sky and fog.
void BuildLightAndSky(platform::World& world);
// The level spawner with the templates and the game controller holding the ball; the pin-ball
// stage that the bonus entry opens.
PinBall& BuildLevelRun(platform::World& world, platform::SceneObject& ball);

// The screens. BuildScreens makes the canvas, the controller and every panel.
UIController& BuildScreens(platform::World& world, platform::SceneObject& ball);

}  // namespace content
