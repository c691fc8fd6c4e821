// The game scene's camera: the main camera glides between the play, ball-selection and finish
// views; the play view is carried by a follow rig that keeps the ball in view.
#include "content/content.hpp"
#include "game/camera/camera_animation.hpp"
#include "game/camera/camera_speed_control.hpp"
#include "platform/camera_rig/camera_brain.hpp"
#include "platform/core/camera.hpp"
#include "platform/physics/rigidbody.hpp"

namespace content {
namespace {

namespace math = platform::math;
using platform::SceneObject;
using platform::Transform;
using platform::Vec3;

Transform& View(platform::World& world, Transform& parent, const char* name, Vec3 position, Vec3 lookAt) {
  SceneObject& o = world.CreateObject(name, &parent);
  o.transform().SetPositionAndRotation(position, math::LookRotation(lookAt - position));
  return o.transform();
}

// A free-look virtual camera orbiting the ball; it rises with the ball's speed. Its brain writes
// the shown pose to the returned play view, which the main camera glides toward.
Transform& FreeLookPlayView(platform::World& world, SceneObject* ball) {
  SceneObject& rig = world.CreateObject("Play Rig");
  auto& freeLook = rig.AddComponent<platform::FreeLookCamera>();
  freeLook.verticalAxis.Value = 0.0f;
  SceneObject& view = world.CreateObject("Play View");
  view.AddComponent<platform::CameraBrain>().blendTime = 0.0f;
  if (ball != nullptr) {
    freeLook.Follow = ball->transform();
    if (auto* body = ball->GetComponent<platform::Rigidbody>()) {
      auto& speed = rig.AddComponent<CameraSpeedControl>();
      speed.targetRigidbody = *body;
      speed.freeLookCamera = freeLook;
      speed.maxSpeed = 1.0f;  // the top ring at full speed
    }
  } else {
    rig.transform().SetPosition(freeLook.OrbitOffset());
  }
  return view.transform();
}

}  // namespace

SceneObject& BuildGameCamera(platform::World& world, SceneObject* ball) {
  platform::World::ConstructionScope scope(world);
  SceneObject& views = world.CreateObject("Camera Views");
  Transform& selection = View(world, views.transform(), "Ball Selection View", {0, 1.2f, -3.5f}, {0, 0.6f, 0});
  Transform& finish = View(world, views.transform(), "Finish View", {0, 9, -9}, {0, 0, 3});
  Transform& play = FreeLookPlayView(world, ball);

  SceneObject& camera = world.CreateObject("Main Camera");
  camera.tag = "MainCamera";
  camera.AddComponent<platform::Camera>();
  auto& anim = camera.AddComponent<CameraAnimation>();
  anim._transform = play;
  anim.ballSelectionPoint = selection;
  anim.finishPoint = finish;
  anim.returnBackTo = true;
  camera.transform().SetPositionAndRotation(play.position(), play.rotation());
  return camera;
}

}  // namespace content
