#include "climbing/ledge_vaults.hpp"

#include "climbing/animation_character_controller.hpp"
#include "climbing/climb_controller.hpp"
#include "climbing/detection_character_controller.hpp"
#include "climbing/input_character_controller.hpp"
#include "climbing/jump_prediction_controller.hpp"
#include "climbing/movement_character_controller.hpp"
#include "climbing/third_person_controller.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/debug_view.hpp"

namespace Climbing {
namespace {

using platform::Vec3;
namespace math = platform::math;

// The tag of the object two levels above the point: a pole's for a pole top.
bool OnPole(const Point& point) {
  const platform::Transform* set = point.transform().parent();
  const platform::Transform* holder = set != nullptr ? set->parent() : nullptr;
  return holder != nullptr && holder->gameObject().CompareTag("Pole");
}

}  // namespace

// ---- VaultClimbLedge --------------------------------------------------------------------------

VaultClimbLedge::VaultClimbLedge(ThirdPersonController& hub)
    : VaultAction(hub), climbController(hub.GetComponent<ClimbController>()) {}

bool VaultClimbLedge::CheckAction() { return !controller->isVaulting && climbController->ClimbCheck(); }

bool VaultClimbLedge::Update() { return climbController->ClimbUpdate(); }

void VaultClimbLedge::DrawGizmos() { climbController->onDrawGizmos(); }

void VaultClimbLedge::OnAnimatorIK(int layerIndex) { climbController->onAnimatorIK(layerIndex); }

// ---- VaultJumpPrediction ----------------------------------------------------------------------

VaultJumpPrediction::VaultJumpPrediction(ThirdPersonController& hub)
    : VaultAction(hub), jumpController(hub.GetComponent<JumpPredictionController>()) {}

// A pole top stays current between jumps, so the next jump starts from its set; any other point
// is forgotten before the search.
bool VaultJumpPrediction::CheckAction() {
  if (controller->isVaulting) return false;
  if (jumpController->curPoint && !OnPole(*jumpController->curPoint)) jumpController->curPoint = nullptr;
  jumpController->CheckJump();
  return jumpController->moving();
}

bool VaultJumpPrediction::FixedUpdate() {
  if (!jumpController->moving()) return jumpController->isMidPoint();
  jumpController->hasEndedJump();
  jumpController->FollowParabola(0.7f);
  return true;
}

// ---- VaultDown --------------------------------------------------------------------------------

VaultDown::VaultDown(ThirdPersonController& hub) : VaultAction(hub) {}

bool VaultDown::CheckAction() {
  const MovementCharacterController& mover = *controller->characterMovement;
  if (!controller->isGrounded || controller->isJumping || controller->dummy || !mover.limitMovement ||
      mover.velLimit != 0.0f || controller->isVaulting) {
    timeDrop = 0.0f;
    return false;
  }
  const InputCharacterController& input = *controller->characterInput;
  const bool pushing = glm::dot(input.movement, input.movement) >= 1e-10f;
  // Only a push counts toward the jump down: time spent standing at the edge would otherwise
  // make the next push, even one turning away, jump off.
  if (!pushing) {
    timeDrop = 0.0f;
    return false;
  }
  timeDrop += DeltaTime();
  DetectionCharacterController& probes = *controller->characterDetection;
  const platform::Transform& body = controller->transform();
  const Vec3 forward = body.forward();
  const auto wallAhead = [&] {
    platform::RaycastHit hit;
    return probes.ThrowRayOnDirection(body.position() + math::kUp * 0.1f, forward, kWallProbeLength, hit);
  };
  if (timeDrop > kPushTime) {
    platform::RaycastHit hit;
    if (!probes.ThrowRayOnDirection(body.position() + forward * kDropProbeAhead, -math::kUp, kDropProbeLength, hit))
      timeDrop = 0.0f;  // too deep to take without the drop control
    else if (wallAhead())
      timeDrop = 0.0f;
  }
  if (!input.drop && timeDrop <= kPushTime) return false;
  // Nor with the drop control into a wall: in a crack narrower than the body it wedges on the
  // rim, neither grounded nor falling, and the move would never end.
  if (input.drop && wallAhead()) return false;
  animator->animator->CrossFade("Jump Down Slow", 0.1f);
  controller->isJumping = true;
  return true;
}

// The mover and gravity keep the body; the landing clears isJumping and so ends the move.
bool VaultDown::FixedUpdate() {
  if (!controller->isVaulting || !controller->isJumping || controller->dummy) return false;
  platform::Rigidbody& rb = *controller->characterMovement->rb;
  rb.SetPosition(rb.position() + controller->transform().forward() * controller->characterMovement->walkSpeed *
                                     controller->time().fixedDeltaTime());
  return true;
}

void VaultDown::DrawGizmos() {
  const platform::Transform& body = controller->transform();
  const Vec3 from = body.position() + body.forward() * kDropProbeAhead;
  platform::Debug::DrawLine(controller->world(), from, from - math::kUp * kDropProbeLength);
  platform::Debug::DrawLine(controller->world(), body.position() + math::kUp * 0.1f,
                            body.position() + body.forward() * 1.5f);
}

}  // namespace Climbing
