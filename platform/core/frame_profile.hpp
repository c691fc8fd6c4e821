#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Where the frames' time went: each stage of the frame order, and within the service hooks each
// service's share, so a slow frame says where its time went. Every world records its own; the
// apps print Table() with `--profile`. A service added later (animators, a renderer) shows up
// under its hook's stage without further work.
class FrameProfile {
 public:
  // The stages, in frame order.
  enum class Stage : std::uint8_t {
    kFirstFrames,   // OnFirstFrame
    kPhysicsSteps,  // OnPhysicsStep and the services' FixedStep, every step of the frame, and the
                    // services' hooks before and after the steps
    kInput,         // SampleInput
    kFrame,         // OnFrame
    kAfterFrame,    // AfterFrame: routines, delayed calls and tasks, then tweens
    kAnimate,       // Animate: animators
    kLateFrame,     // OnLateFrame
    kRender,        // Render
    kDestruction,   // deferred destruction and a pending scene load
    kEndOfFrame,    // EndOfFrame
  };
  static constexpr std::size_t kStageCount = 10;
  static std::string_view StageName(Stage stage);

  using Nanos = std::chrono::nanoseconds;
  using Clock = std::function<Nanos()>;

  struct Times {
    Nanos last{0};   // in the latest frame that ran it
    Nanos total{0};  // over every frame since the last Reset
    Nanos max{0};    // in the worst frame
    std::int64_t frame = -1;  // the latest frame that ran it; -1: none since the last Reset
  };
  struct ServiceTimes {
    std::string name;  // the service's type name
    std::array<Times, kStageCount> stages;
  };

  std::int64_t frames() const { return frames_; }
  const Times& stage(Stage s) const { return stages_[Index(s)]; }
  // In the order the services were made.
  const std::vector<ServiceTimes>& services() const { return services_; }
  Nanos total() const;
  // One line a stage in frame order (total, mean a frame, worst frame, share), each stage
  // followed by the services that have a hook there.
  std::string Table() const;
  // Starts counting again; the services stay listed.
  void Reset();
  // Tests replace the steady clock with their own.
  void SetClock(Clock clock) { clock_ = std::move(clock); }

 private:
  friend class World;
  static constexpr std::size_t Index(Stage s) { return static_cast<std::size_t>(s); }

  Nanos Now() const { return clock_ ? clock_() : std::chrono::steady_clock::now().time_since_epoch(); }
  void Add(Times& t, Nanos d);
  void BeginFrame();
  // Books the time since the previous mark to `s`.
  void EndStage(Stage s);
  std::size_t AddService(std::string name);
  void AddServiceTime(std::size_t service, Stage s, Nanos d) { Add(services_[service].stages[Index(s)], d); }

  std::array<Times, kStageCount> stages_{};
  std::vector<ServiceTimes> services_;
  std::int64_t frames_ = 0;
  Nanos mark_{0};
  Clock clock_;
};

}  // namespace platform
