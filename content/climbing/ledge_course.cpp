// A small course for looking at the climbing character's probes and grab points in the debug
// view: the desktop game opens it with --scene LedgeCourse --debug-draw.
#include "climbing/camera_controller.hpp"
#include "climbing/detection_character_controller.hpp"
#include "climbing/third_person_controller.hpp"
#include "climbing/grab_points.hpp"
#include "content/climbing/climbing.hpp"
#include "content/climbing/grab_graph.hpp"
#include "content/scene_parts.hpp"
#include "platform/render/camera.hpp"
#include "platform/physics/collider.hpp"
#include "platform/render/mesh_renderer.hpp"

namespace content {

using platform::PrimitiveType;
using platform::SceneObject;
using platform::Vec3;

namespace {

using climbing::kClimbLayer;
using climbing::kLedgeLayer;
constexpr float kClimbReach = 1.0f;

// Runs the probes every frame, as the character would while walking up to a ledge.
class ProbeStandIn final : public platform::Behaviour {
 public:
  void OnFrame() override {
    auto* probes = GetComponent<Climbing::DetectionCharacterController>();
    if (probes == nullptr) return;
    probes->IsGrounded();
    platform::RaycastHit ledge;
    if (probes->FindLedgeCollision(ledge)) {
      platform::RaycastHit top;
      probes->ThrowClimbRay(ledge.point, transform().forward(), kClimbReach, top);
    }
    platform::RaycastHit drop;
    probes->FindDropLedgeCollision(drop);
    std::vector<Climbing::HandlePoints*> ahead;
    probes->FindAheadPoints(ahead);
  }
};

// A solid box on `layer`, with its look.
SceneObject& Block(platform::World& world, platform::Transform* parent, const char* name, Vec3 centre, Vec3 size, int layer,
                   const std::shared_ptr<platform::Material>& paint) {
  SceneObject& o = world.CreateObject(name, parent);
  o.transform().SetLocalPosition(centre);
  o.layer = layer;
  o.AddComponent<platform::BoxCollider>().SetSize(size);
  Shape(world, &o.transform(), PrimitiveType::Cube, paint, std::string(name) + " Look", Vec3(0.0f), size);
  return o;
}

// A ledge with its edge's HandlePoints; its forward axis (+z) points into the wall.
void Ledge(platform::World& world, platform::Transform& area, const char* name, Vec3 centre, Vec3 size) {
  SceneObject& ledge = Block(world, &area, name, centre, size, kLedgeLayer, Paint("Ledge", {0.85f, 0.55f, 0.3f, 1}));
  world.CreateObject("GrabPoints", &ledge.transform()).AddComponent<Climbing::HandlePoints>();
}

}  // namespace

void BuildLedgeCourse(platform::World& world) {
  BuildLightAndSky(world);
  Block(world, nullptr, "Ground", {0.0f, -0.25f, 0.0f}, {14.0f, 0.5f, 14.0f}, 0, Paint("CourseGround", {0.45f, 0.6f, 0.4f, 1}));

  SceneObject& area = world.CreateObject("Climbing Area");
  area.AddComponent<Climbing::HandlePointConnection>();
  area.AddComponent<Climbing::DrawLine>();
  const auto stone = Paint("Stone", {0.62f, 0.62f, 0.66f, 1});
  Block(world, &area.transform(), "Low Wall", {-1.0f, 0.85f, 3.5f}, {6.0f, 1.7f, 1.0f}, kClimbLayer, stone);
  Block(world, &area.transform(), "High Block", {3.0f, 1.35f, 3.5f}, {2.0f, 2.7f, 1.0f}, kClimbLayer, stone);
  Ledge(world, area.transform(), "Low Ledge", {0.0f, 1.6f, 2.9f}, {3.0f, 0.2f, 0.2f});
  Ledge(world, area.transform(), "High Ledge", {3.0f, 2.6f, 2.9f}, {2.0f, 0.2f, 0.2f});

  SceneObject& stand_in = world.CreateObject("Probe Stand-in");
  stand_in.transform().SetPosition({0.0f, 0.0f, 1.8f});
  Shape(world, &stand_in.transform(), PrimitiveType::Capsule, Paint("StandIn", {0.3f, 0.45f, 0.9f, 1}), "Body",
        {0.0f, 0.9f, 0.0f}, {0.6f, 0.9f, 0.6f});
  auto& probes = stand_in.AddComponent<Climbing::DetectionCharacterController>();
  // The probes bring the hub along; its camera controller is the idle one beside it.
  stand_in.GetComponent<Climbing::ThirdPersonController>()->cameraController =
      stand_in.GetComponent<Climbing::CameraController>();
  probes.ledgeLayer = platform::LayerMask::Layer(kLedgeLayer);
  probes.climbLayer = platform::LayerMask::Layer(kClimbLayer);
  probes.OriginLedgeRay = {0.0f, 0.9f, 0.0f};
  stand_in.AddComponent<ProbeStandIn>();

  SceneObject& camera = world.CreateObject("Main Camera");
  camera.tag = "MainCamera";
  camera.AddComponent<platform::Camera>();
  camera.transform().SetPosition({-3.6f, 2.9f, -0.4f});
  camera.transform().LookAt(Vec3(0.8f, 1.5f, 2.7f));
}

}  // namespace content
