#include "climbing/vaulting_controller.hpp"

#include "climbing/third_person_controller.hpp"

namespace Climbing {

void VaultingController::OnCreated() { controller = GetComponent<ThirdPersonController>(); }

}  // namespace Climbing
