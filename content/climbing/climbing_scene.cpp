// The yard where the climbing character's pieces are tried out: flat lit ground with a few
// blocks to see the view turn by, the stand-in character and the camera rig following it.
#include "climbing/input_character_controller.hpp"
#include "content/climbing/climbing.hpp"
#include "content/climbing/stand_in.hpp"
#include "content/scene_parts.hpp"
#include "platform/core/resources.hpp"
#include "platform/render/texture.hpp"

namespace content::climbing {

void RegisterCameraRig();

namespace {

using platform::Color;
using platform::PrimitiveType;
using platform::SceneObject;
using platform::Vec3;

void BuildYard(platform::World& world) {
  BuildLightAndSky(world);
  auto ground = Paint("ClimbingYard", Color::White());
  ground->mainTexture = platform::textures::Checker("Textures/ClimbingYard", 64, 8, Color{0.45f, 0.62f, 0.38f, 1},
                                                    Color{0.4f, 0.56f, 0.34f, 1});
  ground->mainTextureScale = {6.0f, 6.0f};
  Shape(world, nullptr, PrimitiveType::Cube, ground, "Ground", {0, -0.1f, 0}, {40, 0.2f, 40});
  auto block = Paint("ClimbingBlock", Color{0.78f, 0.72f, 0.62f, 1});
  const Vec3 blocks[] = {{6, 0, 3}, {-5, 0, 6}, {-7, 0, -4}, {3, 0, -8}, {9, 0, -6}};
  for (const Vec3& at : blocks) Shape(world, nullptr, PrimitiveType::Cube, block, "Block", at + Vec3(0, 1, 0), {2, 2, 2});

  // Drops in from 3 m onto the walking circle, then walks round it.
  SceneObject& character = world.CreateObject("Stand-in Character");
  character.tag = "Player";
  character.transform().SetPosition({0, 3, 4});
  character.AddComponent<StandInWalker>().circleRadius = 4.0f;
  character.AddComponent<Climbing::InputCharacterController>();  // Escape quits, as it will for the character
  auto body = Paint("StandIn", Color{0.95f, 0.45f, 0.2f, 1});
  Shape(world, &character.transform(), PrimitiveType::Capsule, body, "Body", {0, 0.9f, 0}, {0.7f, 0.9f, 0.7f});
  Shape(world, &character.transform(), PrimitiveType::Cube, block, "Nose", {0, 1.5f, 0.35f}, {0.2f, 0.15f, 0.3f});
  SceneObject& chest = world.CreateObject("Look At", &character.transform());
  chest.transform().SetLocalPosition({0, 1.4f, 0});

  SceneObject& rig = world.Instantiate(*platform::Resources::Load<platform::Template>(kCameraRig));
  SetCameraTarget(rig, character.transform(), chest.transform());
}

}  // namespace

void RegisterClimbing() {
  RegisterCameraRig();
  platform::Scenes::Register(kScene, BuildYard);
}

}  // namespace content::climbing
