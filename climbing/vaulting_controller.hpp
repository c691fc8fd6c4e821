#pragma once

#include <span>

#include "platform/core/behaviour.hpp"
#include "platform/core/scene_object.hpp"

namespace Climbing {

class ThirdPersonController;

// Runs the character's vaulting actions and owns the hub's isVaulting flag while one runs. So
// far it carries no actions: the hub keeps its reference for the other components.
class VaultingController : public platform::Behaviour {
 public:
  ThirdPersonController* controller = nullptr;  // the hub, found at creation

  void OnCreated() override;
};

}  // namespace Climbing
