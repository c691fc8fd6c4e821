/*
 * Turns input callbacks into motion of a FreeLookCamera's axes. Read only stores the latest
 * values; OnFrame applies them, so the orbit moves once per frame however many callbacks arrive.
 * Cursor locking runs separately, following the enabled state and the app's focus.
 */
#include "platform/camera_rig/input_axis_provider.hpp"

#include <cmath>

#include "platform/core/log.hpp"
#include "platform/input/input.hpp"

namespace platform {

void InputAxisProvider::OnFirstFrame() {
  freeLook_ = GetComponent<FreeLookCamera>();
  if (!freeLook_) Log::Error(ToString() + ": no FreeLookCamera beside it");
  InputAction* found = actions ? actions->FindAction(action) : nullptr;
  if (found == nullptr) {
    Log::Error(ToString() + ": no input action \"" + action + "\"");
    return;
  }
  found->performed.Add(*this, [this](const InputAction::CallbackContext& c) { Read(c); });
  found->canceled.Add(*this, [this](const InputAction::CallbackContext& c) { Read(c); });
  found->actionMap().Enable();
}

void InputAxisProvider::Read(const InputAction::CallbackContext& context) {
  if (context.canceled()) {
    // A cancel clears both readings, whichever device it came from.
    delta_ = held_ = Vec2(0.0f);
    return;
  }
  const Vec2 v = context.ReadValue<Vec2>();
  if (context.device() == InputDevice::Mouse) {
    delta_ = v;
  } else {
    held_ = v;
  }
}

void InputAxisProvider::OnFrame() {
  if (!freeLook_) return;
  const float dt = world().time().deltaTime();
  // Only the held part is scaled by time: with the default gains a 10-pixel delta turns 1.5
  // degrees, and full deflection at 60 frames per second turns 36 / 60 = 0.6 degrees per frame.
  const Vec2 turn = delta_ * deltaGain + held_ * rateGain * dt;
  // Kept within a turn, so a long spin loses no precision.
  freeLook_->horizontalAxis.Value = std::remainder(freeLook_->horizontalAxis.Value + turn.x, 360.0f);
  freeLook_->verticalAxis.Value = math::Clamp01(freeLook_->verticalAxis.Value + turn.y);
}

void InputAxisProvider::OnEnabled() {
  if (lockCursor && world().hasFocus()) SetCursorLocked(true);
}

void InputAxisProvider::OnDisabled() { SetCursorLocked(false); }

void InputAxisProvider::OnFocusChanged(bool has_focus) {
  if (lockCursor) SetCursorLocked(has_focus);
}

void InputAxisProvider::SetCursorLocked(bool locked) {
  // Also keeps OnDisabled from releasing a cursor this provider never locked.
  if (locked == cursorLocked_) return;
  cursorLocked_ = locked;
  Input& input = Input::Of(world());
  input.SetCursorLockState(locked ? CursorLockMode::Locked : CursorLockMode::None);
  input.SetCursorVisible(!locked);
}

}  // namespace platform
