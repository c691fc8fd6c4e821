#pragma once

#include <memory>
#include <vector>

#include "climbing/vault_action.hpp"
#include "platform/animation/animator.hpp"
#include "platform/core/behaviour.hpp"
#include "platform/core/scene_object.hpp"

namespace Climbing {

class ThirdPersonController;

// Runs the character's vault actions. At the first frame it creates the actions that
// vaultActions selects, in priority order, each obstacle move from its settings asset; each
// frame it asks them in that order whether one starts and runs the one that did, setting and
// clearing the hub's isVaulting. The physics step, the IK pass and the gizmos go to the current
// action. Later changes of vaultActions have no effect. The climb-ledge and jump-prediction moves
// need the ClimbController and the JumpPredictionController on the same object.
class VaultingController : public platform::Behaviour {
 public:
  // The settings paths of the obstacle moves.
  static constexpr const char* kVaultObstaclePath = "ActionsConfig/VaultObstacle";
  static constexpr const char* kVaultOverPath = "ActionsConfig/VaultOver";
  static constexpr const char* kVaultSlidePath = "ActionsConfig/VaultSlide";
  static constexpr const char* kVaultReachPath = "ActionsConfig/VaultReach";

  bool debug = false;
  VaultActions vaultActions = VaultActions::Nothing;
  ThirdPersonController* controller = nullptr;  // found at the first frame
  platform::Animator* animator = nullptr;       // found at the first frame; not read

  // Appends to the list; a null action is ignored.
  void Add(std::unique_ptr<VaultAction> action);

  const std::vector<std::unique_ptr<VaultAction>>& Actions() const { return actions; }
  VaultAction* CurAction() const { return curAction; }

  void OnCreated() override;
  void OnFirstFrame() override;
  void OnFrame() override;
  void OnPhysicsStep() override;
  void OnAnimatorIK(int layer) override;
  void OnDrawGizmos() override;

 private:
  void BuildActions();
  template <class Component>
  bool HasComponent(const char* flag, const char* className) const;

  std::vector<std::unique_ptr<VaultAction>> actions;
  VaultAction* curAction = nullptr;
};

}  // namespace Climbing
