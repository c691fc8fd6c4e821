#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/input/key_code.hpp"
#include "platform/math/math.hpp"

namespace platform {

enum class CursorLockMode { None, Locked };

// A gamepad's whole state at one moment. Sticks are -1..1 per axis (y up), triggers 0..1.
struct GamepadState {
  bool connected = false;
  Vec2 leftStick{0.0f};
  Vec2 rightStick{0.0f};
  float leftTrigger = 0.0f;
  float rightTrigger = 0.0f;
  std::uint32_t buttons = 0;  // bit i = GamepadButton i held

  bool Pressed(GamepadButton b) const { return (buttons >> static_cast<unsigned>(b)) & 1u; }
  void SetPressed(GamepadButton b, bool down) {
    const std::uint32_t bit = 1u << static_cast<unsigned>(b);
    buttons = down ? (buttons | bit) : (buttons & ~bit);
  }
};

enum class FingerAction { Down, Move, Up, Cancel };

// One finger event, in screen pixels (origin bottom-left, y up).
struct FingerEvent {
  int fingerId = 0;
  FingerAction action = FingerAction::Down;
  Vec2 position{0.0f};
};

struct KeyEvent {
  KeyCode key = KeyCode::None;
  bool down = false;
};

struct MouseButtonEvent {
  int button = 0;  // 0 primary, 1 secondary, 2 middle
  bool down = false;
};

// Everything a device reported since the previous poll. Event lists keep the order in which
// things happened; Input turns them into per-frame state (at most one change per finger,
// key or button each frame, the rest carried to later frames).
struct InputFrame {
  std::vector<FingerEvent> fingers;
  std::vector<KeyEvent> keys;
  std::vector<MouseButtonEvent> mouseButtons;
  std::optional<Vec2> mousePosition;  // set when the pointer moved
  Vec2 mouseMotion{0.0f};             // relative motion; also reported while the cursor is locked
  std::optional<GamepadState> gamepad;  // set when the pad's state changed
  // Named axes driven directly (a virtual stick); a value holds until it is set again.
  std::vector<std::pair<std::string, float>> axes;

  void Clear() {
    fingers.clear();
    keys.clear();
    mouseButtons.clear();
    mousePosition.reset();
    mouseMotion = Vec2(0.0f);
    gamepad.reset();
    axes.clear();
  }
};

// A source of raw device input. Input polls it once per frame, at the input-sampling point.
// A desktop backend may report the mouse as finger 0 as well, so that touch code runs there.
class InputBackend {
 public:
  virtual ~InputBackend() = default;
  // Fills `out` (already cleared) with what happened since the last poll. `frame` is the
  // world's frame count for the frame being sampled.
  virtual void Poll(std::int64_t frame, InputFrame& out) = 0;
  // With no mouse, Input derives the mouse from touch 0 (see Input::simulateMouseWithTouches).
  virtual bool mousePresent() const { return false; }
  // The game changed the cursor; a windowed backend applies it.
  virtual void CursorChanged(CursorLockMode /*mode*/, bool /*visible*/) {}
};

}  // namespace platform
