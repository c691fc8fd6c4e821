// The yard's drop section: two decks side by side, their front rims along the line through
// `origin` facing +z, each with stairs up its back. The low deck's rim is a 1 m step the
// character jumps down by walking into it; the high deck's is a 3 m drop that it only takes with
// the drop control. Both land on the open yard ahead, from where the stairs are a walk away.
#include <cmath>
#include <string>

#include "content/climbing/climbing.hpp"
#include "content/scene_parts.hpp"

namespace content::climbing {
namespace {

using platform::SceneObject;
using platform::Vec3;

constexpr float kDeckWidth = 4.0f;
constexpr float kDeckDepth = 2.5f;
constexpr float kMaxRise = 0.3f;  // a kerb's height, which the auto-step takes
constexpr float kTread = 0.4f;

struct Deck {
  const char* name;
  float x;       // of its middle, from the origin
  float height;
};
constexpr Deck kDecks[] = {{"Step Deck", 3.0f, kDropStepHeight}, {"Drop Tower", -3.0f, kDropTowerHeight}};

// The box of a deck or stair: the lane's width, from the ground up to `top`, spanning [zBack, zFront].
void Solid(platform::World& world, platform::Transform& parent, const std::string& name, float x, float top,
           float zBack, float zFront, const std::shared_ptr<platform::Material>& paint) {
  Slab(world, parent, name, {x - kDeckWidth / 2, 0.0f, zBack}, {x + kDeckWidth / 2, top, zFront}, 0, paint);
}

}  // namespace

void BuildDropSection(platform::World& world, Vec3 origin) {
  const auto deck = Paint("ClimbingDropDeck", platform::Color{0.66f, 0.58f, 0.5f, 1});
  const auto stair = Paint("ClimbingKerb", platform::Color{0.8f, 0.78f, 0.74f, 1});
  SceneObject& section = world.CreateObject("Drop Section");
  section.transform().SetPosition(origin);
  for (const Deck& d : kDecks) {
    Solid(world, section.transform(), d.name, d.x, d.height, -kDeckDepth, 0.0f, deck);
    // Stairs up the back in equal rises, the highest one rise below the deck.
    const int rises = static_cast<int>(std::ceil(d.height / kMaxRise - 1e-4f));
    const float rise = d.height / static_cast<float>(rises);
    for (int i = 1; i < rises; ++i) {
      const float front = -kDeckDepth - kTread * static_cast<float>(rises - 1 - i);
      Solid(world, section.transform(), std::string(d.name) + " Stair", d.x, rise * static_cast<float>(i),
            front - kTread, front, stair);
    }
  }
}

}  // namespace content::climbing
