#pragma once

#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/world.hpp"
#include "platform/input/input_backend.hpp"
#include "platform/input/key_code.hpp"
#include "platform/math/math.hpp"

namespace platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen this frame. Positions are pixels, origin bottom-left, y up.
struct Touch {
  int fingerId = 0;
  Vec2 position{0.0f};
  Vec2 deltaPosition{0.0f};  // movement since the previous frame
  float deltaTime = 0.0f;    // real seconds since this touch last changed
  TouchPhase phase = TouchPhase::Began;
  int tapCount = 1;
};

// The world's input state, latched once per frame at the input-sampling point (after the
// physics steps, before OnFrame), so every behaviour sees the same values all frame.
//
// Rules:
// - Each touch, key and mouse button changes at most once per frame. A touch that begins and
//   ends within one device frame reads Began this frame and Ended the next; the finger is gone
//   the frame after it reads Ended or Canceled. Touches are listed in the order they began.
// - Without a mouse (see InputBackend::mousePresent) and with simulateMouseWithTouches, the
//   first touch drives the mouse: position, primary button and delta.
// - Axes: "Horizontal" (A/D, left/right arrows, left stick x), "Vertical" (S/W, down/up arrows,
//   left stick y), "Mouse X" / "Mouse Y" (mouse delta x kMouseSensitivity). GetAxisRaw gives the
//   keys as -1/0/1; GetAxis moves the key value toward it at kAxisSensitivity per second, back
//   to 0 at kAxisGravity per second, snapping to 0 on reversal, in real time. A stick is read
//   as is past kStickDeadZone. Of keys, stick and a directly driven value, the one of largest
//   magnitude wins. An unknown axis reads 0 and logs one error.
class Input final : public WorldService {
 public:
  static constexpr float kAxisSensitivity = 3.0f;
  static constexpr float kAxisGravity = 3.0f;
  static constexpr float kMouseSensitivity = 0.1f;
  static constexpr float kStickDeadZone = 0.19f;
  static constexpr int kMouseButtons = 3;

  explicit Input(World& world);
  ~Input() override;
  int order() const override { return service_order::kInput; }
  void SampleInput() override;

  // The world's input service, made on first use.
  static Input& Of(World& world) { return world.Service<Input>(); }
  static Input& Of(const Component& component);

  void SetBackend(std::unique_ptr<InputBackend> backend);
  template <class B>
  B& SetBackend(std::unique_ptr<B> backend) {
    B& ref = *backend;
    SetBackend(std::unique_ptr<InputBackend>(std::move(backend)));
    return ref;
  }
  InputBackend* backend() const { return backend_.get(); }

  // ---- Touch ---------------------------------------------------------------------------------
  int touchCount() const { return static_cast<int>(touches_.size()); }
  // Index in [0, touchCount); out of range gives a default touch and logs an error.
  Touch GetTouch(int index) const;
  const std::vector<Touch>& touches() const { return touches_; }
  bool simulateMouseWithTouches = true;

  // ---- Mouse ---------------------------------------------------------------------------------
  bool mousePresent() const;
  Vec2 mousePosition() const { return mouse_position_; }
  Vec2 mouseDelta() const { return mouse_delta_; }
  bool GetMouseButton(int button) const { return InRange(button) && mouse_.held[Index(button)]; }
  bool GetMouseButtonDown(int button) const { return InRange(button) && mouse_.down[Index(button)]; }
  bool GetMouseButtonUp(int button) const { return InRange(button) && mouse_.up[Index(button)]; }

  // ---- Keys ----------------------------------------------------------------------------------
  bool GetKey(KeyCode key) const { return keys_.held[Index(key)]; }
  bool GetKeyDown(KeyCode key) const { return keys_.down[Index(key)]; }
  bool GetKeyUp(KeyCode key) const { return keys_.up[Index(key)]; }
  bool anyKey() const { return keys_.held.any() || mouse_.held.any(); }
  bool anyKeyDown() const { return keys_.down.any() || mouse_.down.any(); }

  // ---- Axes ----------------------------------------------------------------------------------
  float GetAxis(std::string_view name) const;
  float GetAxisRaw(std::string_view name) const;

  // ---- Gamepad -------------------------------------------------------------------------------
  const GamepadState& gamepad() const { return pad_; }
  bool GetGamepadButton(GamepadButton b) const { return pad_.Pressed(b); }
  bool GetGamepadButtonDown(GamepadButton b) const { return pad_.Pressed(b) && !prev_pad_.Pressed(b); }
  bool GetGamepadButtonUp(GamepadButton b) const { return !pad_.Pressed(b) && prev_pad_.Pressed(b); }

  // ---- Cursor --------------------------------------------------------------------------------
  CursorLockMode cursorLockState() const { return lock_state_; }
  void SetCursorLockState(CursorLockMode mode);
  bool cursorVisible() const { return cursor_visible_; }
  void SetCursorVisible(bool visible);

 private:
  // Per-frame state of a set of on/off controls, fed by ordered events. Each control changes
  // at most once per frame; later events for it wait for the next frame, in order.
  template <std::size_t N>
  struct Latch {
    std::bitset<N> held, down, up;
    std::vector<std::pair<std::size_t, bool>> pending;
    std::vector<std::pair<std::size_t, bool>> later;  // scratch, kept for its storage
    void Advance();
  };
  struct Finger {
    int id = 0;
    Vec2 position{0.0f};
    Vec2 frame_start{0.0f};
    TouchPhase phase = TouchPhase::Began;
    double last_change = 0.0;
  };
  struct AxisValue {
    std::string name;
    float value = 0.0f;
  };

  static std::size_t Index(KeyCode key) { return static_cast<std::size_t>(key); }
  static std::size_t Index(int button) { return static_cast<std::size_t>(button); }
  static bool InRange(int button) { return button >= 0 && button < kMouseButtons; }

  void AdvanceFingers();
  void AdvanceMouse();
  void AdvanceAxes();
  float KeyAxisRaw(bool vertical) const;
  float StickAxis(bool vertical) const;
  const float* DrivenAxis(std::string_view name) const;

  std::unique_ptr<InputBackend> backend_;
  InputFrame frame_;

  std::vector<Finger> fingers_;
  std::vector<FingerEvent> pending_fingers_;
  // Scratch for AdvanceFingers, kept so a frame allocates nothing once they have grown.
  std::vector<FingerEvent> later_fingers_;
  std::vector<int> settled_;
  std::vector<Touch> touches_;

  Latch<kKeyCount> keys_;
  Latch<kMouseButtons> mouse_;
  Vec2 mouse_position_{0.0f};
  Vec2 mouse_delta_{0.0f};

  GamepadState pad_;
  GamepadState prev_pad_;
  float smoothed_[2] = {0.0f, 0.0f};  // Horizontal, Vertical key values
  std::vector<AxisValue> driven_axes_;
  mutable std::vector<std::string> reported_unknown_axes_;

  CursorLockMode lock_state_ = CursorLockMode::None;
  bool cursor_visible_ = true;
};

}  // namespace platform
