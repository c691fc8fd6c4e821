#pragma once

#include "platform/core/behaviour.hpp"

// On the launch button, which lives beside the menu, not in it: a restart hides the menu and
// the player must still be able to launch. It shows at each new level and hides once the ball
// is launched.
class LaunchControl : public platform::Behaviour {
 public:
  void OnFirstFrame() override;
  void Show();
  void Hide();
};
