#include "climbing/vaulting_controller.hpp"

#include <string>

#include "climbing/climb_controller.hpp"
#include "climbing/jump_prediction_controller.hpp"
#include "climbing/ledge_vaults.hpp"
#include "climbing/obstacle_vaults.hpp"
#include "climbing/third_person_controller.hpp"
#include "platform/core/log.hpp"
#include "platform/core/resources.hpp"

namespace Climbing {
namespace {

// The settings at `path`, or null after an error naming the path and the class it needs.
template <class Settings>
std::shared_ptr<Settings> LoadSettings(const char* path, const char* className) {
  if (!platform::Resources::Contains(path)) {
    platform::Log::Error(std::string("Vaulting settings \"") + path + "\" are missing");
    return nullptr;
  }
  std::shared_ptr<Settings> settings = platform::Resources::Load<Settings>(path);
  if (settings == nullptr)
    platform::Log::Error(std::string("Vaulting settings \"") + path + "\" are not " + className);
  return settings;
}

}  // namespace

void VaultingController::Add(std::unique_ptr<VaultAction> action) {
  if (action != nullptr) actions.push_back(std::move(action));
}

// The hub keeps a pointer to this component from its creation; the lookup the actions need is
// done again at the first frame, where the list is built.
void VaultingController::OnCreated() { controller = GetComponent<ThirdPersonController>(); }

void VaultingController::OnFirstFrame() {
  controller = GetComponent<ThirdPersonController>();
  animator = GetComponent<platform::Animator>();
  if (controller != nullptr) BuildActions();
}

// Whether the character carries the component a move hands over to; false after an error naming
// the flag that needs it.
template <class Component>
bool VaultingController::HasComponent(const char* flag, const char* className) const {
  if (GetComponent<Component>() != nullptr) return true;
  platform::Log::Error(std::string("Vaulting action ") + flag + " needs a " + className + " on the character");
  return false;
}

// In priority order; a settings asset that is missing or of another class, or a component that
// a move hands over to and the character lacks, stops the list there.
void VaultingController::BuildActions() {
  ThirdPersonController& hub = *controller;
  if (HasFlag(vaultActions, VaultActions::Vault_Obstacle)) {
    auto s = LoadSettings<ActionVaultObstacle>(kVaultObstaclePath, "ActionVaultObstacle");
    if (s == nullptr) return;
    Add(std::make_unique<VaultObstacle>(hub, *s));
  }
  if (HasFlag(vaultActions, VaultActions::Vault_Over)) {
    auto s = LoadSettings<Action>(kVaultOverPath, "Climbing.Action");
    if (s == nullptr) return;
    Add(std::make_unique<VaultOver>(hub, *s));
  }
  if (HasFlag(vaultActions, VaultActions::Slide)) {
    auto s = LoadSettings<Action>(kVaultSlidePath, "Climbing.Action");
    if (s == nullptr) return;
    Add(std::make_unique<VaultSlide>(hub, *s));
  }
  if (HasFlag(vaultActions, VaultActions::Reach)) {
    auto s = LoadSettings<ActionVaultReach>(kVaultReachPath, "ActionVaultReach");
    if (s == nullptr) return;
    Add(std::make_unique<VaultReach>(hub, *s));
  }
  if (HasFlag(vaultActions, VaultActions::Climb_Ledge)) {
    if (!HasComponent<ClimbController>("Climb_Ledge", "ClimbController")) return;
    Add(std::make_unique<VaultClimbLedge>(hub));
  }
  if (HasFlag(vaultActions, VaultActions::Jump_Prediction)) {
    if (!HasComponent<JumpPredictionController>("Jump_Prediction", "JumpPredictionController")) return;
    Add(std::make_unique<VaultJumpPrediction>(hub));
  }
  if (HasFlag(vaultActions, VaultActions::Vault_Down)) Add(std::make_unique<VaultDown>(hub));
}

void VaultingController::OnFrame() {
  if (controller == nullptr) return;
  if (!controller->isVaulting) curAction = nullptr;
  for (const std::unique_ptr<VaultAction>& action : actions) {
    if (action->CheckAction()) {
      curAction = action.get();
      controller->isVaulting = true;
      break;
    }
  }
  if (curAction != nullptr && controller->isVaulting && !curAction->Update()) controller->isVaulting = false;
}

void VaultingController::OnPhysicsStep() {
  if (controller == nullptr) return;
  if (curAction != nullptr && controller->isVaulting && !curAction->FixedUpdate()) controller->isVaulting = false;
}

void VaultingController::OnAnimatorIK(int layer) {
  if (curAction != nullptr) curAction->OnAnimatorIK(layer);
}

void VaultingController::OnDrawGizmos() {
  if (curAction != nullptr && debug) curAction->DrawGizmos();
}

}  // namespace Climbing
