// The yard's vault section: four lanes running +z from `origin`, one per obstacle kind.
#include <string>

#include "content/climbing/climbing.hpp"
#include "content/scene_parts.hpp"
#include "platform/physics/collider.hpp"

namespace content::climbing {
namespace {

using platform::Color;
using platform::PrimitiveType;
using platform::SceneObject;
using platform::Vec3;

constexpr float kLaneWidth = 2.0f;
constexpr float kReachStairRise = 0.3f;
constexpr float kReachStairDepth = 0.8f;

// A unit box sized by its local scale, pivot at its centre, under the unscaled `parent`: the
// obstacle probes read local scale z as its depth and y as its height.
SceneObject& Obstacle(platform::World& world, platform::Transform& parent, const char* name, const char* tag,
                      Vec3 centre, Vec3 size, const std::shared_ptr<platform::Material>& paint) {
  SceneObject& o = world.CreateObject(name, &parent);
  o.tag = tag;
  o.transform().SetLocalPosition(centre);
  o.transform().SetLocalScale(size);
  o.AddComponent<platform::BoxCollider>();
  Shape(world, &o.transform(), PrimitiveType::Cube, paint, std::string(name) + " Look", Vec3(0.0f), Vec3(1.0f));
  return o;
}

}  // namespace

void BuildVaultSection(platform::World& world, Vec3 origin) {
  const auto crate = Paint("VaultCrate", Color{0.62f, 0.44f, 0.28f, 1});
  const auto bench = Paint("VaultBench", Color{0.5f, 0.55f, 0.62f, 1});
  const auto bar = Paint("VaultBar", Color{0.85f, 0.3f, 0.25f, 1});
  const auto block = Paint("VaultBlock", Color{0.7f, 0.7f, 0.66f, 1});
  const auto stair = Paint("ClimbingKerb", Color{0.8f, 0.78f, 0.74f, 1});
  SceneObject& section = world.CreateObject("Vault Section");
  section.transform().SetPosition(origin);
  platform::Transform& parent = section.transform();

  // Waist-high boxes to vault, then low long ones to jump over, each lane 6 m apart in z.
  for (int i = 0; i < 2; ++i) {
    const float z = 4.0f + 6.0f * static_cast<float>(i);
    Obstacle(world, parent, "Vault Box", kVaultTag, {0.0f, 0.5f, z}, {kLaneWidth, 1.0f, 0.4f}, crate);
    // Low enough that a character who runs on without jumping steps onto it and off its far
    // side: the mover does not walk off a drop of half a metre or more.
    Obstacle(world, parent, "Jump Box", kVaultOverTag, {3.0f, kJumpBoxHeight * 0.5f, z},
             {kLaneWidth, kJumpBoxHeight, 1.2f}, bench);
    // A bar to slide under at the slide probe's height, on posts outside the lane.
    Obstacle(world, parent, "Slide Bar", kSlideTag, {6.0f, kSlideBarHeight, z}, {kLaneWidth, 0.2f, 0.3f}, bar);
    const float post = kSlideBarHeight + 0.1f;
    for (float side : {-1.0f, 1.0f})
      Obstacle(world, parent, "Slide Post", "Untagged", {6.0f + side * (kLaneWidth * 0.5f + 0.1f), post * 0.5f, z},
               {0.2f, post, 0.2f}, bar);
  }
  // Blocks on the climb layer to reach onto: 0.9 (the plain reach) and 1.4 (the high one), each
  // with kerb-high stairs down its far side, as the mover does not walk off its rim.
  const float heights[] = {0.9f, 1.4f};
  for (int i = 0; i < 2; ++i) {
    const float h = heights[i];
    const float z = 4.5f + 6.0f * static_cast<float>(i);
    SceneObject& o = Obstacle(world, parent, h < 1.0f ? "Reach Block" : "Reach Block High", kReachTag,
                              {9.0f, h * 0.5f, z}, {kLaneWidth, h, 2.0f}, block);
    o.layer = kClimbLayer;
    int step = 0;
    for (float top = h - kReachStairRise; top > 0.0f; top -= kReachStairRise, ++step)
      Obstacle(world, parent, "Reach Stair", "Untagged",
               {9.0f, top * 0.5f, z + 1.0f + kReachStairDepth * (static_cast<float>(step) + 0.5f)},
               {kLaneWidth, top, kReachStairDepth}, stair);
  }
}

}  // namespace content::climbing
