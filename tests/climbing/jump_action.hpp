#pragma once

#include <cmath>

#include "climbing/jump_prediction_controller.hpp"
#include "climbing/movement_character_controller.hpp"
#include "climbing/third_person_controller.hpp"
#include "platform/physics/rigidbody.hpp"

namespace Climbing {

// Stands in for the jump-prediction action on the test rig: CheckJump each frame while it does
// not run; each physics step while it runs, isMidPoint without a flight (false ends it), else
// hasEndedJump then FollowParabola(0.7).
class JumpAction : public platform::Behaviour {
 public:
  JumpPredictionController* jump = nullptr;
  bool running = false;
  int enables = 0;  // physics steps in which the body went from kinematic to dynamic
  int handBacks = 0;  // physics steps that ran the hub's EnableController (its 0.3 pull down)
  void OnFrame() override {
    if (running) return;
    jump->CheckJump();
    running = jump->moving();
  }
  void OnPhysicsStep() override {
    if (!running) return;
    const platform::Rigidbody& rb = *jump->controller->characterMovement->rb;
    const bool wasKinematic = rb.isKinematic();
    const float fall = rb.velocity().y;
    if (!jump->moving()) {
      running = jump->isMidPoint();
    } else {
      jump->hasEndedJump();
      jump->FollowParabola(0.7f);
    }
    if (wasKinematic && !rb.isKinematic()) ++enables;
    if (std::abs(rb.velocity().y - fall + 0.3f) < 1e-4f) ++handBacks;
  }
};

}  // namespace Climbing
