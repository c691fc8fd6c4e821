#pragma once

#include <cstdint>
#include <string>

#include "content/climbing/course.hpp"
#include "platform/core/world.hpp"
#include "platform/input/scripted_input.hpp"

namespace platform {
class Animator;
}
namespace Climbing {
class ThirdPersonController;
class MovementCharacterController;
}  // namespace Climbing

namespace app {

// The climbing course's automatic run. It plays as a player's hands would, through the input
// devices only: it turns the camera toward the next point with the mouse (or the right stick),
// walks there with the WASD keys that point at it from the camera (or the left stick), runs
// with Shift (RT) and
// presses Space (A) or C (B) in front of an obstacle. What it knows of the course is the
// course's stops (content/climbing/course.hpp) and what the camera and the body show.
//
// At each stop it checks that the move happened: the animator states it passed, the flags it
// raised, where the body ended and that the hub has the body back; and all along that no
// transform went NaN and that the character never stands stuck for more than 5 s. The trace
// holds the body's position each second and each state passed, so that two runs can be compared
// byte for byte; the seed varies the hands a little (how near the obstacle a button goes).
class ClimbingPilot {
 public:
  enum class Hands { Keyboard, Gamepad };
  struct Options {
    Hands hands = Hands::Keyboard;
    std::uint32_t seed = 1;
    double timeLimit = 300.0;  // seconds of game time for the whole course
  };
  static constexpr double kStuckSeconds = 5.0;

  ClimbingPilot(platform::ScriptedInput& input, Options options);

  // Call once before every world step.
  void BeforeFrame(platform::World& world);

  bool finished() const { return finished_; }
  bool failed() const { return !failure_.empty(); }
  bool done() const { return finished() || failed(); }
  const std::string& failure() const { return failure_; }
  std::size_t stopsDone() const { return stop_; }
  const std::string& trace() const { return trace_; }
  // What happened since the last call, on one line ("" when nothing new).
  std::string TakeNews();
  // With the gamepad: its input so far as a script for the desktop game's virtual controller.
  const std::string& padScript() const { return pad_script_; }

 private:
  enum class Phase { Approach, Move, Settle };
  struct Hold {
    bool move = false, run = false, drop = false, jump = false;
    unsigned keys = 0;  // bit i: kMoveKeys[i] (W, A, S, D) held
    platform::Vec2 stick{0.0f};
    platform::Vec2 hang{0.0f};  // hanging: the stick as the hang reads it
  };

  bool Bind(platform::World& world);
  void Observe(double t, float dt);
  void Steer(std::int64_t frame, double t, float dt);
  void Press(std::int64_t frame, double t, float dt, bool jump);
  void Apply(std::int64_t frame, double t, const Hold& hold, float turn);
  void EndStop(double t);
  void Fail(double t, const std::string& why);
  void ReleaseAll(std::int64_t frame, double t);
  float Random01();
  [[gnu::format(printf, 2, 3)]] void Trace(const char* format, ...);
  [[gnu::format(printf, 3, 4)]] void PadLine(double t, const char* format, ...);

  platform::ScriptedInput& input_;
  Options options_;
  platform::Ref<platform::SceneObject> character_;
  platform::Ref<platform::Transform> camera_;
  Climbing::ThirdPersonController* hub_ = nullptr;
  Climbing::MovementCharacterController* mover_ = nullptr;
  platform::Animator* animator_ = nullptr;

  std::size_t stop_ = 0;
  Phase phase_ = Phase::Approach;
  double phase_start_ = 0.0;
  double stop_start_ = 0.0;
  double pressed_at_ = -1.0;
  float trigger_ = 0.0f;  // this stop's distance to the obstacle at which the button goes
  std::uint32_t states_seen_ = 0;  // bit i: kStates[i] entered during this stop
  int state_ = -1;                 // the known state playing, or -1
  bool vaulted_ = false, rim_ = false, released_ = false;
  float top_speed_ = 0.0f;
  platform::Vec3 last_pos_{0.0f};
  platform::Vec3 anchor_{0.0f};
  double anchor_time_ = 0.0;
  long last_second_ = -1;

  Hold held_;
  float look_ = 0.0f;  // the right stick's x as last scripted
  const char* pad_release_ = nullptr;  // the pad script's button pressed last frame, to let go of
  double pad_release_at_ = 0.0;
  std::uint32_t random_;
  bool finished_ = false;
  std::string failure_;
  std::string trace_;
  std::string news_;
  std::string pad_script_;
  char line_[256] = {};
};

}  // namespace app
