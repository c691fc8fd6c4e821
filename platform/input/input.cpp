/*
 * Turns the events a backend polled into the per-frame state that queries read: held keys and
 * buttons with their down/up edges, touches, the mouse, the pad and smoothed axes. SampleInput
 * drives it once per frame, polling into frame_, queuing the events and running the Advance steps
 * in dependency order. A key, button or finger takes at most one press, release, begin or end per
 * frame, and what is left over waits in a pending queue for the next one. Axis queries then
 * combine keyboard, stick, mouse and backend-driven values by largest magnitude.
 */
#include "platform/input/input.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/log.hpp"

namespace platform {
namespace {

// The value of largest magnitude; ties keep the first.
float Strongest(float a, float b) { return std::fabs(b) > std::fabs(a) ? b : a; }

// Cuts without rescaling, so the output jumps from 0 straight to the threshold value as the stick
// leaves the zone.
float DeadZoned(float v) { return std::fabs(v) < Input::kStickDeadZone ? 0.0f : std::clamp(v, -1.0f, 1.0f); }

float MoveToward(float current, float target, float max_step) {
  if (std::fabs(target - current) <= max_step) return target;
  return current + (target > current ? max_step : -max_step);
}

}  // namespace

// Applies at most one change per index per frame, so a quick tap is never lost: down, up, down
// arriving together on a released key give down this frame, up the next and down the one after.
template <std::size_t N>
void Input::Latch<N>::Advance() {
  down.reset();
  up.reset();
  std::bitset<N> changed;
  later.clear();
  for (const auto& [index, press] : pending) {
    if (index >= N) continue;
    // Must come before the held test. In down, up, down the last press would otherwise look
    // redundant against the first and be dropped, leaving the key released.
    if (changed[index]) {
      later.emplace_back(index, press);
      continue;
    }
    if (held[index] == press) continue;  // already in that state
    held[index] = press;
    (press ? down : up)[index] = true;
    changed[index] = true;
  }
  pending.swap(later);  // both keep their storage for the next frame
}

Input::Input(World& world) : WorldService(world) {}
Input::~Input() = default;

Input& Input::Of(const Component& component) { return component.world().Service<Input>(); }

void Input::SetBackend(std::unique_ptr<InputBackend> backend) {
  // A new backend is told the cursor state at once, since the setters may have run before there
  // was one.
  backend_ = std::move(backend);
  if (backend_) backend_->CursorChanged(lock_state_, cursor_visible_);
}

bool Input::mousePresent() const { return backend_ != nullptr && backend_->mousePresent(); }

void Input::SampleInput() {
  frame_.Clear();
  if (backend_) backend_->Poll(world().time().frameCount(), frame_);

  // Events deferred from earlier frames stay in front of the new ones, which keeps each finger's
  // events in order.
  pending_fingers_.insert(pending_fingers_.end(), frame_.fingers.begin(), frame_.fingers.end());
  for (const KeyEvent& e : frame_.keys) keys_.pending.emplace_back(Index(e.key), e.down);
  // Touches come before the mouse, which may be simulated from them.
  AdvanceFingers();
  keys_.Advance();
  AdvanceMouse();

  // A frame without a gamepad report keeps pad_, so both copies match and no change shows.
  prev_pad_ = pad_;
  if (frame_.gamepad) pad_ = *frame_.gamepad;
  for (const auto& [name, value] : frame_.axes) {
    // A driven axis holds its last value until the backend sends that name again.
    auto it = std::find_if(driven_axes_.begin(), driven_axes_.end(),
                           [&wanted = name](const AxisValue& a) { return a.name == wanted; });
    if (it != driven_axes_.end()) {
      it->value = value;
    } else {
      driven_axes_.push_back({name, value});
    }
  }
  AdvanceAxes();
}

void Input::AdvanceFingers() {
  const double now = world().time().unscaledTimeAsDouble();
  // A lifted finger stays listed for the one frame that reports its end. Removing it before the
  // events are read lets a deferred Down with the same id start a new finger.
  std::erase_if(fingers_, [](const Finger& f) {
    return f.phase == TouchPhase::Ended || f.phase == TouchPhase::Canceled;
  });
  for (Finger& f : fingers_) {
    f.frame_start = f.position;
    f.phase = TouchPhase::Stationary;
  }

  // A finger whose phase is settled for this frame defers the rest of its events.
  std::vector<int>& settled = settled_;
  std::vector<FingerEvent>& later = later_fingers_;
  settled.clear();
  later.clear();
  auto is_settled = [&](int id) { return std::find(settled.begin(), settled.end(), id) != settled.end(); };
  for (const FingerEvent& e : pending_fingers_) {
    if (is_settled(e.fingerId)) {
      later.push_back(e);
      continue;
    }
    auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == e.fingerId; });
    if (it == fingers_.end()) {
      if (e.action != FingerAction::Down) continue;  // no such finger: nothing to move or lift
      fingers_.push_back({e.fingerId, e.position, e.position, TouchPhase::Began, now});
      settled.push_back(e.fingerId);
      continue;
    }
    // Moves within a frame merge, the last position winning; a Down for a finger already tracked
    // counts as a move.
    it->position = e.position;
    if (e.action == FingerAction::Up || e.action == FingerAction::Cancel) {
      it->phase = e.action == FingerAction::Up ? TouchPhase::Ended : TouchPhase::Canceled;
      settled.push_back(e.fingerId);
    }
  }
  pending_fingers_.swap(later);

  touches_.clear();
  for (Finger& f : fingers_) {
    if (f.phase == TouchPhase::Stationary && f.position != f.frame_start) f.phase = TouchPhase::Moved;
    Touch t;
    t.fingerId = f.id;
    t.position = f.position;
    t.deltaPosition = f.position - f.frame_start;
    t.phase = f.phase;
    // Time since the finger's last non-stationary frame: moved at 1.0 s, still at 1.1 and moved at
    // 1.3 gives 0.1, then 0.3.
    t.deltaTime = static_cast<float>(now - f.last_change);
    if (f.phase != TouchPhase::Stationary) f.last_change = now;
    touches_.push_back(t);
  }
}

void Input::AdvanceMouse() {
  if (mousePresent() || !simulateMouseWithTouches) {
    for (const MouseButtonEvent& e : frame_.mouseButtons) mouse_.pending.emplace_back(Index(e.button), e.down);
    mouse_.Advance();
    if (frame_.mousePosition) mouse_position_ = *frame_.mousePosition;
    mouse_delta_ = frame_.mouseMotion;
    return;
  }
  // The first touch stands in for the mouse.
  mouse_delta_ = Vec2(0.0f);
  if (!touches_.empty()) {
    // The longest-tracked finger leads. When it lifts, the next one takes over the position but
    // presses nothing, as its Began has passed.
    const Touch& t = touches_.front();
    if (t.phase == TouchPhase::Began) mouse_.pending.emplace_back(0, true);
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) mouse_.pending.emplace_back(0, false);
    mouse_position_ = t.position;
    mouse_delta_ = t.deltaPosition;
  } else if (mouse_.held[0]) {
    // Releases a button still held with no touch left to end it.
    mouse_.pending.emplace_back(0, false);
  }
  mouse_.Advance();
}

void Input::AdvanceAxes() {
  const float dt = world().time().unscaledDeltaTime();
  for (int axis = 0; axis < 2; ++axis) {
    const float raw = KeyAxisRaw(axis == 1);
    float& v = smoothed_[axis];
    if (raw == 0.0f) {
      v = MoveToward(v, 0.0f, kAxisGravity * dt);
    } else {
      if (v * raw < 0.0f) v = 0.0f;  // reversal snaps through zero
      v = MoveToward(v, raw, kAxisSensitivity * dt);
    }
  }
}

// Opposite keys cancel to 0, and two keys for the same direction still count as 1.
float Input::KeyAxisRaw(bool vertical) const {
  const bool pos = vertical ? (GetKey(KeyCode::W) || GetKey(KeyCode::UpArrow))
                            : (GetKey(KeyCode::D) || GetKey(KeyCode::RightArrow));
  const bool neg = vertical ? (GetKey(KeyCode::S) || GetKey(KeyCode::DownArrow))
                            : (GetKey(KeyCode::A) || GetKey(KeyCode::LeftArrow));
  return static_cast<float>(pos) - static_cast<float>(neg);
}

float Input::StickAxis(bool vertical) const {
  if (!pad_.connected) return 0.0f;
  return DeadZoned(vertical ? pad_.leftStick.y : pad_.leftStick.x);
}

// The pointer goes into driven_axes_, so read it before the next sample can grow the vector.
const float* Input::DrivenAxis(std::string_view name) const {
  for (const AxisValue& a : driven_axes_)
    if (a.name == name) return &a.value;
  return nullptr;
}

float Input::GetAxisRaw(std::string_view name) const {
  const float* driven = DrivenAxis(name);
  const float d = driven != nullptr ? *driven : 0.0f;
  // Ties favour the earlier source: keys 1, stick -0.4 and driven -1 give 1.
  if (name == "Horizontal") return Strongest(Strongest(KeyAxisRaw(false), StickAxis(false)), d);
  if (name == "Vertical") return Strongest(Strongest(KeyAxisRaw(true), StickAxis(true)), d);
  if (name == "Mouse X") return Strongest(mouse_delta_.x * kMouseSensitivity, d);
  if (name == "Mouse Y") return Strongest(mouse_delta_.y * kMouseSensitivity, d);
  if (driven != nullptr) return d;
  // Each unknown name is logged once, however often it is queried.
  if (std::find(reported_unknown_axes_.begin(), reported_unknown_axes_.end(), name) == reported_unknown_axes_.end()) {
    reported_unknown_axes_.emplace_back(name);
    Log::Error("Input axis " + std::string(name) + " is not set up");
  }
  return 0.0f;
}

// Only the keyboard part is smoothed; stick and driven values pass through as in GetAxisRaw.
float Input::GetAxis(std::string_view name) const {
  if (name == "Horizontal" || name == "Vertical") {
    const bool vertical = name == "Vertical";
    const float* driven = DrivenAxis(name);
    return Strongest(Strongest(smoothed_[vertical ? 1 : 0], StickAxis(vertical)), driven != nullptr ? *driven : 0.0f);
  }
  return GetAxisRaw(name);
}

Touch Input::GetTouch(int index) const {
  if (index < 0 || index >= touchCount()) {
    Log::Error("Input.GetTouch: index " + std::to_string(index) + " is out of bounds");
    return {};
  }
  return touches_[static_cast<std::size_t>(index)];
}

// The mode is kept even without a backend, and SetBackend passes it on later.
void Input::SetCursorLockState(CursorLockMode mode) {
  lock_state_ = mode;
  if (backend_) backend_->CursorChanged(lock_state_, cursor_visible_);
}

void Input::SetCursorVisible(bool visible) {
  cursor_visible_ = visible;
  if (backend_) backend_->CursorChanged(lock_state_, cursor_visible_);
}

}  // namespace platform
