/*
 * Gives the animation tests a world with one rig, short clip builders and a component that logs
 * the events it gets. A test passes a builder to Use, advances the world with Steps, then compares
 * the rig's position, the animator's state or the logged calls with values worked out by hand. The
 * clips are simple lines or constants, so a blended position can be read directly as a weighted
 * sum.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/animation/animator.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

namespace platform::animation_test {

// A power of two, so state times add up exactly.
inline constexpr float kDt = 0.125f;

// Writes down the animation events it receives.
class Receiver : public Behaviour {
 public:
  // One text per call in order of arrival, so that order and arguments are checked in one
  // comparison.
  std::vector<std::string> calls;
  // Optional; runs inside the event after the call is logged, so a test can change the animator in
  // the middle of its pass.
  std::function<void()> on_hit;

  void Hit() {
    calls.push_back("Hit");
    if (on_hit) on_hit();
  }
  void Count(int n) { calls.push_back("Count " + std::to_string(n)); }
  // std::to_string writes six decimals, so 0.5 is logged as "Weigh 0.500000".
  void Weigh(float w) { calls.push_back("Weigh " + std::to_string(w)); }
  void Say(std::string s) { calls.push_back("Say " + s); }
  // Throws before anything is logged, so it leaves no entry in calls.
  void Boom() { throw std::runtime_error("boom"); }

  // Events find their method by the names in this table. The table is static, so the returned
  // pointer stays valid and all receivers share it.
  const MethodTable* Methods() const override {
    static const MethodTable table{{"Hit", Bind(&Receiver::Hit)},
                                   {"Count", Bind(&Receiver::Count)},
                                   {"Weigh", Bind(&Receiver::Weigh)},
                                   {"Say", Bind(&Receiver::Say)},
                                   {"Boom", Bind(&Receiver::Boom)}};
    return &table;
  }
};

// The mode applies to the stretch after this key. Both tangents are zero, so a smooth key made
// here is flat.
inline Keyframe Key(float t, float v, KeyMode mode = KeyMode::Linear) {
  return Keyframe{t, v, mode, 0.0f, 0.0f};
}

// A clip that moves a local coordinate linearly from `from` to `to` over `length` seconds.
inline std::shared_ptr<AnimationClip> Slide(float from, float to, float length, bool loop = false,
                                            Property property = Property::PositionX, std::string path = {}) {
  return AnimationClip::Make("slide", [&](AnimationClip& c) {
    c.loop = loop;
    c.AddCurve(CurveTarget::Of(property, path), {Key(0.0f, from), Key(length, to)});
  });
}

// A clip that holds a local coordinate at `value` for `length` seconds.
inline std::shared_ptr<AnimationClip> Hold(float value, float length = 1.0f,
                                           Property property = Property::PositionX) {
  // Two equal keys rather than one, because the last key's time gives the clip its length.
  return Slide(value, value, length, false, property);
}

// World must stay the first member: members are initialised in declaration order, and the
// references below are made from it.
struct AnimatorFixture : ::testing::Test {
  World world;
  SceneObject& rig = world.CreateObject("rig");
  Animator& animator = rig.AddComponent<Animator>();
  Receiver& receiver = rig.AddComponent<Receiver>();

  std::shared_ptr<AnimatorController> Use(const AnimatorController::Builder& build) {
    auto c = AnimatorController::Make("test", build);
    animator.SetController(c);
    return c;
  }
  // The first step after a controller is set shows time 0, so n steps reach (n - 1) * dt: 9 steps
  // of 0.125 show 1 s.
  void Steps(int n, float dt = kDt) {
    for (int i = 0; i < n; ++i) world.Step(dt);
  }
  Vec3 Pos() const { return rig.transform().localPosition(); }
  float X() const { return Pos().x; }
  bool In(const char* state, int layer = 0) const {
    return animator.GetCurrentAnimatorStateInfo(layer).IsName(state);
  }
  float Normalized(int layer = 0) const { return animator.GetCurrentAnimatorStateInfo(layer).normalizedTime; }
};

}  // namespace platform::animation_test
