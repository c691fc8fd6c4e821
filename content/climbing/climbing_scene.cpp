// The yard where the climbing character is tried out: flat ground, kerbs a step high, a wall too
// high to step onto, a slope up to a raised platform with straight rims and square corners, the
// character and the camera rig following it.
#include <cmath>

#include "content/climbing/climbing.hpp"
#include "content/scene_parts.hpp"
#include "platform/core/resources.hpp"
#include "platform/physics/collider.hpp"
#include "platform/render/texture.hpp"

namespace content::climbing {

void RegisterCameraRig();

namespace {

using platform::Color;
using platform::PrimitiveType;
using platform::SceneObject;
using platform::Vec3;

constexpr float kKerbHeight = 0.3f;
constexpr float kPlatformHeight = 1.2f;

// A solid, painted box; `pitch` tilts it about its x axis.
void Block(platform::World& world, const char* name, Vec3 centre, Vec3 size,
           const std::shared_ptr<platform::Material>& paint, float pitch = 0.0f) {
  SceneObject& o = world.CreateObject(name);
  o.transform().SetPosition(centre);
  o.transform().SetRotation(platform::math::Euler(pitch, 0.0f, 0.0f));
  o.AddComponent<platform::BoxCollider>().SetSize(size);
  Shape(world, &o.transform(), PrimitiveType::Cube, paint, std::string(name) + " Look", Vec3(0.0f), size);
}

void BuildYard(platform::World& world) {
  BuildLightAndSky(world);
  auto ground = Paint("ClimbingYard", Color::White());
  ground->mainTexture = platform::textures::Checker("Textures/ClimbingYard", 64, 8, Color{0.45f, 0.62f, 0.38f, 1},
                                                    Color{0.4f, 0.56f, 0.34f, 1});
  ground->mainTextureScale = {6.0f, 6.0f};
  Block(world, "Ground", {0, -0.1f, 0}, {40, 0.2f, 40}, ground);

  const auto kerb = Paint("ClimbingKerb", Color{0.8f, 0.78f, 0.74f, 1});
  const auto stone = Paint("ClimbingBlock", Color{0.78f, 0.72f, 0.62f, 1});
  const auto ramp = Paint("ClimbingRamp", Color{0.7f, 0.62f, 0.5f, 1});
  // Kerbs ahead and to the right of the start, and a kerb-high terrace to step up onto.
  Block(world, "Kerb", {0, kKerbHeight / 2, 3.5f}, {4, kKerbHeight, 0.5f}, kerb);
  Block(world, "Kerb Side", {4.5f, kKerbHeight / 2, 0}, {0.5f, kKerbHeight, 5}, kerb);
  Block(world, "Terrace", {5, kKerbHeight / 2, 6.5f}, {4, kKerbHeight, 3}, kerb);
  // A wall 1 m high: the step probe's top ray meets it.
  Block(world, "Wall", {0, 0.5f, 8}, {5, 1, 0.4f}, stone);

  // The raised platform, with the slope running down from its front rim toward +z.
  const Vec3 platform{-7, kPlatformHeight / 2, -5};
  Block(world, "Platform", platform, {5, kPlatformHeight, 5}, stone);
  const float length = 6.0f;
  const float pitch = std::atan2(kPlatformHeight, length);
  const float thickness = 0.2f;
  const Vec3 top{platform.x, kPlatformHeight / 2, -2.5f + length / 2};
  const Vec3 normal{0, std::cos(pitch), std::sin(pitch)};
  Block(world, "Slope", top - normal * (thickness / 2), {3, thickness, std::hypot(length, kPlatformHeight)}, ramp,
        glm::degrees(pitch));

  BuildVaultSection(world, {9.0f, 0.0f, 2.0f});
  BuildJumpSection(world, {12, 0, -12});
  BuildDropSection(world, {-11, 0, 10});

  SceneObject& rig = world.Instantiate(*platform::Resources::Load<platform::Template>(kCameraRig));
  SceneObject& character = world.Instantiate(*platform::Resources::Load<platform::Template>(kCharacter),
                                             Vec3(0.0f), platform::math::kIdentity);
  character.name = "Climbing Character";
  AttachCharacter(character, rig);
}

}  // namespace

void RegisterClimbing() {
  RegisterCameraRig();
  RegisterCharacter();
  RegisterVaultSettings();
  platform::Scenes::Register(kScene, BuildYard);
}

}  // namespace content::climbing
