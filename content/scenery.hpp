#pragma once

#include <span>

#include "platform/core/scene_object.hpp"
#include "platform/math/math.hpp"

namespace platform {
class World;
}

// The setting around a course: a theme per band of six levels (the road's sides and rails, the
// ground far below or the water around, the scenery's colours), and the scenery itself, made in
// code beside the course and never in the ball's way (it has no solids and keeps clear of the
// path).
namespace content::scenery {

inline constexpr int kBandSize = 6;

// The name of the theme of level `index` ("Meadow", "Lagoon", ...).
const char* ThemeName(int index);

// Lays the ground or water, the islands, rocks, trees, floating shapes and distant hills of
// level `index` under `root`, around `path` (the centre line, in root space); `lowest` is the
// course's lowest road height.
void Build(platform::SceneObject& root, int index, std::span<const platform::Vec3> path, float lowest);

// Gives the level's sky (the shop's first sky card, "Themed") the colours of level `index`'s
// theme and shows it, unless another sky chosen in the shop is on show; the fog takes the
// horizon's colour of the sky shown.
void ApplySky(platform::World& world, int index);

// Gives the road sides and rails laid under `root` the colours of level `index`'s theme.
void Paint(platform::SceneObject& root, int index);

}  // namespace content::scenery
