#pragma once

#include <cstddef>

namespace platform {

// Keyboard keys. Dense, so key state fits a bitset; kCount is not a key.
enum class KeyCode {
  None,
  Backspace, Tab, Return, Escape, Space, Delete,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  UpArrow, DownArrow, RightArrow, LeftArrow,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  kCount
};
inline constexpr std::size_t kKeyCount = static_cast<std::size_t>(KeyCode::kCount);

// Gamepad buttons by position (south = the bottom face button). kCount is not a button.
enum class GamepadButton {
  South, East, West, North,
  LeftShoulder, RightShoulder, Start, Select, LeftStickPress, RightStickPress,
  DpadUp, DpadDown, DpadLeft, DpadRight,
  kCount
};
inline constexpr std::size_t kGamepadButtonCount = static_cast<std::size_t>(GamepadButton::kCount);

}  // namespace platform
