/*
 * Turns the stored input velocity into motion of the rigid body on each physics step. The edge
 * check runs before the drive because it may replace that input with a slide along the rim or with
 * zero. Jumps are followed per frame through isJumping, onAir and isGrounded, which the controller
 * holds. The foot rays leave their results in fields that the animator's IK pass reads later,
 * where a goal of exactly zero means that no ground was found.
 */
#include "climbing/movement_character_controller.hpp"

#include <algorithm>

#include "climbing/animation_character_controller.hpp"
#include "climbing/detection_character_controller.hpp"
#include "climbing/input_character_controller.hpp"
#include "climbing/third_person_controller.hpp"
#include "climbing/vectors.hpp"
#include "platform/physics/physics.hpp"
#include "platform/render/debug_view.hpp"

namespace Climbing {

using platform::AvatarIKGoal;
using platform::HumanBodyBones;
using platform::Quat;
using platform::RaycastHit;
using platform::Vec3;
namespace math = platform::math;

namespace {

constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr Vec3 kDown{0.0f, -1.0f, 0.0f};
constexpr platform::Color kRimColor{1.0f, 0.5f, 0.0f, 1.0f};

bool IsZero(Vec3 v) { return v == Vec3(0.0f); }

}  // namespace

std::span<const platform::ComponentRequirement> MovementCharacterController::RequiredComponents() {
  static constexpr platform::ComponentRequirement kRequired[] = {platform::Require<ThirdPersonController>()};
  return kRequired;
}

void MovementCharacterController::OnFirstFrame() {
  controller = GetComponent<ThirdPersonController>();
  rb = GetComponent<platform::Rigidbody>();
  anim = controller->characterAnimation->animator;
  currentState = MovementState::Walking;
  curSpeed = walkSpeed;
  // What level ground gives: a foot whose ray has found nothing yet still gets a valid rotation.
  leftFootIKRotation = transform().rotation();
  rightFootIKRotation = transform().rotation();
}

// Running takes effect at once, since smoothSpeed jumps to RunSpeed. Going back to walking changes
// just the target, and ApplyInputMovement eases the speed down to it.
void MovementCharacterController::SetCurrentState(MovementState state) {
  currentState = state;
  if (state == MovementState::Running) {
    curSpeed = RunSpeed;
    smoothSpeed = RunSpeed;
  } else {
    curSpeed = walkSpeed;
  }
}

Vec3 MovementCharacterController::GetVelocity() const { return rb != nullptr ? rb->velocity() : Vec3(0.0f); }

void MovementCharacterController::SetKinematic(bool kinematic) {
  if (rb != nullptr) rb->SetIsKinematic(kinematic);
}

void MovementCharacterController::ApplyGravity() {
  if (rb == nullptr) return;
  Vec3 v = rb->velocity();
  v.y -= 0.3f;
  rb->SetVelocity(v);
}

void MovementCharacterController::Fall() {
  controller->onAir = true;
  OnFall.Invoke();
}

// Handlers of OnLanded run while onAir and isJumping are still set. Clearing isJumping also ends a
// VaultDown move.
void MovementCharacterController::Landed() {
  OnLanded.Invoke();
  controller->onAir = false;
  controller->isJumping = false;
}

void MovementCharacterController::OnFrame() {
  if (!controller->isJumping) return;
  controller->allowMovement = true;
  // Before the body leaves the ground, isGrounded is true and onAir false, so neither call is made
  // and the take-off is not mistaken for a landing.
  if (!controller->isGrounded)
    Fall();
  else if (controller->onAir)
    Landed();
}

bool MovementCharacterController::Ray(Vec3 origin, Vec3 direction, float length, RaycastHit& hit) {
  hit = RaycastHit{};
  return controller->characterDetection->ThrowRayOnDirection(origin, direction, length, hit);
}

void MovementCharacterController::OnPhysicsStep() {
  if (rb == nullptr) return;
  if (controller->isGrounded) limitMovement = CheckBoundaries();
  const bool falling = controller->characterAnimation->animState.IsName("Fall");
  if (!controller->dummy && !stopMotion && !falling) ApplyInputMovement();
  // The push follows the facing; the input only switches it on. Vaults are left out because
  // VaultDown::FixedUpdate adds the same push itself, and the body would move twice as far.
  if (!controller->dummy && controller->isJumping && controller->characterInput->movement != platform::Vec2(0.0f) &&
      !controller->isVaulting)
    rb->SetPosition(rb->position() + transform().forward() * walkSpeed * time().fixedDeltaTime());

  if (enableFeetIK && !controller->dummy && anim != nullptr) {
    AdjustFeetTarget(rightFootPosition, HumanBodyBones::RightFoot);
    AdjustFeetTarget(leftFootPosition, HumanBodyBones::LeftFoot);
    FeetPositionSolver(rightFootPosition, rightFootIKPosition, rightFootIKRotation);
    FeetPositionSolver(leftFootPosition, leftFootIKPosition, leftFootIKRotation);
  }
}

void MovementCharacterController::ApplyInputMovement() {
  const float dt = time().fixedDeltaTime();
  const float gravity = platform::Physics::gravity(world()).y;
  AnimationCharacterController& facade = *controller->characterAnimation;
  // A run takes only the direction of the input, so an edge slide shortened to 0.7 is driven at
  // full speed too.
  if (currentState == MovementState::Running) velocity = UnitOrZero(velocity);
  if (glm::length(velocity) > 0.3f) {
    // Closes 2 * dt of the gap per step: with dt 0.02, going from 0 toward 6 gives 0.24. The cap
    // at 1 prevents overshoot on long steps.
    smoothSpeed += (curSpeed - smoothSpeed) * std::min(1.0f, 2.0f * dt);
    Vec3 v = rb->velocity();
    rb->SetVelocity({velocity.x * smoothSpeed, v.y, velocity.z * smoothSpeed});

    RaycastHit ground;
    Ray(transform().position(), kDown, 1.0f, ground);
    if (Same(ground.normal, kUp)) {
      controller->inSlope = false;
    } else {
      controller->inSlope = true;
      // The horizontal part of the normal points downhill, so taking it away presses the body into
      // the slope: a normal of (0.6, 0.8, 0) takes 0.6 from x. This does not build up, because x
      // and z are set afresh from the input above.
      v = rb->velocity() - Vec3(ground.normal.x, 0.0f, ground.normal.z);
      v.y += gravity * 1.6f * dt;
      rb->SetVelocity(v);
    }
    AutoStep();
    facade.SetAnimVelocity(rb->velocity());
  } else {
    const float t = std::min(1.0f, 20.0f * dt);
    // A smoothstep of t gives the share of speed lost per step. With dt 0.02, t is 0.4 and the
    // share 0.352, so 0.648 of the speed is left.
    smoothSpeed *= 1.0f - (3.0f * t * t - 2.0f * t * t * t);
    const Vec3 v = rb->velocity();
    const Vec3 d = UnitOrZero(v);
    rb->SetVelocity({d.x * smoothSpeed, v.y, d.z * smoothSpeed});
    facade.SetAnimVelocity(UnitOrZero(facade.GetAnimVelocity()) * smoothSpeed);
  }
  Vec3 v = rb->velocity();
  // Extra pull while the body is not rising: fallForce 1 adds nothing, 2 adds one more gravity,
  // and a value below 1 weakens the fall.
  if (v.y <= 0.0f) {
    v.y += gravity * (fallForce - 1.0f) * dt;
    rb->SetVelocity(v);
  }
}

// The rays start half a unit up, so ground down to 0.5 below the character's origin counts, and
// one miss is enough to look for a rim. velLimit is not updated when ground is found, so read it
// only while limitMovement is true.
bool MovementCharacterController::CheckBoundaries() {
  const Vec3 forward = transform().forward();
  const Vec3 right = transform().right();
  const Vec3 origin = transform().position() + forward * 0.5f + Vec3(0.0f, 0.5f, 0.0f);
  RaycastHit hit;
  const bool ground = Ray(origin, kDown, 1.0f, hit) && Ray(origin + right * 0.25f, kDown, 1.0f, hit) &&
                      Ray(origin - right * 0.25f, kDown, 1.0f, hit);
  if (showDebug)
    platform::Debug::DrawRay(world(), origin, kDown * raycastDownDistance, platform::Color{0.0f, 1.0f, 0.0f, 1.0f});
  if (ground) return false;
  return CheckSurfaceBoundary();
}

// Casts back from beyond the edge, just below the character's origin, to find the face of the
// drop. With no face in reach the movement is not limited.
bool MovementCharacterController::CheckSurfaceBoundary() {
  const Vec3 forward = transform().forward();
  const Vec3 right = transform().right();
  const Vec3 origin = transform().position() + forward * 0.8f + Vec3(0.0f, -0.05f, 0.0f);
  RaycastHit centre;
  if (!Ray(origin, -forward, 1.0f, centre)) return false;
  RaycastHit side;
  const Vec3 left = Ray(origin + right * 0.05f, -forward, 1.0f, side) ? side.normal : centre.normal;
  const Vec3 rightNormal = Ray(origin - right * 0.05f, -forward, 1.0f, side) ? side.normal : centre.normal;
  if (showDebug) {
    platform::Debug::DrawLine(world(), origin, transform().position(), kRimColor);
    platform::Debug::DrawRay(world(), centre.point, centre.normal, kRimColor);
  }
  // The tangent runs along the rim, so on an upright face this is the part of the input that
  // follows it: heading straight out gives 0, and 45 degrees gives about 0.71, later clamped to
  // 0.7.
  const Vec3 tangent = glm::cross(kUp, centre.normal);
  velLimit = glm::dot(tangent, UnitOrZero(velocity));
  if (!Same(left, centre.normal) || !Same(rightNormal, centre.normal)) velLimit = 0.0f;
  // Mostly outward input stops dead. VaultDown compares velLimit with exactly 0, so near-zero
  // values must be snapped.
  if (velLimit > -0.4f && velLimit < 0.4f) velLimit = 0.0f;
  velLimit = std::clamp(velLimit, -0.7f, 0.7f);
  velocity = tangent * velLimit;
  return true;
}

void MovementCharacterController::AutoStep() {
  if (controller->inSlope) return;
  const float radius = controller->slidingCapsuleCollider ? controller->slidingCapsuleCollider->radius() : 0.0f;
  const Vec3 low = transform().position() + Vec3(0.0f, 0.01f, 0.0f);
  // Straight ahead, then about 56 degrees to either side; the first blocked direction is used.
  const Vec3 directions[] = {transform().forward(), transform().TransformDirection(UnitOrZero(Vec3(-1.5f, 0.0f, 1.0f))),
                             transform().TransformDirection(UnitOrZero(Vec3(1.5f, 0.0f, 1.0f)))};
  RaycastHit hit;
  const Vec3* chosen = nullptr;
  for (const Vec3& d : directions)
    if (Ray(low, d, radius + 0.1f, hit)) {
      chosen = &d;
      break;
    }
  if (chosen == nullptr) return;
  const Vec3 high = transform().position() + Vec3(0.0f, 0.01f + controller->stepHeight, 0.0f);
  // A hit above step height means a wall and not a step, so nothing is lifted.
  if (Ray(high, *chosen, radius + 0.2f, hit)) return;
  rb->SetPosition(rb->position() + Vec3(0.0f, controller->stepVelocity, 0.0f));
}

// ---- Foot and pelvis placement -------------------------------------------------------------

void MovementCharacterController::EnableFeetIK() {
  // Zero makes the next MovePelvisHeight record the pelvis without moving it, so it does not ease
  // from an outdated height.
  lastPelvisPositionY = 0.0f;
  enableFeetIK = true;
  leftFootIKPosition = Vec3(0.0f);
  rightFootIKPosition = Vec3(0.0f);
}

void MovementCharacterController::DisableFeetIK() {
  lastPelvisPositionY = 0.0f;
  enableFeetIK = false;
  leftFootIKPosition = Vec3(0.0f);
  rightFootIKPosition = Vec3(0.0f);
}

void MovementCharacterController::AdjustFeetTarget(Vec3& feetPosition, HumanBodyBones foot) {
  const platform::Transform* bone = anim->GetBoneTransform(foot);
  if (bone == nullptr) return;
  feetPosition = bone->position();
  feetPosition.y = transform().position().y + heightFromGroundRaycast;
}

void MovementCharacterController::FeetPositionSolver(Vec3 fromSkyPosition, Vec3& feetIKPositions,
                                                     Quat& feetIKRotations) {
  RaycastHit hit;
  if (Ray(fromSkyPosition, kDown, heightFromGroundRaycast + raycastDownDistance, hit)) {
    feetIKPositions = {fromSkyPosition.x, hit.point.y + pelvisOffset, fromSkyPosition.z};
    // The tilt is applied after the character's own turn, so the foot keeps its heading while
    // following the slope.
    feetIKRotations = math::FromToRotation(kUp, hit.normal) * transform().rotation();
    return;
  }
  feetIKPositions = Vec3(0.0f);
}

void MovementCharacterController::OnAnimatorIK(int /*layer*/) {
  if (!enableFeetIK || anim == nullptr || controller == nullptr || controller->dummy) return;
  MovePelvisHeight();
  // Full weight suits a foot without ground too, because MoveFeetToIKPoint then hands back the
  // goal position it read from the animator.
  anim->SetIKPositionWeight(AvatarIKGoal::LeftFoot, 1.0f);
  anim->SetIKRotationWeight(AvatarIKGoal::LeftFoot, anim->GetFloat(leftFootAnim));
  MoveFeetToIKPoint(AvatarIKGoal::LeftFoot, leftFootIKPosition, leftFootIKRotation, lastLeftFootPosition);
  anim->SetIKPositionWeight(AvatarIKGoal::RightFoot, 1.0f);
  anim->SetIKRotationWeight(AvatarIKGoal::RightFoot, anim->GetFloat(rightFootAnim));
  MoveFeetToIKPoint(AvatarIKGoal::RightFoot, rightFootIKPosition, rightFootIKRotation, lastRightFootPosition);
}

void MovementCharacterController::MovePelvisHeight() {
  if (!IsZero(leftFootIKPosition) && !IsZero(rightFootIKPosition) && lastPelvisPositionY != 0.0f) {
    const float height = transform().position().y;
    const float offset = std::min(leftFootIKPosition.y - height, rightFootIKPosition.y - height);
    Vec3 body = anim->bodyPosition();
    // Covers a quarter of the way per pass by default: with the pelvis at 1.0 and the lower foot's
    // ground 0.3 below the origin, the new height is 0.925.
    body.y = lastPelvisPositionY +
             std::clamp(pelvisUpDownSpeed, 0.0f, 1.0f) * (body.y + offset - lastPelvisPositionY);
    anim->SetBodyPosition(body);
  }
  lastPelvisPositionY = anim->bodyPosition().y;
}

void MovementCharacterController::MoveFeetToIKPoint(AvatarIKGoal foot, Vec3 positionIKHolder, Quat rotationIKHolder,
                                                    float& lastFootPositionY) {
  Vec3 target = anim->GetIKPosition(foot);
  if (!IsZero(positionIKHolder)) {
    const platform::Transform& self = transform();
    const float groundY = self.InverseTransformPoint(positionIKHolder).y;
    // The eased ground height is added to the animated goal, so the foot keeps its lift within the
    // step. Ground 0.2 above the origin adds 0.05 on the first pass, starting from 0.
    lastFootPositionY += (groundY - lastFootPositionY) * std::clamp(feetToIKPositionSpeed, 0.0f, 1.0f);
    Vec3 local = self.InverseTransformPoint(target);
    local.y += lastFootPositionY;
    target = self.TransformPoint(local);
  }
  anim->SetIKRotation(foot, rotationIKHolder);
  anim->SetIKPosition(foot, target);
}

}  // namespace Climbing
