// A climbing character on a test rig: the body, capsule and animator the template gives the real
// figure, but with a test animator controller and no figure, so a test sees each rule alone. The
// facade brings the hub and the rest of the set; the cameras are bare objects.
#pragma once

#include <functional>
#include <memory>

#include "climbing/animation_character_controller.hpp"
#include "climbing/camera_controller.hpp"
#include "climbing/detection_character_controller.hpp"
#include "climbing/input_character_controller.hpp"
#include "climbing/movement_character_controller.hpp"
#include "climbing/third_person_controller.hpp"
#include "platform/animation/animator.hpp"
#include "platform/core/layers.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"

namespace Climbing::test {

inline constexpr float kDt = 0.02f;

struct TestRig {
  platform::World world;
  platform::SceneObject& camera = world.CreateObject("Main Camera");
  platform::SceneObject& pivot = world.CreateObject("pivot");
  platform::SceneObject& character = world.CreateObject("character");
  platform::Rigidbody* rb = nullptr;
  platform::CapsuleCollider* capsule = nullptr;
  platform::Animator* animator = nullptr;
  ThirdPersonController* hub = nullptr;
  MovementCharacterController* mover = nullptr;
  AnimationCharacterController* facade = nullptr;
  InputCharacterController* input = nullptr;
  DetectionCharacterController* probes = nullptr;
  CameraController* cameraController = nullptr;

  TestRig() { world.time().SetFixedDeltaTime(kDt); }

  // Builds the character at `at` facing +z, its capsule 1.8 × 0.3 lifted `skin` off its feet so
  // rays down from the origin start outside the ground. `beforeFacade` runs once the animator
  // exists (bone maps, bones); `more` runs last, still inside the construction scope, so every
  // field it sets is in place when the parts wake.
  void BuildCharacter(std::shared_ptr<platform::AnimatorController> controller, platform::Vec3 at = {},
                      float skin = 0.0f, const std::function<void()>& beforeFacade = {},
                      const std::function<void()>& more = {}) {
    platform::World::ConstructionScope scope(world);
    character.layer = platform::Layers::kIgnoreRaycast;
    character.transform().SetPosition(at);
    rb = &character.AddComponent<platform::Rigidbody>();
    rb->SetConstraints(platform::RigidbodyConstraints::FreezeRotation);
    capsule = &character.AddComponent<platform::CapsuleCollider>();
    capsule->SetRadius(0.3f);
    capsule->SetHeight(1.8f);
    capsule->SetCenter({0.0f, 0.9f - skin, 0.0f});
    animator = &character.AddComponent<platform::Animator>();
    if (beforeFacade) beforeFacade();
    animator->SetController(std::move(controller));
    facade = &character.AddComponent<AnimationCharacterController>();
    hub = character.GetComponent<ThirdPersonController>();
    mover = character.GetComponent<MovementCharacterController>();
    input = character.GetComponent<InputCharacterController>();
    probes = character.GetComponent<DetectionCharacterController>();
    hub->mainCamera = camera.transform();
    hub->freeCamera = pivot.transform();
    cameraController = &world.CreateObject("FreeLookRig").AddComponent<CameraController>();
    hub->cameraController = cameraController;
    hub->slidingCapsuleCollider = *capsule;
    if (more) more();
  }

  // A level box turned `yaw` then `pitch` degrees about its centre, on `layer`.
  platform::SceneObject& Box(const char* name, platform::Vec3 centre, platform::Vec3 size, float yaw = 0.0f,
                             float pitch = 0.0f, int layer = 0) {
    platform::SceneObject& o = world.CreateObject(name);
    o.layer = layer;
    o.transform().SetPosition(centre);
    o.transform().SetRotation(platform::math::Euler(pitch, yaw, 0.0f));
    o.AddComponent<platform::BoxCollider>().SetSize(size);
    return o;
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Step(kDt);
  }
};

}  // namespace Climbing::test
