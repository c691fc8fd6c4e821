/*
 * Turns requests from the movement and climbing code into animator parameters, cross-fades and
 * target matching. OnFirstFrame looks up the controller and the animator, and the operations that
 * use them rely on that having happened. OnFrame then publishes the stored velocity and caches the
 * animator state, which SetMatchTarget later reads to decide whether its window is still open.
 * Parameters keep their values between calls, so each operation writes the flags it depends on.
 */
#include "climbing/animation_character_controller.hpp"

#include <algorithm>
#include <cmath>

#include "climbing/movement_character_controller.hpp"
#include "climbing/switch_cameras.hpp"
#include "climbing/third_person_controller.hpp"

namespace Climbing {

using platform::Vec3;

// The animator is not listed as required, which is why OnFrame tests it for null. The array is
// static because a span does not own what it points at.
std::span<const platform::ComponentRequirement> AnimationCharacterController::RequiredComponents() {
  static constexpr platform::ComponentRequirement kRequired[] = {platform::Require<ThirdPersonController>()};
  return kRequired;
}

const platform::MethodTable* AnimationCharacterController::Methods() const {
  static const platform::MethodTable table{
      {"EnableController", platform::Bind(&AnimationCharacterController::EnableController)},
      {"EnableIKSolver", platform::Bind(&AnimationCharacterController::EnableIKSolver)},
  };
  return &table;
}

// The controller comes first because the camera is reached through it; with no controller or no
// main camera, switchCameras is left unset.
void AnimationCharacterController::OnFirstFrame() {
  controller = GetComponent<ThirdPersonController>();
  animator = GetComponent<platform::Animator>();
  if (controller != nullptr && controller->mainCamera)
    switchCameras = controller->mainCamera->GetComponent<SwitchCameras>();
}

void AnimationCharacterController::OnFrame() {
  if (animator == nullptr) return;
  // The setter drops the vertical part, so this is ground speed: (3, 5, 4) is stored as (3, 0, 4)
  // and written as 5.
  animator->SetFloat("Velocity", glm::length(animVelocity));
  animState = animator->GetCurrentAnimatorStateInfo(0);
  animator->applyRootMotion = animState.IsTag("Root") || animState.IsTag("Drop");
}

// Fall and Land each write all three flags, so exactly one is left true: onAir here, Land there.
void AnimationCharacterController::Fall() {
  animator->SetBool("Jump", false);
  animator->SetBool("onAir", true);
  animator->SetBool("Land", false);
  controller->characterMovement->DisableFeetIK();
}

void AnimationCharacterController::Land() {
  animator->SetBool("Jump", false);
  animator->SetBool("onAir", false);
  animator->SetBool("Land", true);
  controller->characterMovement->EnableFeetIK();
}

// With None no fade starts, yet the parameters are still written. The enum's numbers go to the
// animator as they are, 1 for braced and 2 for free, so renumbering them changes what it receives.
void AnimationCharacterController::HangLedge(ClimbState state) {
  if (state == ClimbState::FHanging)
    animator->CrossFade("Idle To Freehang", 0.2f);
  else if (state == ClimbState::BHanging)
    animator->CrossFade("Idle To Braced Hang", 0.2f);
  animator->SetBool("Land", false);
  animator->SetInteger("Climb State", static_cast<int>(state));
  animator->SetBool("Hanging", true);
}

// x is tested before y, so (1, 1) hops right, not up. A direction such as (0.7, 0.7) matches no
// hop and the caller's window stays as it was, but the two parameters are written in every case.
void AnimationCharacterController::LedgeToLedge(ClimbState state, Vec3 direction, float& start, float& end) {
  if (state == ClimbState::BHanging) {
    const float x = direction.x;
    const float y = direction.y;
    const bool anyY = y == -1.0f || y == 0.0f || y == 1.0f;
    auto hop = [&](const char* name, float s, float e) {
      animator->CrossFade(name, 0.2f);
      start = s;
      end = e;
    };
    if (x == -1.0f && anyY)
      hop("Braced Hang Hop Left", 0.2f, 0.49f);
    else if (x == 1.0f && anyY)
      hop("Braced Hang Hop Right", 0.2f, 0.49f);
    else if (x == 0.0f && y == 1.0f)
      hop("Braced Hang Hop Up", 0.3f, 0.48f);
    else if (x == 0.0f && y == -1.0f)
      hop("Braced Hang Hop Down", 0.3f, 0.7f);
  }
  animator->SetInteger("Climb State", static_cast<int>(state));
  animator->SetBool("Hanging", true);
}

void AnimationCharacterController::BracedClimb() { animator->CrossFade("Braced Hang To Crouch", 0.2f); }

void AnimationCharacterController::FreeClimb() { animator->CrossFade("Freehang Climb", 0.2f); }

// The stored velocity has length 1, so OnFrame keeps writing "Velocity" as 1 until SetAnimVelocity
// replaces it.
void AnimationCharacterController::Drop(const char* state_name, ClimbState state) {
  animator->CrossFade(state_name, 0.1f);
  animator->SetInteger("Climb State", static_cast<int>(state));
  animator->SetBool("Hanging", true);
  animVelocity = Vec3(0.0f, 0.0f, 1.0f);
}

void AnimationCharacterController::DropToFree(ClimbState state) { Drop("Drop To Freehang", state); }

void AnimationCharacterController::DropToBraced(ClimbState state) { Drop("Drop To Bracedhang", state); }

void AnimationCharacterController::DropLedge(ClimbState state) {
  animator->SetBool("Hanging", false);
  animator->SetInteger("Climb State", static_cast<int>(state));
}

// Closes part of the gap per call, so it must be called repeatedly to arrive. At 0.02 s a frame
// the share is 0.3: from 0 toward 1 it gives 0.3, then 0.51. The cap at 1 stops a frame longer
// than 1/15 s from overshooting.
void AnimationCharacterController::HangMovement(float value, ClimbState state) {
  const float current = animator->GetFloat("Horizontal");
  animator->SetFloat("Horizontal", current + (value - current) * std::min(1.0f, 15.0f * time().deltaTime()));
  animator->SetInteger("Climb State", static_cast<int>(state));
}

void AnimationCharacterController::JumpPrediction(bool crouch) {
  animator->CrossFade("Predicted Jump", 0.1f);
  animator->SetBool("Crouch", crouch);
}

void AnimationCharacterController::SetMatchTarget(platform::AvatarTarget target, Vec3 targetPosition,
                                                  platform::Quat targetRotation, Vec3 offset, float start,
                                                  float end) {
  if (animator->isMatchingTarget()) return;
  // Keeps only the fraction of the current pass, so 2.3 becomes 0.3 and compares with `end`. The
  // state is the copy OnFrame took, not a fresh read.
  const float t = std::clamp(animState.normalizedTime - std::floor(animState.normalizedTime), 0.0f, 1.0f);
  if (t > end) return;
  animator->SetTarget(target, end);
  animator->MatchTarget(targetPosition + offset, targetRotation, target, matchTargetWeightMask, start, end);
}

void AnimationCharacterController::EnableIKSolver() { controller->characterMovement->EnableFeetIK(); }

void AnimationCharacterController::EnableController() { controller->EnableController(); }

}  // namespace Climbing
