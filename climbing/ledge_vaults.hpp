#pragma once

#include "climbing/vault_action.hpp"

namespace Climbing {

class ClimbController;
class JumpPredictionController;

// Hands the move to the ledge climb: it starts when ClimbCheck grabs or drops to a ledge and
// runs while ClimbUpdate keeps the climb going; the IK pass and the gizmos go to the climb too.
class VaultClimbLedge final : public VaultAction {
 public:
  // Keeps the ClimbController on the hub's object, which must have one.
  explicit VaultClimbLedge(ThirdPersonController& controller);
  bool CheckAction() override;
  bool Update() override;
  void DrawGizmos() override;
  void OnAnimatorIK(int layerIndex) override;

 private:
  ClimbController* climbController;
};

// Hands the move to the jump prediction: it starts when CheckJump starts a flight and runs for
// the flight and for any wait on a pole top between flights.
class VaultJumpPrediction final : public VaultAction {
 public:
  // Keeps the JumpPredictionController on the hub's object, which must have one.
  explicit VaultJumpPrediction(ThirdPersonController& controller);
  bool CheckAction() override;
  bool FixedUpdate() override;

 private:
  JumpPredictionController* jumpController;
};

// Jumps down from an edge the character pushes straight into ("Jump Down Slow"): by itself after
// pushing for more than 0.15 s where ground lies within 1.5 below the spot one unit ahead and no
// wall stands within one unit; at once, over any drop, while drop is held. The body stays under
// physics: the action pushes it forward each physics step until the landing.
class VaultDown final : public VaultAction {
 public:
  static constexpr float kPushTime = 0.15f;  // pushing longer than this jumps down by itself
  static constexpr float kDropProbeAhead = 1.0f;
  static constexpr float kDropProbeLength = 1.5f;  // the deepest drop taken without the drop control
  static constexpr float kWallProbeLength = 1.0f;

  explicit VaultDown(ThirdPersonController& controller);
  bool CheckAction() override;
  bool FixedUpdate() override;
  void DrawGizmos() override;

  float TimeDrop() const { return timeDrop; }

 private:
  float timeDrop = 0.0f;
};

}  // namespace Climbing
