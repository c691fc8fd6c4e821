/*
 * Keeps plain fields in step with the input actions through callbacks. OnCreated builds the
 * controls and attaches the handlers; enabling or disabling the component then switches the
 * controls with it. Creation has to come first, because both of those calls dereference controls.
 */
#include "climbing/input_character_controller.hpp"

#include "platform/device/device.hpp"

namespace Climbing {

using Context = PlayerControls::CallbackContext;

const platform::MethodTable* InputCharacterController::Methods() const {
  static const platform::MethodTable table{
      {"ToggleRun", platform::Bind(&InputCharacterController::ToggleRun)},
      {"Exit", platform::Bind(&InputCharacterController::Exit)},
  };
  return &table;
}

void InputCharacterController::OnCreated() {
  controls = std::make_unique<PlayerControls>(world());
  PlayerControls::PlayerActions player = controls->Player();
  auto bind_vector = [this](platform::InputAction& action, platform::Vec2& field) {
    // Captures a reference to a member, so the handler must not outlive this component. The same
    // handler serves canceled, without which a released stick would leave its last value behind.
    auto set = [&field](const Context& c) { field = c.ReadValue<platform::Vec2>(); };
    action.performed.Add(*this, set);
    action.canceled.Add(*this, set);
  };
  auto bind_button = [this](platform::InputAction& action, bool& field) {
    auto set = [&field](const Context& c) { field = c.ReadValueAsButton(); };
    action.performed.Add(*this, set);
    action.canceled.Add(*this, set);
  };
  bind_vector(player.Movement(), movement);
  bind_button(player.Jump(), jump);
  bind_button(player.Drop(), drop);
  bind_button(player.Run(), run);
  controls->GameManager().Exit().performed.Add(*this, [this](const Context&) { Exit(); });
}

void InputCharacterController::OnEnabled() { controls->Enable(); }

void InputCharacterController::OnDisabled() { controls->Disable(); }

// A stick at (0.1, 0.1) has length 0.14, so the call turns run off whatever it was.
void InputCharacterController::ToggleRun() { run = glm::length(movement) > 0.2f && !run; }

void InputCharacterController::Exit() { platform::Device::Quit(world()); }

}  // namespace Climbing
