#pragma once

#include "platform/core/scene_object.hpp"
#include "platform/core/transform.hpp"
#include "platform/math/math.hpp"

// The building blocks of the level templates. Each builder makes one piece under `parent`, at
// a local position and a yaw (degrees about up), and returns its root object.
namespace content::course {

// The layer of everything the ball rolls on; the ground balancer and the path checks cast
// against it.
inline constexpr int kGroundLayer = 8;
inline constexpr const char* kGroundLayerName = "Ground";
// Names the game's layers (idempotent); every builder that needs one calls it.
void DefineLayers();

// A flat or sloping slab of road, `length` along its forward axis, its top surface centred
// on `position`; `pitch` tilts it (positive climbs).
platform::SceneObject& BuildRoad(platform::Transform& parent, platform::Vec3 position, float yaw, float length,
                                 float width, float pitch = 0.0f);

}  // namespace content::course
