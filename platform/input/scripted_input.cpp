/*
 * Turns fluent script calls into a timeline sorted by frame and replays it through Poll as device
 * input. The writers funnel through Write, which files an event under the frame held in cursor_.
 * Poll hands due events to Play, which appends them to the InputFrame and updates state_, the
 * memory of finger, mouse and pad values that later events build on. Writing must stay ahead of
 * polling, because played_through_ closes frames already polled.
 */
#include "platform/input/scripted_input.hpp"

#include <algorithm>
#include <utility>

namespace platform {

// Adds an unknown finger at (0, 0). The reference points into a vector, so use it before another
// finger is added.
Vec2& ScriptedInput::State::Finger(int id) {
  for (auto& [finger, position] : fingers)
    if (finger == id) return position;
  return fingers.emplace_back(id, Vec2(0.0f)).second;
}

// May step back as well as forward, as long as the target frame has not been polled; Write puts
// the event in its sorted place.
ScriptedInput& ScriptedInput::At(std::int64_t frame) {
  cursor_ = frame;
  return *this;
}

ScriptedInput::Event* ScriptedInput::Write(Kind kind, int id, Vec2 value) {
  if (cursor_ <= played_through_) return nullptr;  // that frame has been polled: it never plays
  // After everything already written for the same frame; usually at the end.
  auto at = std::find_if(timeline_.rbegin(), timeline_.rend(), [&](const Event& e) { return e.frame <= cursor_; }).base();
  // With frames 1, 3, 3, 5 and cursor_ 3, the new event lands just before 5. If no event is that
  // early, it goes to the front. The returned pointer lasts only until the timeline next changes.
  Event& e = *timeline_.insert(at, Event{});
  e.frame = cursor_;
  e.kind = kind;
  e.id = id;
  e.value = value;
  return &e;
}

ScriptedInput& ScriptedInput::Add(Kind kind, int id, Vec2 value) {
  Write(kind, id, value);
  return *this;
}

ScriptedInput& ScriptedInput::TouchBegin(int finger, Vec2 position) { return Add(Kind::TouchBegin, finger, position); }
ScriptedInput& ScriptedInput::TouchMove(int finger, Vec2 position) { return Add(Kind::TouchMove, finger, position); }
// Carries no position: Play looks up the finger's last one when the event is played.
ScriptedInput& ScriptedInput::TouchEnd(int finger) { return Add(Kind::TouchEnd, finger); }
ScriptedInput& ScriptedInput::TouchEnd(int finger, Vec2 position) { return Add(Kind::TouchEndAt, finger, position); }
ScriptedInput& ScriptedInput::TouchCancel(int finger) { return Add(Kind::TouchCancel, finger); }

ScriptedInput& ScriptedInput::KeyDown(KeyCode key) { return Add(Kind::KeyDown, static_cast<int>(key)); }
ScriptedInput& ScriptedInput::KeyUp(KeyCode key) { return Add(Kind::KeyUp, static_cast<int>(key)); }

ScriptedInput& ScriptedInput::MouseMove(Vec2 position) {
  // Set at writing time, so the mouse counts as present before the event plays, and even if Write
  // drops it.
  uses_mouse_ = true;
  return Add(Kind::MouseMove, 0, position);
}
ScriptedInput& ScriptedInput::MouseMotion(Vec2 delta) {
  uses_mouse_ = true;
  return Add(Kind::MouseMotion, 0, delta);
}
ScriptedInput& ScriptedInput::MouseDown(int button) {
  uses_mouse_ = true;
  return Add(Kind::MouseDown, button);
}
ScriptedInput& ScriptedInput::MouseUp(int button) {
  uses_mouse_ = true;
  return Add(Kind::MouseUp, button);
}

ScriptedInput& ScriptedInput::Gamepad(const GamepadState& state) {
  if (Event* e = Write(Kind::Pad)) e->pad = state;
  return *this;
}
ScriptedInput& ScriptedInput::LeftStick(Vec2 value) { return Add(Kind::LeftStick, 0, value); }
ScriptedInput& ScriptedInput::RightStick(Vec2 value) { return Add(Kind::RightStick, 0, value); }
ScriptedInput& ScriptedInput::LeftTrigger(float value) { return Add(Kind::LeftTrigger, 0, Vec2(value, 0.0f)); }
ScriptedInput& ScriptedInput::RightTrigger(float value) { return Add(Kind::RightTrigger, 0, Vec2(value, 0.0f)); }
ScriptedInput& ScriptedInput::GamepadButtonDown(GamepadButton button) {
  return Add(Kind::PadDown, static_cast<int>(button));
}
ScriptedInput& ScriptedInput::GamepadButtonUp(GamepadButton button) {
  return Add(Kind::PadUp, static_cast<int>(button));
}

ScriptedInput& ScriptedInput::Axis(std::string name, float value) {
  if (Event* e = Write(Kind::Axis, 0, Vec2(value, 0.0f))) e->axis = std::move(name);
  return *this;
}

void ScriptedInput::Play(const Event& e, InputFrame& f) {
  State& s = state_;
  switch (e.kind) {
    case Kind::TouchBegin:
      s.Finger(e.id) = e.value;
      f.fingers.push_back({e.id, FingerAction::Down, e.value});
      break;
    case Kind::TouchMove:
      s.Finger(e.id) = e.value;
      f.fingers.push_back({e.id, FingerAction::Move, e.value});
      break;
    case Kind::TouchEnd:
      f.fingers.push_back({e.id, FingerAction::Up, s.Finger(e.id)});
      break;
    case Kind::TouchEndAt:
      s.Finger(e.id) = e.value;
      f.fingers.push_back({e.id, FingerAction::Up, e.value});
      break;
    case Kind::TouchCancel:
      f.fingers.push_back({e.id, FingerAction::Cancel, s.Finger(e.id)});
      break;
    case Kind::KeyDown:
    case Kind::KeyUp:
      f.keys.push_back({static_cast<KeyCode>(e.id), e.kind == Kind::KeyDown});
      break;
    case Kind::MouseMove:
      // Must run before s.mouse is overwritten. Moves in one poll add up: from x 10 to 15 to 12
      // gives a motion of 2.
      f.mouseMotion += e.value - s.mouse;
      s.mouse = e.value;
      f.mousePosition = e.value;
      break;
    case Kind::MouseMotion:
      f.mouseMotion += e.value;
      break;
    case Kind::MouseDown:
    case Kind::MouseUp:
      f.mouseButtons.push_back({e.id, e.kind == Kind::MouseDown});
      break;
    case Kind::Axis:
      f.axes.emplace_back(e.axis, e.value.x);
      break;
    default: {  // the pad: change the held state, connect it and report it
      GamepadState& p = s.pad;
      if (e.kind == Kind::Pad) p = e.pad;
      if (e.kind == Kind::LeftStick) p.leftStick = e.value;
      if (e.kind == Kind::RightStick) p.rightStick = e.value;
      if (e.kind == Kind::LeftTrigger) p.leftTrigger = e.value.x;
      if (e.kind == Kind::RightTrigger) p.rightTrigger = e.value.x;
      if (e.kind == Kind::PadDown || e.kind == Kind::PadUp)
        p.SetPressed(static_cast<GamepadButton>(e.id), e.kind == Kind::PadDown);
      // Set after the copy above, since a GamepadState defaults to disconnected.
      p.connected = true;
      // Several pad events in one poll leave a single report, the final state.
      f.gamepad = p;
      break;
    }
  }
}

void ScriptedInput::Poll(std::int64_t frame, InputFrame& out) {
  auto due = timeline_.begin();
  // Sorted order lets the loop stop at the first future event.
  for (; due != timeline_.end() && due->frame <= frame; ++due) Play(*due, out);
  timeline_.erase(timeline_.begin(), due);
  // Only moves forward, so polling an earlier frame does not reopen later ones for writing.
  if (frame > played_through_) played_through_ = frame;
}

}  // namespace platform
