/*
 * Builds the world the obstacle tests run in and moves it forward in fixed steps. A test adds
 * floors, a character and, if it needs one, a camera, sets axes on the scripted input, then calls
 * Frames or RunTo and looks at the result. The helpers create their objects in the fixture's one
 * world and hand back references to them, so such a reference is good for as long as the world
 * keeps the object. RunTo accepts a time 1e-4 s short of its goal, so rounding in the summed time
 * doesn't cost an extra frame.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "obstacles/character.hpp"
#include "obstacles/obstacles.hpp"
#include "platform/animation/animator.hpp"
#include "platform/animation/controller.hpp"
#include "platform/core/world.hpp"
#include "platform/input/input.hpp"
#include "platform/input/scripted_input.hpp"
#include "platform/physics/physics.hpp"
#include "platform/render/camera.hpp"

namespace Tinplate::test {

using platform::Quat;
using platform::SceneObject;
using platform::Vec3;

inline constexpr float kStep = 0.02f;
inline constexpr float kCapsuleHeight = 1.8f;
inline constexpr float kMass = 1000.0f;  // the kit character's

// A world with scripted input, static floors, and the kit's character built from its parts: a
// capsule (centre 0.9 up), a rigid body with its rotation frozen, and an animator whose
// controller has the float "Speed".
struct KitWorld : ::testing::Test {
  platform::World world;
  // SetBackend takes ownership of the scripted input and returns a reference to it. The
  // initialiser uses world, which therefore has to stay declared above.
  platform::ScriptedInput& script = platform::Input::Of(world).SetBackend(std::make_unique<platform::ScriptedInput>());

  static std::shared_ptr<platform::AnimatorController> SpeedController() {
    return platform::AnimatorController::Make("KitCharacter", [](platform::AnimatorController& ac) {
      ac.AddFloat("Speed");
      auto& base = ac.AddLayer("Base");
      base.states.push_back({.name = "Idle"});
      base.states.push_back({.name = "Walk"});
    });
  }

  // No rigid body is added, so the box is static. The position is its middle: a floor 1 m high
  // with its top at 0 goes to y = -0.5.
  SceneObject& Floor(const char* name, Vec3 centre, Vec3 size, platform::Transform* parent = nullptr) {
    SceneObject& o = world.CreateObject(name, parent);
    o.transform().SetPosition(centre);
    o.AddComponent<platform::BoxCollider>().SetSize(size);
    return o;
  }

  Character& MakeCharacter(Vec3 at, bool gravity = true) {
    SceneObject& o = world.CreateObject("Character");
    o.transform().SetPosition(at);
    auto& capsule = o.AddComponent<platform::CapsuleCollider>();
    capsule.SetRadius(0.3f);
    capsule.SetHeight(kCapsuleHeight);
    // Raised by half its height, so that `at` is the point under the character's feet.
    capsule.SetCenter({0.0f, kCapsuleHeight * 0.5f, 0.0f});
    auto& body = o.AddComponent<platform::Rigidbody>();
    body.SetMass(kMass);
    body.SetConstraints(platform::RigidbodyConstraints::FreezeRotation);
    body.SetUseGravity(gravity);
    auto& animator = o.AddComponent<platform::Animator>();
    animator.SetController(SpeedController());
    auto& c = o.AddComponent<Character>();
    c.animator = animator;
    c.capsuleCollider = capsule;
    c.rigidbody = body;
    return c;
  }

  SceneObject& Camera(Vec3 at, Quat rotation) {
    SceneObject& o = world.CreateObject("Main Camera");
    o.tag = "MainCamera";
    o.transform().SetPositionAndRotation(at, rotation);
    o.AddComponent<platform::Camera>();
    return o;
  }

  void Frames(int n, float dt = kStep) {
    for (int i = 0; i < n; ++i) world.Step(dt);
  }
  // Frames until the game time reaches `t`.
  void RunTo(float t) {
    while (world.time().time() < t - 1e-4f) world.Step(kStep);
  }
};

}  // namespace Tinplate::test
