#pragma once

#include "platform/core/behaviour.hpp"
#include "platform/scheduling/routine.hpp"

// Hides its own object a while after each showing; the wait is in real time so it also runs
// while the game is paused.
class Autohide : public platform::Behaviour {
 public:
  float t = 5.0f;  // real seconds shown

  void OnEnabled() override;

 private:
  platform::Routine HideLater();
};
