#pragma once

#include "platform/core/behaviour.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/scheduling/routine.hpp"

// Hides its own object `timeToOff` real seconds after each showing; hiding it earlier ends the wait.
class AutoHideAd : public platform::Behaviour {
 public:
  float timeToOff = 2.0f;

  void OnEnabled() override;

 private:
  platform::Routine HideLater();
};
