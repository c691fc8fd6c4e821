#pragma once

#include <memory>
#include <string>

#include "platform/animation/clip.hpp"
#include "platform/core/layers.hpp"
#include "platform/core/resources.hpp"
#include "platform/math/math.hpp"
#include "platform/physics/physics.hpp"

namespace Climbing {

class AnimationCharacterController;
class ThirdPersonController;

// The moves a character has, one bit a move; the order of the bits is their priority.
enum class VaultActions : unsigned {
  Nothing = 0,
  Vault_Obstacle = 1,
  Vault_Over = 2,
  Slide = 4,
  Reach = 8,
  Climb_Ledge = 16,
  Jump_Prediction = 32,
  Vault_Down = 64,
};
constexpr VaultActions operator|(VaultActions a, VaultActions b) {
  return static_cast<VaultActions>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool HasFlag(VaultActions set, VaultActions flag) {
  return (static_cast<unsigned>(set) & static_cast<unsigned>(flag)) != 0;
}

// Tuning of an obstacle move, packed in the resource store and loaded by path.
class Action : public platform::Asset {
 public:
  std::shared_ptr<const platform::AnimationClip> clip;
  platform::Vec3 kneeRaycastOrigin{0.0f};
  float kneeRaycastLength = 1.0f;
  float landOffset = 0.7f;
  float startDelay = 0.0f;  // its magnitude is what counts
  platform::LayerMask layer = platform::LayerMask::Nothing();  // no action reads it
  std::string tag;
};

class ActionVaultObstacle : public Action {
 public:
  std::string HandAnimVariableName;  // the animator float weighting the left-hand goal
  float handToIKPositionSpeed = 0.0f;  // not read
};

class ActionVaultReach : public Action {
 public:
  float midHeight = 0.0f;  // not read
  float maxHeight = 0.0f;  // highest top above the feet that the reach accepts
  std::string HandAnimVariableName;
};

// One special move of the character. The controller asks CheckAction each frame; the one that
// accepts runs (Update, FixedUpdate, the IK pass) until Update or FixedUpdate returns false.
class VaultAction {
 public:
  explicit VaultAction(ThirdPersonController& controller);
  VaultAction(ThirdPersonController& controller, const Action& settings);
  virtual ~VaultAction() = default;
  VaultAction(const VaultAction&) = delete;
  VaultAction& operator=(const VaultAction&) = delete;

  virtual bool CheckAction() = 0;
  virtual bool Update() { return true; }
  virtual bool FixedUpdate() { return true; }
  virtual void DrawGizmos() {}
  virtual void OnAnimatorIK(int /*layerIndex*/) {}

  // Read access for tests and the debug view.
  float VaultTime() const { return vaultTime; }
  float AnimLength() const { return animLength; }
  float StartDelay() const { return startDelay; }
  platform::Vec3 TargetPos() const { return targetPos; }
  platform::Quat TargetRot() const { return targetRot; }
  const std::string& Tag() const { return tag; }

 protected:
  // The obstacle moves' shared steps. The obstacle probe ahead, the face test, the facing test
  // (only with `facing`), the tag test and the landing probe beyond the far side, refusing at
  // the first that fails; `hit` is the obstacle's, `landing` the landing point.
  bool ProbeObstacle(bool facing, platform::RaycastHit& hit, platform::Vec3& landing) const;
  // The start and end poses toward `landing`, heading (pitch included) from start to landing.
  void SetTargets(platform::Vec3 landing);
  // Rotation at 4 x vaultTime and position at vaultTime between the start and end poses.
  void Carry();
  // The playback speed of the animator's cached base-layer state.
  float StateSpeed() const;
  float DeltaTime() const;
  float ClipLength() const { return clip != nullptr ? clip->length : 0.0f; }

  std::shared_ptr<const platform::AnimationClip> clip;
  ThirdPersonController* controller = nullptr;
  AnimationCharacterController* animator = nullptr;
  platform::Vec3 targetPos{0.0f};
  platform::Quat targetRot{1.0f, 0.0f, 0.0f, 0.0f};
  platform::Vec3 startPos{0.0f};
  platform::Quat startRot{1.0f, 0.0f, 0.0f, 0.0f};
  float vaultTime = 0.0f;
  float animLength = 0.0f;
  platform::Vec3 kneeRaycastOrigin{0.0f};
  float kneeRaycastLength = 0.0f;
  float landOffset = 0.0f;
  float startDelay = 0.0f;
  std::string tag;
};

}  // namespace Climbing
