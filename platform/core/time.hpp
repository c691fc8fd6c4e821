#pragma once

#include <cstdint>

namespace platform {

// The world's clocks. Game time scales with `timeScale` (0 pauses it); real time does not.
// Headless runs feed explicit deltas, so "real" time is as deterministic as game time.
class Time {
 public:
  // Deadlines within this many seconds of now count as due: frame deltas such as 0.02f are not
  // exact in binary, and fifty of them must still add up to one second.
  static constexpr double kDueTolerance = 1e-5;

  // Game-time delta of this frame; inside a physics step it is the fixed step.
  float deltaTime() const { return in_physics_step_ ? fixedDeltaTime() : delta_; }
  float unscaledDeltaTime() const { return unscaled_delta_; }
  // Game seconds since the world started.
  float time() const { return static_cast<float>(time_); }
  // Real seconds since the world started.
  float unscaledTime() const { return static_cast<float>(unscaled_time_); }
  float realtimeSinceStartup() const { return unscaledTime(); }
  double timeAsDouble() const { return time_; }
  double unscaledTimeAsDouble() const { return unscaled_time_; }

  float timeScale() const { return time_scale_; }
  void SetTimeScale(float scale) { time_scale_ = scale < 0.0f ? 0.0f : scale; }

  // The physics step, and how many steps one frame may owe before the backlog is dropped.
  static constexpr float kDefaultFixedDeltaTime = 0.02f;
  static constexpr int kDefaultMaxPhysicsSteps = 10;
  float fixedDeltaTime() const { return fixed_delta_; }
  void SetFixedDeltaTime(float dt) { fixed_delta_ = dt > 0.0f ? dt : fixed_delta_; }
  int maxPhysicsStepsPerFrame() const { return max_steps_; }
  void SetMaxPhysicsStepsPerFrame(int n) { max_steps_ = n > 0 ? n : 1; }
  float fixedTime() const { return static_cast<float>(fixed_time_); }
  // Game time gathered towards the next physics step: after a frame's steps, the frame's moment
  // lies this far past the last step (0 when frames match the fixed step).
  double fixedAccumulator() const { return accumulator_; }
  bool inPhysicsStep() const { return in_physics_step_; }

  std::int64_t frameCount() const { return frame_count_; }

 private:
  friend class World;

  float delta_ = 0.0f;
  float unscaled_delta_ = 0.0f;
  double time_ = 0.0;
  double unscaled_time_ = 0.0;
  double fixed_time_ = 0.0;
  double accumulator_ = 0.0;
  float time_scale_ = 1.0f;
  float fixed_delta_ = kDefaultFixedDeltaTime;
  int max_steps_ = kDefaultMaxPhysicsSteps;
  bool in_physics_step_ = false;
  std::int64_t frame_count_ = 0;
};

}  // namespace platform
