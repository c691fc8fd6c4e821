#pragma once

#include "obstacles/character.hpp"
#include "obstacles/obstacles.hpp"
#include "platform/core/world.hpp"
#include "platform/math/math.hpp"

// The automatic player of the obstacle course: it reads the course as a player would (where the
// platform rests, where the hammer's head is) and gives the "Horizontal" and "Vertical" values
// for the next frame. It waits at the gap's edge for the platform, rides it, walks over the
// turntables past the cannons, runs under the hammer as the head swings away from the walkway,
// and crosses the pit on the walkway to the goal; or, told to, stands on a trap door.
class CoursePilot {
 public:
  enum class Phase { ToEdge, WaitBoard, Board, Ride, Cross, WaitHammer, PastHammer, Walkway, Goal, OnDoor };

  // Finds the character, the platform lane and the hammer of the scene loaded in `world`.
  explicit CoursePilot(platform::World& world);
  bool ready() const;

  // The axes (h, v) for the next frame; moves the phase on.
  platform::Vec2 Axes();

  bool intoPit = false;
  Phase phase() const { return phase_; }
  Tinplate::Character* character() const { return character_.get(); }

 private:
  bool LaneRestsAtA() const;
  bool LaneRestsAtB() const;

  platform::Ref<Tinplate::Character> character_;
  platform::Ref<Tinplate::MovablePlatform> lane_;
  platform::Ref<platform::SceneObject> hammer_;
  Phase phase_ = Phase::ToEdge;
  float last_head_x_ = 0.0f;
};
