#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/world.hpp"
#include "platform/physics/physics.hpp"

namespace platform::physics_test {

inline constexpr float kDt = 0.02f;

// Writes every contact run point it receives as "<own object> <event> <other object>".
class ContactLog : public Behaviour {
 public:
  std::vector<std::string>* log = nullptr;
  std::function<void(Collider&)> on_trigger;
  std::vector<Collision> collisions;

  void OnTriggerEntered(Collider& other) override {
    Write("enter", other.gameObject());
    if (on_trigger) on_trigger(other);
  }
  void OnTriggerExited(Collider& other) override { Write("exit", other.gameObject()); }
  void OnCollided(const Collision& c) override {
    Write("hit", *c.gameObject);
    collisions.push_back(c);
  }
  void OnCollisionExited(const Collision& c) override { Write("leave", *c.gameObject); }

 private:
  void Write(const char* what, const SceneObject& other) {
    if (log != nullptr) log->push_back(gameObject().name + " " + what + " " + other.name);
  }
};

// A world with helpers to build small scenes; tables of cases make one per case.
struct Scene {
  std::vector<std::string> log;  // before the world: teardown still reports exits
  World world;

  PhysicsWorld& physics() { return world.Service<PhysicsWorld>(); }

  void Steps(int n) {
    for (int i = 0; i < n; ++i) world.Step(kDt);
  }

  SceneObject& Box(const std::string& name, Vec3 pos, Vec3 size, bool trigger = false) {
    SceneObject& o = world.CreateObject(name);
    o.transform().SetPosition(pos);
    auto& c = o.AddComponent<BoxCollider>();
    c.SetSize(size);
    c.SetIsTrigger(trigger);
    return o;
  }
  // A dynamic ball: a body and a sphere collider on one object.
  SceneObject& Ball(const std::string& name, Vec3 pos, float radius = 0.5f, float mass = 1.0f) {
    SceneObject& o = world.CreateObject(name);
    o.transform().SetPosition(pos);
    auto& rb = o.AddComponent<Rigidbody>();
    rb.SetMass(mass);
    o.AddComponent<SphereCollider>().SetRadius(radius);
    return o;
  }
  SceneObject& Floor() { return Box("floor", {0, -0.5f, 0}, {40, 1, 40}); }

  ContactLog& Listen(SceneObject& o) {
    auto& l = o.AddComponent<ContactLog>();
    l.log = &log;
    return l;
  }
  int Count(const std::string& entry) const {
    return static_cast<int>(std::count(log.begin(), log.end(), entry));
  }
};

class PhysicsFixture : public ::testing::Test, public Scene {};

}  // namespace platform::physics_test
