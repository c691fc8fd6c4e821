#include "platform/input/scripted_input.hpp"

#include <utility>

namespace platform {

ScriptedInput& ScriptedInput::At(std::int64_t frame) {
  cursor_ = frame;
  return *this;
}

ScriptedInput& ScriptedInput::Add(Action action) {
  timeline_[cursor_].push_back(std::move(action));
  return *this;
}

ScriptedInput& ScriptedInput::TouchBegin(int finger, Vec2 position) {
  return Add([=](State& s, InputFrame& f) {
    s.fingers[finger] = position;
    f.fingers.push_back({finger, FingerAction::Down, position});
  });
}

ScriptedInput& ScriptedInput::TouchMove(int finger, Vec2 position) {
  return Add([=](State& s, InputFrame& f) {
    s.fingers[finger] = position;
    f.fingers.push_back({finger, FingerAction::Move, position});
  });
}

ScriptedInput& ScriptedInput::TouchEnd(int finger) {
  return Add([=](State& s, InputFrame& f) { f.fingers.push_back({finger, FingerAction::Up, s.fingers[finger]}); });
}

ScriptedInput& ScriptedInput::TouchEnd(int finger, Vec2 position) {
  return Add([=](State& s, InputFrame& f) {
    s.fingers[finger] = position;
    f.fingers.push_back({finger, FingerAction::Up, position});
  });
}

ScriptedInput& ScriptedInput::TouchCancel(int finger) {
  return Add([=](State& s, InputFrame& f) { f.fingers.push_back({finger, FingerAction::Cancel, s.fingers[finger]}); });
}

ScriptedInput& ScriptedInput::KeyDown(KeyCode key) {
  return Add([=](State&, InputFrame& f) { f.keys.push_back({key, true}); });
}

ScriptedInput& ScriptedInput::KeyUp(KeyCode key) {
  return Add([=](State&, InputFrame& f) { f.keys.push_back({key, false}); });
}

ScriptedInput& ScriptedInput::MouseMove(Vec2 position) {
  uses_mouse_ = true;
  return Add([=](State& s, InputFrame& f) {
    f.mouseMotion += position - s.mouse;
    s.mouse = position;
    f.mousePosition = position;
  });
}

ScriptedInput& ScriptedInput::MouseMotion(Vec2 delta) {
  uses_mouse_ = true;
  return Add([=](State&, InputFrame& f) { f.mouseMotion += delta; });
}

ScriptedInput& ScriptedInput::MouseDown(int button) {
  uses_mouse_ = true;
  return Add([=](State&, InputFrame& f) { f.mouseButtons.push_back({button, true}); });
}

ScriptedInput& ScriptedInput::MouseUp(int button) {
  uses_mouse_ = true;
  return Add([=](State&, InputFrame& f) { f.mouseButtons.push_back({button, false}); });
}

ScriptedInput& ScriptedInput::ChangePad(std::function<void(GamepadState&)> change) {
  return Add([change = std::move(change)](State& s, InputFrame& f) {
    change(s.pad);
    s.pad.connected = true;
    f.gamepad = s.pad;
  });
}

ScriptedInput& ScriptedInput::Gamepad(const GamepadState& state) {
  return ChangePad([state](GamepadState& p) { p = state; });
}
ScriptedInput& ScriptedInput::LeftStick(Vec2 value) {
  return ChangePad([value](GamepadState& p) { p.leftStick = value; });
}
ScriptedInput& ScriptedInput::RightStick(Vec2 value) {
  return ChangePad([value](GamepadState& p) { p.rightStick = value; });
}
ScriptedInput& ScriptedInput::LeftTrigger(float value) {
  return ChangePad([value](GamepadState& p) { p.leftTrigger = value; });
}
ScriptedInput& ScriptedInput::RightTrigger(float value) {
  return ChangePad([value](GamepadState& p) { p.rightTrigger = value; });
}
ScriptedInput& ScriptedInput::GamepadButtonDown(GamepadButton button) {
  return ChangePad([button](GamepadState& p) { p.SetPressed(button, true); });
}
ScriptedInput& ScriptedInput::GamepadButtonUp(GamepadButton button) {
  return ChangePad([button](GamepadState& p) { p.SetPressed(button, false); });
}

ScriptedInput& ScriptedInput::Axis(std::string name, float value) {
  return Add([name = std::move(name), value](State&, InputFrame& f) { f.axes.emplace_back(name, value); });
}

void ScriptedInput::Poll(std::int64_t frame, InputFrame& out) {
  for (auto it = timeline_.upper_bound(played_through_); it != timeline_.end() && it->first <= frame; ++it)
    for (const Action& action : it->second) action(state_, out);
  if (frame > played_through_) played_through_ = frame;
}

}  // namespace platform
