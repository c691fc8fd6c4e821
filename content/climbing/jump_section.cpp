// The yard's jump section: a deck with stairs up to it, and from its front rim pole tops across
// a gap to a far deck (left), a lower terrace with ground spots (right) and, between them, a gap
// with nothing to grab, where the jump goes to the ground ahead. Every jump ends on ground from
// where the stairs are a walk away.
#include "climbing/grab_points.hpp"
#include "content/climbing/climbing.hpp"
#include "content/scene_parts.hpp"
#include "platform/physics/collider.hpp"

namespace content::climbing {
namespace {

using platform::PrimitiveType;
using platform::SceneObject;
using platform::Vec3;

constexpr float kPoleRadius = 0.15f;
constexpr float kMarkThickness = 0.04f;

SceneObject& Slab(platform::World& world, const char* name, Vec3 centre, Vec3 size,
                  const std::shared_ptr<platform::Material>& paint) {
  SceneObject& o = world.CreateObject(name);
  o.transform().SetPosition(centre);
  o.AddComponent<platform::BoxCollider>().SetSize(size);
  Shape(world, &o.transform(), PrimitiveType::Cube, paint, std::string(name) + " Look", Vec3(0.0f), size);
  return o;
}

// A set of grab points of one type under `parent`, one point at each world position.
void Points(platform::World& world, platform::Transform& parent, Climbing::PointType type,
            std::initializer_list<Vec3> at) {
  auto& set = world.CreateObject(parent.gameObject().name + " Points", &parent).AddComponent<Climbing::HandlePoints>();
  set.pointType = type;
  for (const Vec3& p : at) {
    SceneObject& o = world.CreateObject("Point", &set.transform());
    o.transform().SetPosition(p);
    auto& point = o.AddComponent<Climbing::Point>();
    point.type = type;
    set.pointsInOrder.emplace_back(point);
  }
}

// A flat disc of the jump marks' colour on the surface at `top`, its face just above it so the
// two do not fight: drawn only, nothing to stand on.
void Mark(platform::World& world, platform::Transform& parent, Vec3 top, float radius,
          const std::shared_ptr<platform::Material>& paint) {
  Shape(world, &parent, PrimitiveType::Cylinder, paint, parent.gameObject().name + " Mark",
        parent.InverseTransformPoint(top + Vec3(0, 0.005f - kMarkThickness / 2, 0)),
        {2 * radius, kMarkThickness / 2, 2 * radius});
}

// Ground spots on a slab, each marked by a disc. Their set sits one level below it: the graph
// builder lays ledge points along the top edge of a box that is a set's direct parent, and these
// are not ledges.
void Spots(platform::World& world, SceneObject& slab, std::initializer_list<Vec3> at,
           const std::shared_ptr<platform::Material>& mark) {
  SceneObject& holder = world.CreateObject(slab.name + " Spots", &slab.transform());
  Points(world, holder.transform(), Climbing::PointType::Ground, at);
  for (const Vec3& p : at) Mark(world, holder.transform(), p, 0.35f, mark);
}

// A round pole from the ground up to `top`, tagged "Pole" (the grandparent of its point), its
// top capped in the jump marks' colour so it reads as a place to land.
void Pole(platform::World& world, const char* name, Vec3 top, const std::shared_ptr<platform::Material>& paint,
          const std::shared_ptr<platform::Material>& mark) {
  SceneObject& pole = world.CreateObject(name);
  pole.tag = "Pole";
  pole.transform().SetPosition(top);
  auto& capsule = pole.AddComponent<platform::CapsuleCollider>();
  capsule.SetRadius(kPoleRadius);
  capsule.SetHeight(top.y);
  capsule.SetCenter({0.0f, -top.y / 2, 0.0f});
  Shape(world, &pole.transform(), PrimitiveType::Cylinder, paint, std::string(name) + " Look",
        {0.0f, -top.y / 2, 0.0f}, {2 * kPoleRadius, top.y / 2, 2 * kPoleRadius});
  Mark(world, pole.transform(), top, kPoleRadius + 0.03f, mark);
  Points(world, pole.transform(), Climbing::PointType::Pole, {top});
}

}  // namespace

void BuildJumpSection(platform::World& world, Vec3 o) {
  const auto deck = Paint("ClimbingDeck", platform::Color{0.62f, 0.55f, 0.48f, 1});
  const auto post = Paint("ClimbingPole", platform::Color{0.26f, 0.32f, 0.42f, 1});
  const auto low = Paint("ClimbingKerb", platform::Color{0.8f, 0.78f, 0.74f, 1});
  // One colour for every place the jumps start from or land on.
  const auto mark = Paint("ClimbingJumpMark", platform::Color{0.98f, 0.78f, 0.1f, 1});

  // The deck, 0.9 high, its front rim at z + 3 striped as the take-off, and kerb-high stairs up
  // its back (the way from the start) and its right side (the way back from the landings).
  SceneObject& start = Slab(world, "Jump Deck", o + Vec3(0, kJumpDeckHeight / 2, 1.5f), {8, kJumpDeckHeight, 3}, deck);
  Shape(world, &start.transform(), PrimitiveType::Cube, mark, "Jump Deck Rim", {0, kJumpDeckHeight / 2 + 0.005f, 1.42f},
        {8, 0.01f, 0.16f});
  Slab(world, "Jump Stair High", o + Vec3(0, 0.3f, -0.5f), {3, 0.6f, 1}, low);
  Slab(world, "Jump Stair Low", o + Vec3(0, 0.15f, -1.5f), {3, 0.3f, 1}, low);
  Slab(world, "Jump Side Stair High", o + Vec3(4.5f, 0.3f, 1.5f), {1, 0.6f, 3}, low);
  Slab(world, "Jump Side Stair Low", o + Vec3(5.5f, 0.15f, 1.5f), {1, 0.3f, 3}, low);

  // Left: poles across the gap, 2 apart, then the far deck with a spot to land on and a kerb-high
  // step down its right end (the deck's 0.6 rim is an edge the mover holds the character at).
  Pole(world, "Pole A", o + Vec3(-2.5f, 0.9f, 4.5f), post, mark);
  Pole(world, "Pole B", o + Vec3(-2.5f, 1.2f, 6.5f), post, mark);
  Pole(world, "Pole C", o + Vec3(-2.5f, 0.9f, 8.5f), post, mark);
  SceneObject& far = Slab(world, "Far Deck", o + Vec3(0, 0.3f, 11.5f), {8, 0.6f, 3}, deck);
  Spots(world, far, {o + Vec3(-2.5f, 0.6f, 11.0f)}, mark);
  Slab(world, "Far Deck Step", o + Vec3(4.5f, 0.15f, 11.5f), {1, 0.3f, 3}, low);

  // Right: a terrace 0.6 below the deck with two spots.
  SceneObject& terrace = Slab(world, "Jump Terrace", o + Vec3(2.5f, 0.15f, 5.5f), {3, 0.3f, 3}, low);
  Spots(world, terrace, {o + Vec3(1.7f, 0.3f, 5.5f), o + Vec3(3.3f, 0.3f, 5.5f)}, mark);
  // Between them, from the deck's rim at x in [-1, 1], nothing to grab within reach: the ground
  // jump lands on the yard between the deck and the far deck.
}

}  // namespace content::climbing
