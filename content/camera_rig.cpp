// The game scene's camera rigs.
#include <algorithm>
#include <string>

#include "content/content.hpp"
#include "game/ball/player_ball.hpp"
#include "game/camera/camera_animation.hpp"
#include "game/camera/camera_speed_control.hpp"
#include "game/camera/course_view.hpp"
#include "game/camera/free_look_cam.hpp"
#include "game/camera/quor_cam.hpp"
#include "game/camera/quor_camera.hpp"
#include "platform/camera_rig/camera_brain.hpp"
#include "platform/render/camera.hpp"
#include "platform/core/log.hpp"
#include "platform/core/statics.hpp"
#include "platform/physics/rigidbody.hpp"

namespace content {
namespace {

namespace math = platform::math;
using platform::SceneObject;
using platform::Transform;
using platform::Vec3;

std::string game_rig{kCameraRigs[0]};
const platform::StaticReset reset_rig([] { game_rig = std::string(kCameraRigs[0]); });

SceneObject& MainCamera(platform::World& world, Transform* parent) {
  SceneObject& camera = world.CreateObject("Main Camera", parent);
  camera.tag = "MainCamera";
  camera.AddComponent<platform::Camera>();
  return camera;
}

Transform& View(platform::World& world, Transform& parent, const char* name, Vec3 position, Vec3 lookAt) {
  SceneObject& o = world.CreateObject(name, &parent);
  o.transform().SetPositionAndRotation(position, math::LookRotation(lookAt - position));
  return o.transform();
}

// A free-look virtual camera behind the ball, turned down the course and rising with the ball's
// speed; its brain writes the shown pose to the returned play view, which the main camera
// glides toward. The finish view rides along with the ball.
Transform& FreeLookPlayView(platform::World& world, SceneObject* ball, Transform& finish) {
  SceneObject& rig = world.CreateObject("Play Rig");
  auto& freeLook = rig.AddComponent<platform::FreeLookCamera>();
  freeLook.verticalAxis.Value = 0.0f;
  // Behind and above the ball with the road ahead in view, a little higher at speed.
  freeLook.orbits[0] = {4.6f, 6.0f};
  freeLook.orbits[1] = {3.8f, 6.0f};
  freeLook.orbits[2] = {3.2f, 6.0f};
  SceneObject& view = world.CreateObject("Play View");
  view.AddComponent<platform::CameraBrain>().blendTime = 0.0f;
  if (ball != nullptr) {
    freeLook.Follow = ball->transform();
    SceneObject& aim = world.CreateObject("Look Ahead", &rig.transform());
    freeLook.LookAt = aim.transform();
    auto& course = rig.AddComponent<CourseView>();
    course.ball = ball->transform();
    course.freeLook = freeLook;
    course.lookAt = aim.transform();
    course.finishView = finish;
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

SceneObject& BuildViews(platform::World& world, SceneObject* ball) {
  SceneObject& views = world.CreateObject("Camera Views");
  Transform& selection = View(world, views.transform(), "Ball Selection View", {0, 1.2f, -3.5f}, {0, 0.6f, 0});
  Transform& finish = View(world, views.transform(), "Finish View", {0, 9, -9}, {0, 0, 3});
  Transform& play = FreeLookPlayView(world, ball, finish);
  SceneObject& camera = MainCamera(world, nullptr);
  auto& anim = camera.AddComponent<CameraAnimation>();
  anim._transform = play;
  anim.ballSelectionPoint = selection;
  anim.finishPoint = finish;
  anim.returnBackTo = true;
  camera.transform().SetPositionAndRotation(play.position(), play.rotation());
  return camera;
}

// The rig root, its pivot and the main camera under it.
template <class Rig>
Rig& RigWithPivot(platform::World& world, const char* name, SceneObject*& camera, SceneObject*& pivot) {
  SceneObject& root = world.CreateObject(name);
  pivot = &world.CreateObject("Pivot", &root.transform());
  camera = &MainCamera(world, &pivot->transform());
  return root.AddComponent<Rig>();
}

template <class Rig>
SceneObject& BuildChase(platform::World& world, SceneObject* ball, const char* name) {
  SceneObject* camera = nullptr;
  SceneObject* pivot = nullptr;
  Rig& rig = RigWithPivot<Rig>(world, name, camera, pivot);
  rig.pivot = *pivot;
  if (ball != nullptr) {
    if (auto* player = ball->GetComponent<PlayerBall>()) rig.playerCar = *player;
    // The rolling body spins; its facing child turns only toward where it rolls.
    if (Transform* facing = ball->transform().Find("Facing")) rig.heading = *facing;
  }
  return *camera;
}

SceneObject& BuildFreeLook(platform::World& world, SceneObject* ball) {
  SceneObject* camera = nullptr;
  SceneObject* pivot = nullptr;
  FreeLookCam& rig = RigWithPivot<FreeLookCam>(world, "Free Look Rig", camera, pivot);
  rig.cameraPivot = pivot->transform();
  pivot->transform().SetLocalPosition({0, 1.5f, -4});  // the camera hangs behind and above the rig
  if (ball != nullptr) {
    rig.m_Target = ball->transform();
    // The rolling body spins; its facing child turns only toward where it rolls.
    Transform* facing = ball->transform().Find("Facing");
    rig.visual = facing != nullptr ? *facing : ball->transform();
    // The ball's drawn pose moves every frame, not only on physics steps.
    rig.m_UpdateType = FreeLookCam::UpdateType::LateFrame;
    if (auto* body = ball->GetComponent<platform::Rigidbody>()) rig.rb = *body;
  }
  return *camera;
}

}  // namespace

bool SetGameCameraRig(std::string_view rig) {
  if (std::find(kCameraRigs.begin(), kCameraRigs.end(), rig) == kCameraRigs.end()) return false;
  game_rig = std::string(rig);
  return true;
}

const std::string& GameCameraRig() { return game_rig; }

SceneObject& BuildGameCamera(platform::World& world, SceneObject* ball, std::string_view rig) {
  platform::World::ConstructionScope scope(world);
  if (rig == kCameraRigs[1]) return BuildChase<Quor_Cam>(world, ball, "Chase Rig");
  if (rig == kCameraRigs[2]) return BuildChase<Quor_Camera>(world, ball, "Swipe Chase Rig");
  if (rig == kCameraRigs[3]) return BuildFreeLook(world, ball);
  if (rig != kCameraRigs[0]) platform::Log::Error("BuildGameCamera: no camera rig named \"" + std::string(rig) + "\"");
  return BuildViews(world, ball);
}

}  // namespace content
