// The pond: a sunny lawn around a rectangle of cartoon water, with an island, a pier on its legs,
// mooring posts, rocks and rounded bits of shore standing in it. Each of those carries a
// WaterAffector, so the water draws a ring of foam around it.
#include <memory>

#include "content/obstacles/water.hpp"
#include "content/scene_parts.hpp"
#include "obstacles/cartoon_water.hpp"
#include "obstacles/water_affector.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/core/resources.hpp"
#include "platform/render/shader.hpp"

namespace content::obstacles {
namespace {

using platform::Color;
using platform::PrimitiveType;
using platform::SceneObject;
using platform::Vec3;

constexpr float kWaterWidth = 14.0f;  // along x
constexpr float kWaterDepth = 20.0f;  // along z

// The paints, each made once by name.
struct PaintSpec {
  const char* name;
  Color color;
};
constexpr PaintSpec kGrass{"PondGrass", {0.45f, 0.78f, 0.32f, 1}};
constexpr PaintSpec kSand{"PondSand", {0.96f, 0.85f, 0.55f, 1}};
constexpr PaintSpec kWood{"PondWood", {0.62f, 0.42f, 0.25f, 1}};
constexpr PaintSpec kRock{"PondRock", {0.5f, 0.5f, 0.56f, 1}};
constexpr PaintSpec kLeaves{"PondLeaves", {0.3f, 0.7f, 0.28f, 1}};
std::shared_ptr<platform::Material> PaintOf(const PaintSpec& p) { return Paint(p.name, p.color); }

// A piece of the scene that stands in the water: it marks the water's texture.
struct Standing {
  const char* name;
  PrimitiveType type;
  const PaintSpec& paint;
  Vec3 position;
  Vec3 scale;
};

// Shore bumps, the island, the pier's legs, mooring posts and rocks.
const Standing kStanding[] = {
    {"Shore", PrimitiveType::Cylinder, kGrass, {-7.0f, 0.0f, 6.0f}, {4.0f, 0.3f, 3.0f}},
    {"Shore", PrimitiveType::Cylinder, kGrass, {7.0f, 0.0f, -2.0f}, {3.5f, 0.3f, 6.0f}},
    {"Shore", PrimitiveType::Cylinder, kGrass, {-7.0f, 0.0f, -5.0f}, {3.0f, 0.3f, 4.0f}},
    {"Island", PrimitiveType::Cylinder, kSand, {2.5f, 0.0f, 5.0f}, {5.0f, 0.35f, 4.5f}},
    {"Pier Leg", PrimitiveType::Cylinder, kWood, {-3.7f, 0.0f, -7.9f}, {0.3f, 0.9f, 0.3f}},
    {"Pier Leg", PrimitiveType::Cylinder, kWood, {-2.3f, 0.0f, -7.9f}, {0.3f, 0.9f, 0.3f}},
    {"Pier Leg", PrimitiveType::Cylinder, kWood, {-3.7f, 0.0f, -5.1f}, {0.3f, 0.9f, 0.3f}},
    {"Pier Leg", PrimitiveType::Cylinder, kWood, {-2.3f, 0.0f, -5.1f}, {0.3f, 0.9f, 0.3f}},
    {"Post", PrimitiveType::Cylinder, kWood, {-1.6f, 0.0f, 0.8f}, {0.45f, 0.75f, 0.45f}},
    {"Post", PrimitiveType::Cylinder, kWood, {-0.3f, 0.0f, -2.6f}, {0.45f, 0.6f, 0.45f}},
    {"Post", PrimitiveType::Cylinder, kWood, {1.3f, 0.0f, -4.8f}, {0.45f, 0.8f, 0.45f}},
    {"Post", PrimitiveType::Cylinder, kWood, {2.9f, 0.0f, -7.0f}, {0.45f, 0.65f, 0.45f}},
    {"Rock", PrimitiveType::Sphere, kRock, {4.3f, 0.0f, -1.2f}, {1.6f, 1.0f, 1.3f}},
    {"Rock", PrimitiveType::Sphere, kRock, {5.2f, 0.0f, -0.4f}, {0.9f, 0.6f, 0.8f}},
    {"Rock", PrimitiveType::Sphere, kRock, {-3.8f, 0.0f, 3.2f}, {1.3f, 0.8f, 1.5f}},
    {"Rock", PrimitiveType::Sphere, kRock, {-1.0f, 0.0f, 8.0f}, {1.0f, 0.7f, 1.0f}},
};

std::shared_ptr<platform::Material> WaterMaterial() {
  const char* path = "Materials/PondWater";
  if (auto made = platform::Resources::Load<platform::Material>(path)) return made;
  auto water = std::make_shared<platform::Material>(platform::Shader::Find(kSurfaceShader));
  water->name = "PondWater";
  water->SetColor("_ShallowColor", Color{0.36f, 0.86f, 0.92f, 1});
  water->SetColor("_DeepColor", Color{0.13f, 0.55f, 0.86f, 1});
  water->SetColor("_FoamColor", Color{0.96f, 0.99f, 1.0f, 1});
  platform::Resources::Add(path, water);
  return water;
}

void BuildPond(platform::World& world) {
  BuildLightAndSky(world);
  auto grass = PaintOf(kGrass);

  // The lawn: a wide floor under the water and four banks whose inner edges dip into it.
  Shape(world, nullptr, PrimitiveType::Cube, grass, "Lawn", {0, -1.0f, 0}, {120, 1.0f, 120});
  const float bank = 20.0f;
  const float top = 0.25f;
  auto Bank = [&](Vec3 centre, Vec3 size) {
    SceneObject& o = Shape(world, nullptr, PrimitiveType::Cube, grass, "Bank", centre, size);
    o.AddComponent<Tinplate::WaterAffector>();
  };
  const float halfW = kWaterWidth * 0.5f - 0.6f, halfD = kWaterDepth * 0.5f - 0.6f;
  Bank({0, top - 1.0f, halfD + bank * 0.5f}, {kWaterWidth + 2 * bank, 2.0f, bank});
  Bank({0, top - 1.0f, -halfD - bank * 0.5f}, {kWaterWidth + 2 * bank, 2.0f, bank});
  Bank({halfW + bank * 0.5f, top - 1.0f, 0}, {bank, 2.0f, kWaterDepth});
  Bank({-halfW - bank * 0.5f, top - 1.0f, 0}, {bank, 2.0f, kWaterDepth});

  for (const Standing& s : kStanding) {
    SceneObject& o = Shape(world, nullptr, s.type, PaintOf(s.paint), s.name, s.position, s.scale);
    o.AddComponent<Tinplate::WaterAffector>();
  }
  // The pier's deck rests on its legs, above the water: it casts no silhouette of its own.
  Shape(world, nullptr, PrimitiveType::Cube, PaintOf(kWood), "Pier", {-3.0f, 0.95f, -7.7f},
        {2.0f, 0.15f, 6.0f});
  // A tree on the island.
  Shape(world, nullptr, PrimitiveType::Cylinder, PaintOf(kWood), "Trunk", {3.0f, 1.3f, 5.5f},
        {0.35f, 1.0f, 0.35f});
  Shape(world, nullptr, PrimitiveType::Sphere, PaintOf(kLeaves), "Crown",
        {3.0f, 2.9f, 5.5f}, {2.2f, 2.0f, 2.2f});

  SceneObject& water = Shape(world, nullptr, PrimitiveType::Quad, WaterMaterial(), "Water", {0, 0, 0},
                             {kWaterWidth, kWaterDepth, 1});
  water.transform().SetRotation(platform::math::Euler(90, 0, 0));
  water.GetComponent<platform::MeshRenderer>()->castShadows = false;
  water.AddComponent<Tinplate::CartoonWater>();
  world.CreateObject("Water Time").AddComponent<Tinplate::WaterTime>();

  SceneObject& camera = world.CreateObject("Main Camera");
  camera.tag = "MainCamera";
  camera.transform().SetPosition({0, 10.0f, -18.0f});
  camera.transform().LookAt(Vec3(0, 0, 2.0f));
  camera.AddComponent<platform::Camera>();
}

}  // namespace

void RegisterPond() {
  RegisterWaterShaders();
  platform::Scenes::Register(kPondScene, BuildPond);
}

}  // namespace content::obstacles
