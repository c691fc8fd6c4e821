#pragma once

#include <memory>

#include "platform/core/layers.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/transform.hpp"
#include "platform/math/math.hpp"

namespace platform {
class Material;
}

// The building blocks of the level templates. Each builder makes one piece under `parent`, at a
// local position and a yaw (degrees about up; 0 runs along +z), and returns the piece's root.
// Positions are on the road surface: a piece stands on it or spans it.
namespace content::course {

// The layer of everything the ball rolls on: the ground balancer and the path checks cast
// against it.
inline constexpr int kGroundLayer = 8;
inline constexpr const char* kGroundLayerName = "Ground";
// Names the game's layers (idempotent); every builder that needs one calls it.
void DefineLayers();
platform::LayerMask GroundMask();

// The material shared by every road top (the shop's "Materials/Road"); the shop swaps its main
// texture.
std::shared_ptr<platform::Material> RoadMaterial();

// A slab of road tagged "Ground", `length` along its forward axis and centred on `position`;
// `pitch` tilts it (positive climbs). Rails (low side walls) keep a careless ball on.
platform::SceneObject& BuildRoad(platform::Transform& parent, platform::Vec3 position, float yaw, float length,
                                 float width, float pitch = 0.0f, bool rails = false);
// A bend of road of `width` from `start`, heading `yaw`, turning by `degrees` (positive to the
// right) on a centre line of `radius`; drawn as one curved piece, solid as overlapping slabs.
platform::SceneObject& BuildBend(platform::Transform& parent, platform::Vec3 start, float yaw, float degrees,
                                 float radius, float width, bool rails = false);
// A half pipe along its forward axis, centred on `position` at its floor: floor staves tagged
// "Pipe" (the ground layer) and walls tagged "pipeSound".
platform::SceneObject& BuildPipe(platform::Transform& parent, platform::Vec3 position, float yaw, float length,
                                 float radius);
// A light crate tagged "BoxSound" that the ball can knock about.
platform::SceneObject& BuildBox(platform::Transform& parent, platform::Vec3 position, float size);
// A checkpoint gate across a road of `width`: posts tagged "CheckPoint", a flag raised by its
// animator's bool "Anim", beacon particles put out on the pass, and the checkpoint sound. Its
// root, a respawn point, sits at a resting ball's height above `position`.
platform::SceneObject& BuildCheckPoint(platform::Transform& parent, platform::Vec3 position, float yaw, float width);
// An invisible fall-out volume (centre and size).
platform::SceneObject& BuildFailZone(platform::Transform& parent, platform::Vec3 centre, platform::Vec3 size);
// A spinning saw on the road: touching it costs a life.
platform::SceneObject& BuildHazard(platform::Transform& parent, platform::Vec3 position, float yaw, float size);
// A pad that throws the ball up with `power`.
platform::SceneObject& BuildJumpPad(platform::Transform& parent, platform::Vec3 position, float yaw, float width,
                                    float power);
// The finish gate across a road of `width`, with its sound and confetti.
platform::SceneObject& BuildFinish(platform::Transform& parent, platform::Vec3 position, float yaw, float width);
// An invisible line across a road of `width` that switches the ball's ground balancer.
platform::SceneObject& BuildBalancerSwitch(platform::Transform& parent, platform::Vec3 position, float yaw,
                                           float width, bool enable);
// A spinning coin tagged "Coin", floating at ball height.
platform::SceneObject& BuildCoin(platform::Transform& parent, platform::Vec3 position);
// A spinning key pickup.
platform::SceneObject& BuildKey(platform::Transform& parent, platform::Vec3 position);

}  // namespace content::course
