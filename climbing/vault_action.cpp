/*
 * Supplies the steps that vaulting actions share: probing for a tagged obstacle and a landing
 * point, recording the start and target poses, then blending the body between them. SetTargets
 * must come before Carry, which reads the recorded poses and vaultTime.
 */
#include "climbing/vault_action.hpp"

#include <cmath>

#include "climbing/third_person_controller.hpp"

namespace Climbing {

VaultAction::VaultAction(ThirdPersonController& hub) : controller(&hub), animator(hub.characterAnimation) {}

VaultAction::VaultAction(ThirdPersonController& hub, const Action& settings) : VaultAction(hub) {
  clip = settings.clip;
  kneeRaycastOrigin = settings.kneeRaycastOrigin;
  kneeRaycastLength = settings.kneeRaycastLength;
  landOffset = settings.landOffset;
  tag = settings.tag;
  // Forces the delay to zero or below, so settings of 0.3 and -0.3 both give -0.3.
  startDelay = -std::fabs(settings.startDelay);
}

}  // namespace Climbing

#include "climbing/animation_character_controller.hpp"
#include "climbing/detection_character_controller.hpp"

namespace Climbing {

using platform::Vec3;
namespace math = platform::math;

bool VaultAction::ProbeObstacle(bool facing, platform::RaycastHit& hit, Vec3& landing) const {
  DetectionCharacterController& probes = *controller->characterDetection;
  const platform::Transform& body = controller->transform();
  const Vec3 origin = body.position() + kneeRaycastOrigin;
  const Vec3 forward = body.forward();
  if (!probes.ThrowRayOnDirection(origin, forward, kneeRaycastLength, hit)) return false;
  const Vec3 n = hit.normal;
  const Vec3 face = hit.collider->transform().forward();
  auto same = [](Vec3 a, Vec3 b) { return math::Dot(a - b, a - b) < 1e-10f; };
  // Accepts only the obstacle's front or back face, by comparing the hit normal with its forward
  // axis.
  if (!same(n, face) && !same(n, -face)) return false;
  // The 0.6 limit allows approaches up to about 53 degrees off square.
  if (facing && std::fabs(math::Dot(n, forward)) < 0.6f) return false;
  platform::SceneObject* object = hit.gameObject();
  if (object->tag != tag) return false;
  platform::RaycastHit ground;
  // Measured from the ray's origin: a z scale of 1 with an offset of 0.5 probes the ground 1.5
  // ahead, against the normal.
  const Vec3 beyond = origin - n * (object->transform().localScale().z + landOffset);
  if (!probes.ThrowRayOnDirection(beyond, -math::kUp, 10.0f, ground)) return false;
  landing = ground.point;
  return true;
}

void VaultAction::SetTargets(Vec3 landing) {
  const platform::Transform& body = controller->transform();
  startPos = body.position();
  startRot = body.rotation();
  targetPos = landing;
  targetRot = math::LookRotation(targetPos - startPos);
}

void VaultAction::Carry() {
  platform::Transform& body = controller->transform();
  // The turn runs four times as fast as the move: at vaultTime 0.25 it is complete with a quarter
  // of the distance covered.
  body.SetRotation(math::Lerp(startRot, targetRot, 4.0f * vaultTime));
  body.SetPosition(math::Lerp(startPos, targetPos, vaultTime));
}

float VaultAction::StateSpeed() const { return animator != nullptr ? animator->animState.speed : 1.0f; }

float VaultAction::DeltaTime() const { return controller->time().deltaTime(); }

}  // namespace Climbing
