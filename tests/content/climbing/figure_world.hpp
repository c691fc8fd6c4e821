// A world for the climbing character with the real figure: scripted input, boxes for the level,
// and the character from its template attached to the camera rig, as the yard places it.
#pragma once

#include <memory>

#include "climbing/input_character_controller.hpp"
#include "climbing/movement_character_controller.hpp"
#include "climbing/third_person_controller.hpp"
#include "content/climbing/climbing.hpp"
#include "content/content.hpp"
#include "platform/animation/animator.hpp"
#include "platform/core/log.hpp"
#include "platform/core/resources.hpp"
#include "platform/core/world.hpp"
#include "platform/input/input.hpp"
#include "platform/input/scripted_input.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"

namespace content::climbing::test {

inline constexpr float kDt = 0.02f;

struct FigureWorld {
  platform::LogCapture log;
  platform::World world;
  platform::ScriptedInput& script =
      platform::Input::Of(world).SetBackend(std::make_unique<platform::ScriptedInput>());
  platform::SceneObject* character = nullptr;
  ::Climbing::ThirdPersonController* hub = nullptr;
  ::Climbing::MovementCharacterController* mover = nullptr;
  ::Climbing::InputCharacterController* input = nullptr;
  platform::Rigidbody* rb = nullptr;
  platform::Animator* animator = nullptr;

  FigureWorld() {
    content::RegisterAll();
    world.time().SetFixedDeltaTime(kDt);
  }

  // A level box: centre and size in world space.
  platform::SceneObject& Box(const char* name, platform::Vec3 centre, platform::Vec3 size) {
    platform::SceneObject& o = world.CreateObject(name);
    o.transform().SetPosition(centre);
    o.AddComponent<platform::BoxCollider>().SetSize(size);
    return o;
  }
  // An obstacle as the yard's vault section builds them: a unit box sized by its local scale,
  // pivot at its centre, under an unscaled parent (the probes read its local scale).
  platform::SceneObject& UnitBox(const char* tag, platform::Vec3 centre, platform::Vec3 size) {
    platform::SceneObject& parent = world.CreateObject("obstacles");
    platform::SceneObject& o = world.CreateObject("obstacle", &parent.transform());
    o.tag = tag;
    o.transform().SetLocalPosition(centre);
    o.transform().SetLocalScale(size);
    o.AddComponent<platform::BoxCollider>();
    return o;
  }
  // The character from its template at `at`, turned `rotation`, on the camera rig. Call it inside
  // the construction scope that builds the level, so every part wakes with the level in place.
  platform::SceneObject& SpawnCharacter(platform::Vec3 at = platform::Vec3(0.0f),
                                        platform::Quat rotation = platform::math::kIdentity) {
    platform::SceneObject& rig = world.Instantiate(*platform::Resources::Load<platform::Template>(kCameraRig));
    character = &world.Instantiate(*platform::Resources::Load<platform::Template>(kCharacter), at, rotation);
    AttachCharacter(*character, rig);
    hub = character->GetComponent<::Climbing::ThirdPersonController>();
    mover = character->GetComponent<::Climbing::MovementCharacterController>();
    input = character->GetComponent<::Climbing::InputCharacterController>();
    rb = character->GetComponent<platform::Rigidbody>();
    animator = character->GetComponent<platform::Animator>();
    return *character;
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Step(kDt);
  }
  // Scripted keys land on the next frame.
  void Press(platform::KeyCode key) { script.At(world.time().frameCount() + 1).KeyDown(key); }
  void Release(platform::KeyCode key) { script.At(world.time().frameCount() + 1).KeyUp(key); }
};

}  // namespace content::climbing::test
