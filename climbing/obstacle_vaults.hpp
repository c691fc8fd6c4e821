#pragma once

#include <string>

#include "climbing/vault_action.hpp"
#include "platform/physics/physics.hpp"

namespace Climbing {

// Vaults the obstacle ahead on jump, the left hand on its top ("Vaulting"); carries the body
// from the start to the landing point beyond it.
class VaultObstacle final : public VaultAction {
 public:
  VaultObstacle(ThirdPersonController& controller, const ActionVaultObstacle& settings);
  bool CheckAction() override;
  bool Update() override;
  void DrawGizmos() override;
  void OnAnimatorIK(int layerIndex) override;

  platform::Vec3 LeftHandPosition() const { return leftHandPosition; }
  platform::Quat LeftHandRotation() const { return leftHandRotation; }

 private:
  platform::Vec3 leftHandPosition{0.0f};
  platform::Quat leftHandRotation{1.0f, 0.0f, 0.0f, 0.0f};
  std::string HandAnimVariableName;
};

// Jumps over the obstacle ahead on jump ("Deep Jump"), facing it squarely; always 0.85 s long.
class VaultOver final : public VaultAction {
 public:
  VaultOver(ThirdPersonController& controller, const Action& settings);
  bool CheckAction() override;
  bool Update() override;
  void DrawGizmos() override;
};

// Slides through the obstacle ahead on drop ("Running Slide"), the slide camera on meanwhile.
class VaultSlide final : public VaultAction {
 public:
  VaultSlide(ThirdPersonController& controller, const Action& settings);
  bool CheckAction() override;
  bool Update() override;
  void DrawGizmos() override;

  float Dis() const { return dis; }

 private:
  float dis = 0.0f;
};

// Climbs onto the climb-layer block ahead on jump ("Reach", or "Reach High" above 1), carried by
// the animation's root motion matched to the block's top.
class VaultReach final : public VaultAction {
 public:
  VaultReach(ThirdPersonController& controller, const ActionVaultReach& settings);
  bool CheckAction() override;
  bool Update() override;
  void DrawGizmos() override;
  void OnAnimatorIK(int layerIndex) override;

  float Height() const { return height; }
  float MaxHeight() const { return maxHeight; }
  platform::Vec3 LeftHandPosition() const { return leftHandPosition; }

 private:
  float maxHeight = 0.0f;
  float height = 0.0f;
  platform::Vec3 leftHandPosition{0.0f};
  std::string HandAnimVariableName;
};

}  // namespace Climbing
