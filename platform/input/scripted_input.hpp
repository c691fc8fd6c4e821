#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/input/input_backend.hpp"

namespace platform {

// A timeline of device input for tests, keyed by the world's frame count (the first Step is
// frame 1). Build it fluently:
//
//   script.At(1).TouchBegin(0, {100, 200})
//         .At(2).TouchMove(0, {130, 200})
//         .At(4).TouchEnd(0);
//
// Everything added after At(n) happens in frame n, in the order written. Frames the world
// skipped past are still played, in order, at the next poll. Mouse, gamepad and driven axes
// keep their last value until changed. Using any mouse call makes the mouse present.
// Played frames are dropped from the timeline, and their storage is reused for later ones, so
// a script written a frame ahead for hours holds only what is still to come.
class ScriptedInput final : public InputBackend {
 public:
  ScriptedInput& At(std::int64_t frame);
  // Moves the write position `frames` frames on.
  ScriptedInput& Then(std::int64_t frames = 1) { return At(cursor_ + frames); }

  ScriptedInput& TouchBegin(int finger, Vec2 position);
  ScriptedInput& TouchMove(int finger, Vec2 position);
  // Lifts the finger where it last was.
  ScriptedInput& TouchEnd(int finger);
  ScriptedInput& TouchEnd(int finger, Vec2 position);
  ScriptedInput& TouchCancel(int finger);
  // Down and up in the same frame.
  ScriptedInput& Tap(int finger, Vec2 position) { return TouchBegin(finger, position).TouchEnd(finger); }

  ScriptedInput& KeyDown(KeyCode key);
  ScriptedInput& KeyUp(KeyCode key);

  // Absolute pointer position; the motion is the change from the last position.
  ScriptedInput& MouseMove(Vec2 position);
  // Relative motion only (a locked cursor).
  ScriptedInput& MouseMotion(Vec2 delta);
  ScriptedInput& MouseDown(int button = 0);
  ScriptedInput& MouseUp(int button = 0);

  // Gamepad changes connect the pad.
  ScriptedInput& Gamepad(const GamepadState& state);
  ScriptedInput& LeftStick(Vec2 value);
  ScriptedInput& RightStick(Vec2 value);
  ScriptedInput& LeftTrigger(float value);
  ScriptedInput& RightTrigger(float value);
  ScriptedInput& GamepadButtonDown(GamepadButton button);
  ScriptedInput& GamepadButtonUp(GamepadButton button);

  // Drives a named axis directly.
  ScriptedInput& Axis(std::string name, float value);

  void Poll(std::int64_t frame, InputFrame& out) override;
  bool mousePresent() const override { return uses_mouse_; }
  void CursorChanged(CursorLockMode mode, bool visible) override {
    lockState = mode;
    cursorVisible = visible;
  }

  // Scripted events still to play: written for frames not yet polled.
  std::size_t pendingEvents() const { return timeline_.size(); }

  // The last cursor state the game asked for.
  CursorLockMode lockState = CursorLockMode::None;
  bool cursorVisible = true;

 private:
  enum class Kind {
    TouchBegin, TouchMove, TouchEnd, TouchEndAt, TouchCancel, KeyDown, KeyUp, MouseMove, MouseMotion,
    MouseDown, MouseUp, Pad, LeftStick, RightStick, LeftTrigger, RightTrigger, PadDown, PadUp, Axis,
  };
  // One scripted event: plain data, so writing one frame ahead allocates nothing once the
  // timeline has grown to its working size.
  struct Event {
    std::int64_t frame = 0;
    Kind kind = Kind::TouchBegin;
    int id = 0;  // finger, mouse button, key or pad button
    Vec2 value{0.0f};
    GamepadState pad;
    std::string axis;
  };
  struct State {
    std::vector<std::pair<int, Vec2>> fingers;  // last position per finger
    Vec2 mouse{0.0f};
    GamepadState pad;
    Vec2& Finger(int id);
  };
  // The new event, or null when its frame has been polled already.
  Event* Write(Kind kind, int id = 0, Vec2 value = Vec2(0.0f));
  ScriptedInput& Add(Kind kind, int id = 0, Vec2 value = Vec2(0.0f));
  void Play(const Event& e, InputFrame& out);

  std::vector<Event> timeline_;  // by frame, then in the order written
  std::int64_t cursor_ = 1;
  std::int64_t played_through_ = 0;
  bool uses_mouse_ = false;
  State state_;
};

}  // namespace platform
