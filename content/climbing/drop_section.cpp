// The yard's drop section: two decks side by side, their front rims along the line through
// `origin` facing +z, each with stairs up its back. The low deck's rim is a 1 m step the
// character jumps down by walking into it; the high deck's is a 3 m drop that it only takes with
// the drop control. Both land on the open yard ahead, from where the stairs are a walk away.
#include <string>

#include "content/climbing/climbing.hpp"
#include "content/scene_parts.hpp"
#include "platform/physics/collider.hpp"

namespace content::climbing {
namespace {

using platform::PrimitiveType;
using platform::SceneObject;
using platform::Vec3;

constexpr float kDeckWidth = 4.0f;
constexpr float kDeckDepth = 3.0f;
constexpr float kRise = 0.25f;   // a stair the auto-step takes
constexpr float kTread = 0.5f;

struct Deck {
  const char* name;
  float x;       // of its middle, from the origin
  float height;
};
constexpr Deck kDecks[] = {{"Step Deck", 3.0f, kDropStepHeight}, {"Drop Tower", -3.0f, kDropTowerHeight}};

// A solid painted box under `parent`, from the ground (local y 0) up to `top`, spanning
// [zBack, zFront] in depth.
void Solid(platform::World& world, platform::Transform& parent, const std::string& name, float x, float top,
           float zBack, float zFront, const std::shared_ptr<platform::Material>& paint) {
  SceneObject& o = world.CreateObject(name, &parent);
  const Vec3 size{kDeckWidth, top, zFront - zBack};
  o.transform().SetLocalPosition({x, top / 2, (zBack + zFront) / 2});
  o.AddComponent<platform::BoxCollider>().SetSize(size);
  Shape(world, &o.transform(), PrimitiveType::Cube, paint, name + " Look", Vec3(0.0f), size);
}

}  // namespace

void BuildDropSection(platform::World& world, Vec3 origin) {
  const auto deck = Paint("ClimbingDropDeck", platform::Color{0.66f, 0.58f, 0.5f, 1});
  const auto stair = Paint("ClimbingKerb", platform::Color{0.8f, 0.78f, 0.74f, 1});
  SceneObject& section = world.CreateObject("Drop Section");
  section.transform().SetPosition(origin);
  for (const Deck& d : kDecks) {
    Solid(world, section.transform(), d.name, d.x, d.height, -kDeckDepth, 0.0f, deck);
    // Stairs up the back, the highest one step below the deck.
    const int steps = static_cast<int>(d.height / kRise + 0.5f) - 1;
    for (int i = 1; i <= steps; ++i) {
      const float front = -kDeckDepth - kTread * static_cast<float>(steps - i);
      Solid(world, section.transform(), std::string(d.name) + " Stair", d.x, kRise * static_cast<float>(i),
            front - kTread, front, stair);
    }
  }
}

}  // namespace content::climbing
