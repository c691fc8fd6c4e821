#pragma once

#include <memory>

#include "climbing/player_controls.hpp"
#include "platform/core/world.hpp"

namespace Climbing {

// Turns the character's input actions into four levels that the other components read in
// their own runs: held controls stay true for every frame they are held.
class InputCharacterController : public platform::Behaviour {
 public:
  platform::Vec2 movement{0.0f};  // x right, y forward
  bool run = false;
  bool jump = false;
  bool drop = false;

  // Run on while moving faster than 0.2, if it was off; off in every other case.
  void ToggleRun();
  void Exit();

  const platform::MethodTable* Methods() const override;
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  std::unique_ptr<PlayerControls> controls;
};

}  // namespace Climbing
