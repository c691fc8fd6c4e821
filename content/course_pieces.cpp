#include "content/course_pieces.hpp"

#include "content/shop.hpp"
#include "platform/core/layers.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/collider.hpp"
#include "platform/render/mesh_renderer.hpp"

namespace content::course {
namespace {

constexpr float kRoadThickness = 0.4f;

platform::Quat YawPitch(float yaw, float pitch) { return platform::math::Euler(-pitch, yaw, 0.0f); }

}  // namespace

void DefineLayers() { platform::Layers::Define(kGroundLayer, kGroundLayerName); }

platform::SceneObject& BuildRoad(platform::Transform& parent, platform::Vec3 position, float yaw, float length,
                                 float width, float pitch) {
  DefineLayers();
  platform::World& world = parent.gameObject().world();
  platform::SceneObject& road = world.CreateObject("Road", &parent);
  road.tag = "Ground";
  road.layer = kGroundLayer;
  road.transform().SetLocalPosition(position);
  road.transform().SetLocalRotation(YawPitch(yaw, pitch));
  platform::SceneObject& slab =
      platform::CreatePrimitive(world, platform::PrimitiveType::Cube, RoadMaterial(),
                                "Slab");
  slab.transform().SetParent(&road.transform(), false);
  slab.transform().SetLocalPosition({0.0f, -kRoadThickness * 0.5f, 0.0f});
  slab.transform().SetLocalScale({width, kRoadThickness, length});
  auto& box = road.AddComponent<platform::BoxCollider>();
  box.SetCenter({0.0f, -kRoadThickness * 0.5f, 0.0f});
  box.SetSize({width, kRoadThickness, length});
  return road;
}

}  // namespace content::course
