#pragma once

#include "platform/core/behaviour.hpp"
#include "platform/core/layers.hpp"

namespace platform {
class Rigidbody;
}

// Keeps the ball on the track: well above the ground and moving away from it, the ball's
// velocity is turned back along the ground at unchanged speed. Level switches turn it on and off.
class BallGroundBalancing : public platform::Behaviour {
 public:
  static constexpr float kRayLength = 25.0f;
  static constexpr float kMinHeight = 0.6f;     // nearer the ground the ball is left alone
  static constexpr float kMinAwaySpeed = 1.2f;  // slower away from the ground too

  platform::LayerMask GroundMask;
  platform::Ref<platform::Rigidbody> rigidbody;  // replaced at the first frame by the own body

  // One correction step.
  void BalanceBallToGround();

  void OnFirstFrame() override;
  void OnFrame() override;
};
