#include "climbing/jump_prediction_controller.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "climbing/animation_character_controller.hpp"
#include "climbing/detection_character_controller.hpp"
#include "climbing/input_character_controller.hpp"
#include "climbing/movement_character_controller.hpp"
#include "climbing/third_person_controller.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/debug_view.hpp"
#include "platform/render/gizmos.hpp"

namespace Climbing {

namespace math = platform::math;
using platform::Vec3;

namespace {

constexpr float kQualifyDot = 0.9f;
constexpr float kGroundRay = 4.0f;
constexpr float kMinGroundHitSq = 2.0f;
constexpr float kFeetRay = 0.5f;
constexpr float kStandWait = 0.1f;
constexpr float kTurnSmoothTime = 0.1f;
// Capsule radii between the character and what it leaves or lands beside: a ground jump's end
// off an obstacle, a drop's step off a pole.
constexpr float kClearRadii = 2.0f;
constexpr platform::Color kArcColor{1.0f, 0.92156863f, 0.015686275f, 1.0f};

Vec3 FlatUnit(Vec3 v) {
  v.y = 0.0f;
  const float length = glm::length(v);
  return length > 0.00001f ? v / length : Vec3(0.0f);
}

}  // namespace

std::span<const platform::ComponentRequirement> JumpPredictionController::RequiredComponents() {
  static constexpr platform::ComponentRequirement kRequired[] = {platform::Require<ThirdPersonController>()};
  return kRequired;
}

void JumpPredictionController::OnFirstFrame() { controller = GetComponent<ThirdPersonController>(); }

Vec3 JumpPredictionController::SampleParabola(Vec3 start, Vec3 end, float height, float t) {
  const float rise = 2.0f * t - 1.0f;
  return start + (end - start) * t + math::kUp * ((1.0f - rise * rise) * height);
}

bool JumpPredictionController::SetParabola(Vec3 start, Vec3 end) {
  if (end.y - start.y > maxHeight || glm::distance(start, end) > maxDistance) return false;
  origin_ = start;
  target_ = end;
  move = true;
  newPoint = false;
  actualSpeed = 0.0f;
  return true;
}

const platform::Transform* JumpPredictionController::ReferenceParent() {
  const Point* reference = curPoint.get();
  if (reference == nullptr) {
    platform::RaycastHit hit;
    if (controller->characterDetection->ThrowRayOnDirection(transform().position(), -math::kUp, kFeetRay, hit) &&
        hit.gameObject() != nullptr)
      if (const auto* set = hit.gameObject()->GetComponentInChildren<HandlePoints>())
        for (const platform::Ref<Point>& p : set->pointsInOrder)
          if (p) {
            reference = p.get();
            break;
          }
  }
  // Without a reference point the shared-parent rule excludes nothing.
  return reference != nullptr ? reference->transform().parent() : nullptr;
}

void JumpPredictionController::CheckJump() {
  if (controller == nullptr || move || controller->isJumping) return;
  if (!controller->isGrounded && !curPoint) return;
  MovementCharacterController& mover = *controller->characterMovement;
  const platform::Vec2 stick = controller->characterInput->movement;
  if (!mover.limitMovement || !controller->characterInput->jump || glm::dot(stick, stick) < 1e-10f) return;

  std::vector<HandlePoints*> list;
  controller->characterDetection->FindAheadPoints(list);
  newPoint = false;

  const Vec3 position = transform().position();
  const Vec3 dir = controller->RotateToCameraDirection({stick.x, 0.0f, stick.y}) * math::kForward;
  if (showDebug) platform::Debug::DrawLine(world(), position, position + dir);

  const platform::Transform* referenceParent = ReferenceParent();
  const Vec3 stickDir = FlatUnit(dir);
  Point* best = nullptr;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (const HandlePoints* set : list) {
    if (set == nullptr || set->pointType == PointType::Ledge) continue;
    for (const platform::Ref<Point>& ref : set->pointsInOrder) {
      Point* p = ref.get();
      if (p == nullptr || p->type == PointType::Ledge || p == curPoint.get()) continue;
      const Vec3 at = p->transform().position();
      if (glm::dot(FlatUnit(at - position), stickDir) <= kQualifyDot) continue;
      if (referenceParent != nullptr && p->transform().parent() == referenceParent) continue;
      newPoint = true;
      const float distance = glm::distance(at, position);
      if (distance < bestDistance) {
        bestDistance = distance;
        best = p;
      }
    }
  }

  if (!(newPoint && best != nullptr && JumpToPoint(*best))) JumpToGround(dir);
  list.clear();
}

bool JumpPredictionController::JumpToPoint(Point& best) {
  if (!SetParabola(transform().position(), best.transform().position())) return false;
  curPoint = best;
  const bool pole = best.type == PointType::Pole;
  controller->characterMovement->stopMotion = pole;
  if (controller->characterAnimation->animator != nullptr) controller->characterAnimation->JumpPrediction(pole);
  controller->DisableController();
  controller->isJumping = true;
  SetPredictedJump(true);
  return true;
}

void JumpPredictionController::JumpToGround(Vec3 dir) {
  const Vec3 position = transform().position();
  platform::RaycastHit hit;
  Vec3 end = position + dir * kGroundRay;
  if (controller->characterDetection->ThrowRayOnDirection(position, dir, kGroundRay, hit)) {
    const Vec3 off = hit.point - position;
    if (glm::dot(off, off) < kMinGroundHitSq) return;
    end = hit.point + hit.normal * (kClearRadii * CapsuleRadius());
  }
  if (!SetParabola(position, end)) return;
  if (controller->characterAnimation->animator != nullptr) controller->characterAnimation->JumpPrediction(false);
  curPoint = nullptr;
  controller->characterMovement->stopMotion = true;
  controller->DisableController();
  controller->isJumping = true;
}

void JumpPredictionController::FollowParabola(float length) {
  if (!move || controller == nullptr) return;
  const float dt = time().fixedDeltaTime();
  actualSpeed = std::min(actualSpeed + dt / length, 1.0f);
  platform::Rigidbody* rb = controller->characterMovement->rb;
  if (rb == nullptr) return;
  rb->SetPosition(SampleParabola(origin_, target_, maxHeight, actualSpeed));
  const Vec3 d = target_ - origin_;
  const float heading = glm::degrees(std::atan2(d.x, d.z));
  const float current = math::EulerAngles(rb->rotation()).y;
  const float yaw = math::SmoothDampAngle(current, heading, turnSmoothVelocity, kTurnSmoothTime,
                                          std::numeric_limits<float>::infinity(), dt);
  rb->SetRotation(math::FromYaw(yaw));
}

void JumpPredictionController::hasEndedJump() {
  if (controller == nullptr) return;
  if (actualSpeed >= 1.0f && curPoint) {
    MovementCharacterController& mover = *controller->characterMovement;
    if (!mover.stopMotion) controller->EnableController();
    SetPredictedJump(false);
    // The point is where the jump lands. When the mover has seen the flight airborne but not
    // grounded again (its frame comes after the steps that arrive), clearing isJumping alone
    // would leave onAir set and the fall playing on the spot or the pole.
    if (controller->onAir)
      mover.Landed();
    else
      controller->isJumping = false;
  } else if (actualSpeed >= 0.7f && !curPoint) {
    // Physics carries the rest of the fall; the mover clears isJumping when it lands.
    controller->EnableController();
  } else {
    return;
  }
  actualSpeed = 0.0f;
  delay = 0.0f;
  standSteps = 0;
  move = false;
}

bool JumpPredictionController::isMidPoint() {
  if (controller == nullptr) return false;
  InputCharacterController& input = *controller->characterInput;
  if (!curPoint || input.drop) {
    const bool onPole = curPoint && curPoint->type == PointType::Pole;
    curPoint = nullptr;
    controller->EnableController();
    if (onPole) DropOffPole();
    return false;
  }
  if (curPoint->type != PointType::Pole) return false;

  const Vec3 d = FlatUnit({input.movement.x, 0.0f, input.movement.y});
  if (d != Vec3(0.0f)) controller->RotatePlayer(d);
  controller->characterMovement->smoothSpeed = 0.0f;
  if (!controller->isJumping) {
    const float dt = time().fixedDeltaTime();
    const int wait = dt > 0.0f ? static_cast<int>(std::ceil(kStandWait / dt - 1e-3f)) : 0;
    if (standSteps < wait) {
      ++standSteps;
      delay = static_cast<float>(standSteps) * dt;
    } else {
      CheckJump();
    }
  }
  return true;
}

float JumpPredictionController::CapsuleRadius() const {
  return controller->slidingCapsuleCollider ? controller->slidingCapsuleCollider->radius() : 0.0f;
}

void JumpPredictionController::DropOffPole() {
  // Handed back on the round top the body would stay balanced there: the mover's edge check
  // finds no straight rim on a pole and holds the stick, so it could never walk off. It steps
  // off along its facing, far enough that the capsule clears a pole thinner than the character,
  // and drops as a jump, so the fall plays and the mover lands it. A way blocked ahead keeps it
  // standing, from where it can still jump.
  platform::Rigidbody* rb = controller->characterMovement->rb;
  if (rb == nullptr) return;
  const float radius = CapsuleRadius();
  const Vec3 forward = FlatUnit(transform().forward());
  platform::RaycastHit hit;
  if (radius <= 0.0f || forward == Vec3(0.0f) ||
      controller->characterDetection->ThrowRayOnDirection(rb->position() + math::kUp * radius, forward,
                                                          kClearRadii * radius + radius, hit))
    return;
  rb->SetPosition(rb->position() + forward * (kClearRadii * radius));
  // Beside a top the ground probe still reaches, the mover would never see the step airborne,
  // so never land it: that is no jump.
  controller->isJumping = !controller->characterDetection->IsGrounded();
  if (platform::Animator* animator = controller->characterAnimation->animator) animator->SetBool("Crouch", false);
}

void JumpPredictionController::SetPredictedJump(bool on) {
  if (platform::Animator* animator = controller->characterAnimation->animator) animator->SetBool("PredictedJump", on);
}

void JumpPredictionController::OnDrawGizmos() {
  if (!showDebug) return;
  if (!world().isPlaying()) origin_ = transform().position();
  const Vec3 start = origin_;
  if (start == Vec3(0.0f) || accuracy <= 0) return;
  platform::Gizmos::color = kArcColor;
  Vec3 previous = start;
  for (int i = 0; i < accuracy; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(accuracy);
    const Vec3 sample = SampleParabola(start, target_, maxHeight, t);
    platform::Gizmos::DrawLine(previous, sample);
    platform::Gizmos::DrawWireSphere(sample, 0.02f);
    previous = sample;
  }
}

}  // namespace Climbing
