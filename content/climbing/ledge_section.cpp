// The yard's ledge section, every face toward -z. Left: two joined ledges along a stone wall to
// shimmy along, an upper ledge above the outer one (hops up and down) and the wall's top behind
// the inner one to climb onto or drop back to a hang from; then, across a gap, a ledge at the
// same height to hop to sideways. Right: an overhang with nothing under it for the feet, for
// free hangs. Every ledge's origin sits on its top front edge, forward into the
// wall, and every fall lands on the yard's ground in front of the walls.
#include "climbing/grab_points.hpp"
#include "content/climbing/climbing.hpp"
#include "content/scene_parts.hpp"
#include "platform/physics/collider.hpp"

namespace content::climbing {
namespace {

using platform::PrimitiveType;
using platform::SceneObject;
using platform::Vec3;

using Material = std::shared_ptr<platform::Material>;

// A ledge from x0 to x1 whose face is the plane z `face` and whose top is `top`, `depth` deep and
// `height` high, its HandlePoints left for the graph builder to lay.
SceneObject& Ledge(platform::World& world, platform::Transform& parent, const char* name, float x0, float x1,
                   float top, float face, float depth, float height, const Material& paint) {
  SceneObject& l = world.CreateObject(name, &parent);
  l.layer = kLedgeLayer;
  l.transform().SetLocalPosition({(x0 + x1) * 0.5f, top, face});
  const Vec3 size{x1 - x0, height, depth};
  const Vec3 centre{0.0f, -height * 0.5f, depth * 0.5f};
  auto& box = l.AddComponent<platform::BoxCollider>();
  box.SetSize(size);
  box.SetCenter(centre);
  Shape(world, &l.transform(), PrimitiveType::Cube, paint, std::string(name) + " Look", centre, size);
  world.CreateObject(std::string(name) + " Points", &l.transform()).AddComponent<Climbing::HandlePoints>();
  return l;
}

}  // namespace

SceneObject& Slab(platform::World& world, platform::Transform& parent, const std::string& name, Vec3 lo, Vec3 hi,
                  int layer, const std::shared_ptr<platform::Material>& paint) {
  SceneObject& s = world.CreateObject(name, &parent);
  s.layer = layer;
  s.transform().SetLocalPosition((lo + hi) * 0.5f);
  s.AddComponent<platform::BoxCollider>().SetSize(hi - lo);
  Shape(world, &s.transform(), PrimitiveType::Cube, paint, name + " Look", Vec3(0.0f), hi - lo);
  return s;
}

void BuildLedgeSection(platform::World& world, Vec3 o) {
  const auto stone = Paint("ClimbingWall", platform::Color{0.66f, 0.64f, 0.62f, 1});
  const auto ledge = Paint("Ledge", platform::Color{0.85f, 0.55f, 0.3f, 1});

  // One graph for the section's ledges.
  SceneObject& area = world.CreateObject("Ledge Section");
  area.transform().SetPosition(o);
  area.AddComponent<Climbing::HandlePointConnection>();
  area.AddComponent<Climbing::DrawLine>();
  platform::Transform& a = area.transform();

  // The ledges jut kJut out of their walls (the braced feet stand on the wall below) and reach
  // down far enough for the grab probe from the ground; a hang's feet stay clear of the ground
  // probe, so letting go is a fall.
  constexpr float kFace = 2.0f;
  constexpr float kJut = 0.12f;
  constexpr float kWall = kFace + kJut;
  constexpr float kBack = kFace + 1.5f;
  constexpr float kLow = kLedgeSectionLow;
  constexpr float kHigh = kLedgeSectionHigh;
  constexpr float kReach = 0.8f;  // down to 1.6
  // The tower, with the upper ledge above the outer one, and the wall whose top is climbed onto.
  Slab(world, a, "Ledge Tower", {-4.0f, 0.0f, kWall}, {-2.0f, kHigh, kBack}, kClimbLayer, stone);
  Slab(world, a, "Ledge Wall", {-2.0f, 0.0f, kWall}, {0.0f, kLow, kBack}, kClimbLayer, stone);
  Ledge(world, a, "Ledge Outer", -4.0f, -2.0f, kLow, kFace, kJut, kReach, ledge);
  Ledge(world, a, "Ledge Inner", -2.0f, 0.0f, kLow, kFace, kJut, kReach, ledge);
  Ledge(world, a, "Ledge Upper", -4.0f, -2.0f, kHigh, kFace, kJut, 0.5f, ledge);
  // Across a 0.8 gap to the right, a ledge at the same height on a wall of its own.
  Slab(world, a, "Ledge Side Wall", {0.8f, 0.0f, kWall}, {2.8f, kLow, kBack}, kClimbLayer, stone);
  Ledge(world, a, "Ledge Side", 0.8f, 2.8f, kLow, kFace, kJut, kReach, ledge);

  // The overhang: a slab on a wall 1.2 back, its front a ledge with nothing under it for the feet.
  constexpr float kOver = kLedgeSectionOverhang;
  constexpr float kSlab = 0.4f;
  Slab(world, a, "Overhang Wall", {4.0f, 0.0f, kFace + 1.2f}, {7.0f, kOver - kSlab, kBack}, kClimbLayer, stone);
  Slab(world, a, "Overhang Slab", {4.0f, kOver - kSlab, kWall}, {7.0f, kOver, kBack}, kClimbLayer, stone);
  Ledge(world, a, "Overhang Ledge", 4.0f, 7.0f, kOver, kFace, kJut, kReach, ledge);
}

}  // namespace content::climbing
