/*
 * Turns the 2D movement input into a camera-relative vector stored as the mover's velocity, while
 * the body's yaw eases toward the same heading and the walk or run state picks the mover's speed.
 * OnCreated has to run first, because it fills the component pointers that the movement methods go
 * through. Scripted moves switch this path off and on with DisableController and EnableController,
 * and the ground flag keeps being refreshed in between.
 */
#include "climbing/third_person_controller.hpp"

#include <cmath>
#include <limits>

#include "climbing/animation_character_controller.hpp"
#include "climbing/camera_controller.hpp"
#include "climbing/detection_character_controller.hpp"
#include "climbing/input_character_controller.hpp"
#include "climbing/movement_character_controller.hpp"
#include "climbing/vaulting_controller.hpp"
#include "climbing/vectors.hpp"
#include "platform/core/log.hpp"

namespace Climbing {

namespace math = platform::math;
using platform::Vec2;
using platform::Vec3;

std::span<const platform::ComponentRequirement> ThirdPersonController::RequiredComponents() {
  static constexpr platform::ComponentRequirement kRequired[] = {
      platform::Require<DetectionCharacterController>(), platform::Require<VaultingController>(),
      platform::Require<CameraController>(),             platform::Require<InputCharacterController>(),
      platform::Require<MovementCharacterController>(),  platform::Require<AnimationCharacterController>()};
  return kRequired;
}

const platform::MethodTable* ThirdPersonController::Methods() const {
  static const platform::MethodTable table{
      {"ResetMovement", platform::Bind(&ThirdPersonController::ResetMovement)},
      {"GetCurrentVelocity",
       [](platform::Behaviour& b, const platform::MethodArg&) {
         // The table's entries return nothing to their caller, so the speed is computed and
         // dropped.
         static_cast<void>(static_cast<ThirdPersonController&>(b).GetCurrentVelocity());
       }},
  };
  return &table;
}

void ThirdPersonController::OnCreated() {
  characterInput = GetComponent<InputCharacterController>();
  characterMovement = GetComponent<MovementCharacterController>();
  characterAnimation = GetComponent<AnimationCharacterController>();
  characterDetection = GetComponent<DetectionCharacterController>();
  vaultingController = GetComponent<VaultingController>();
  if (!cameraController) platform::Log::Error("Attach the Camera Controller located in the Free Look Camera");
}

void ThirdPersonController::OnFirstFrame() {
  // Subscribed here rather than at creation, when both pointers have already been filled by
  // OnCreated.
  characterMovement->OnLanded.Add(*characterAnimation, &AnimationCharacterController::Land);
  characterMovement->OnFall.Add(*characterAnimation, &AnimationCharacterController::Fall);
}

void ThirdPersonController::OnFrame() {
  // Refreshed before the early return, so the flag stays current during a scripted move.
  isGrounded = OnGround();
  if (dummy || !allowMovement) return;
  AddMovementInput(characterInput->movement);
  // With run held and the input between zero and 0.5, neither toggle is called and the state
  // persists: a running character whose stick eases to 0.3 keeps running. At zero input
  // GroundMovement has already switched to walking.
  if (characterInput->run && glm::length(characterInput->movement) > 0.5f) {
    ToggleRun();
    return;
  }
  if (!characterInput->run) ToggleWalk();
}

bool ThirdPersonController::OnGround() { return characterDetection->IsGrounded(); }

void ThirdPersonController::AddMovementInput(Vec2 input) {
  Vec3 move = GroundMovement(input);
  // Caps the length without raising it: a diagonal input of (1, 1) has length 1.41 and is cut to
  // 1, while a half-pressed stick at 0.5 keeps its slower pace.
  if (glm::length(move) > 1.0f) move = glm::normalize(move);
  characterMovement->velocity = move;
}

// With no main camera the yaw is 0, so input is taken along the world axes.
float ThirdPersonController::CameraYaw() const { return mainCamera ? math::EulerAngles(mainCamera->rotation()).y : 0.0f; }

Vec3 ThirdPersonController::GroundMovement(Vec2 input) {
  const Vec3 direction = UnitOrZero(Vec3(input.x, 0.0f, input.y));
  const platform::Quat yaw = math::FromYaw(CameraYaw());
  if (freeCamera) freeCamera->SetRotation(yaw);
  const platform::Quat axes = freeCamera ? freeCamera->rotation() : yaw;
  // Input y drives the forward axis and input x the right axis. The raw input is used here, so its
  // strength carries into the move; the unit direction above serves only for the turn.
  const Vec3 move = math::Flatten(math::Forward(axes) * input.y + math::Right(axes) * input.x);
  platform::Animator* animator = characterAnimation->animator;
  if (glm::length(move) > 0.0f) {
    RotatePlayer(direction);
    if (animator != nullptr) animator->SetBool("Released", false);
  } else {
    ToggleWalk();
    if (animator != nullptr) animator->SetBool("Released", true);
  }
  return move;
}

void ThirdPersonController::RotatePlayer(Vec3 direction) {
  const float target = glm::degrees(std::atan2(direction.x, direction.z)) + CameraYaw();
  const float current = math::EulerAngles(transform().rotation()).y;
  // Picks the shorter way round. From 350 to 10 degrees the raw difference of -340 wraps to 20, so
  // the body turns through 370 rather than back through 180. From 10 to 350 it wraps to 340 and
  // becomes -20.
  float difference = math::Repeat(target - current, 360.0f);
  if (difference > 180.0f) difference -= 360.0f;
  const float yaw = math::SmoothDamp(current, current + difference, turnSmoothVelocity, turnSmoothTime,
                                     std::numeric_limits<float>::infinity(), time().deltaTime());
  transform().SetRotation(math::FromYaw(yaw));
}

platform::Quat ThirdPersonController::RotateToCameraDirection(Vec3 direction) const {
  return math::FromYaw(glm::degrees(std::atan2(direction.x, direction.z)) + CameraYaw());
}

void ThirdPersonController::ToggleRun() {
  // Speeds are written only on a change of state, so calling this each frame does not overwrite
  // them. Running also sets smoothSpeed at once, whereas ToggleWalk leaves it as it was.
  if (characterMovement->currentState == MovementState::Running) return;
  characterMovement->currentState = MovementState::Running;
  characterMovement->curSpeed = characterMovement->RunSpeed;
  characterMovement->smoothSpeed = characterMovement->RunSpeed;
  if (characterAnimation->animator != nullptr) characterAnimation->animator->SetBool("Run", true);
}

void ThirdPersonController::ToggleWalk() {
  if (characterMovement->currentState == MovementState::Walking) return;
  characterMovement->currentState = MovementState::Walking;
  characterMovement->curSpeed = characterMovement->walkSpeed;
  if (characterAnimation->animator != nullptr) characterAnimation->animator->SetBool("Run", false);
}

void ThirdPersonController::DisableController() {
  characterMovement->SetKinematic(true);
  characterMovement->enableFeetIK = false;
  dummy = true;
  allowMovement = false;
}

// Besides reversing DisableController, this applies gravity and clears stopMotion, which
// DisableController does not set. The flags are plain booleans, so one call clears them however
// many times they were set.
void ThirdPersonController::EnableController() {
  characterMovement->SetKinematic(false);
  characterMovement->EnableFeetIK();
  characterMovement->ApplyGravity();
  characterMovement->stopMotion = false;
  dummy = false;
  allowMovement = true;
}

void ThirdPersonController::ResetMovement() { characterMovement->smoothSpeed = 0.0f; }

float ThirdPersonController::GetCurrentVelocity() const {
  return characterMovement->rb != nullptr ? glm::length(characterMovement->rb->velocity()) : 0.0f;
}

}  // namespace Climbing
