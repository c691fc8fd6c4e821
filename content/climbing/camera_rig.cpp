// The climbing character's camera rig: the main camera with the brain and the camera switch, the
// free-look orbit that the look input turns and that walls pull in, and the slide camera.
#include <memory>

#include "climbing/camera_controller.hpp"
#include "climbing/player_controls.hpp"
#include "climbing/switch_cameras.hpp"
#include "content/climbing/climbing.hpp"
#include "platform/camera_rig/camera_brain.hpp"
#include "platform/camera_rig/camera_collider.hpp"
#include "platform/camera_rig/input_axis_provider.hpp"
#include "platform/render/camera.hpp"
#include "platform/core/resources.hpp"

namespace content::climbing {
namespace {

using platform::SceneObject;
using platform::Vec3;

void BuildCameraRig(SceneObject& root) {
  platform::World& world = root.world();

  SceneObject& freeLookObject = world.CreateObject(kFreeLookCamera, &root.transform());
  auto& freeLook = freeLookObject.AddComponent<platform::FreeLookCamera>();
  freeLook.Priority = 1;
  // Rings around the character's feet, looking at its chest: high and close, level, low.
  freeLook.orbits[0] = {4.0f, 2.2f};
  freeLook.orbits[1] = {1.8f, 4.5f};
  freeLook.orbits[2] = {0.9f, 3.4f};  // above the yard's kerbs and terrace, so a low look never sinks into them
  freeLook.verticalAxis.Value = 0.5f;
  auto& offset = freeLookObject.AddComponent<platform::CameraOffset>();
  // A wall that comes between the character and the camera pulls the camera in front of it.
  freeLookObject.AddComponent<platform::CameraCollider>();
  auto& controller = freeLookObject.AddComponent<Climbing::CameraController>();
  controller._default = Vec3(0.0f);
  controller._offset = Vec3(0.0f, 0.6f, -1.5f);  // a hanging character: a little further back and above
  controller.maxTime = 2.0f;
  offset.offset = controller._default;
  auto& look = freeLookObject.AddComponent<platform::InputAxisProvider>();
  look.actions = std::make_shared<platform::InputActionAsset>(world, Climbing::PlayerControls::Description());
  look.action = "Camera/CameraLook";
  // A pixel of the game's 1920-high screen turns 0.1 degrees (0.2 per pixel of a 960-high window);
  // the stick (scaled by 5 in its binding) up to 180 degrees a second. Pushing up looks up, so the
  // camera sinks toward the lower ring.
  look.deltaGain = {0.1f, -0.001f};
  look.rateGain = {36.0f, -0.2f};
  look.lockCursor = true;

  SceneObject& slideObject = world.CreateObject(kSlideCamera, &root.transform());
  auto& slide = slideObject.AddComponent<platform::VirtualCamera>();
  slide.Priority = 0;
  slide.binding = platform::FollowBinding::TargetHeading;
  slide.followOffset = Vec3(0.0f, 0.5f, -2.4f);  // low behind the sliding character

  SceneObject& main = world.CreateObject(kMainCamera, &root.transform());
  main.tag = "MainCamera";
  main.AddComponent<platform::Camera>();
  main.AddComponent<platform::CameraBrain>().blendTime = 0.5f;
  auto& switcher = main.AddComponent<Climbing::SwitchCameras>();
  switcher.FreeLook = freeLook;
  switcher.Slide = slide;
}

}  // namespace

void SetCameraTarget(SceneObject& rig, platform::Transform& follow, platform::Transform& lookAt) {
  if (platform::Transform* f = rig.transform().Find(kFreeLookCamera)) {
    auto* freeLook = f->GetComponent<platform::FreeLookCamera>();
    freeLook->Follow = follow;
    freeLook->LookAt = lookAt;
    f->GetComponent<platform::CameraCollider>()->ignoreLayers = platform::LayerMask::Layer(follow.gameObject().layer);
  }
  if (platform::Transform* s = rig.transform().Find(kSlideCamera)) {
    auto* slide = s->GetComponent<platform::VirtualCamera>();
    slide->Follow = follow;
    slide->LookAt = lookAt;
  }
}

void RegisterCameraRig() { platform::Resources::AddTemplate(kCameraRig, BuildCameraRig); }

}  // namespace content::climbing
