/*
 * Runs four moves past or onto an obstacle: a vault with a hand on it, a deep jump, a slide and a
 * climb onto a block. In each, CheckAction probes first and only then starts the clip, stores the
 * targets and disables the controller. Update then advances vaultTime as a share of the move and
 * enables the controller again when it finishes. The first three move the body through Carry,
 * while the climb hands its target to the animator's target matching.
 */
#include "climbing/obstacle_vaults.hpp"

#include "climbing/animation_character_controller.hpp"
#include "climbing/detection_character_controller.hpp"
#include "climbing/input_character_controller.hpp"
#include "climbing/switch_cameras.hpp"
#include "climbing/third_person_controller.hpp"
#include "platform/render/gizmos.hpp"

namespace Climbing {
namespace {

using platform::AvatarIKGoal;
using platform::Gizmos;
using platform::RaycastHit;
using platform::Vec3;
namespace math = platform::math;

constexpr platform::Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};

// The colour is shared by all gizmo drawing and is not restored here.
void GreenSphere(Vec3 at, float radius) {
  Gizmos::color = kGreen;
  Gizmos::DrawSphere(at, radius);
}

}  // namespace

// ---- VaultObstacle ----------------------------------------------------------------------------

VaultObstacle::VaultObstacle(ThirdPersonController& hub, const ActionVaultObstacle& settings)
    : VaultAction(hub, settings), HandAnimVariableName(settings.HandAnimVariableName) {}

bool VaultObstacle::CheckAction() {
  if (!controller->characterInput->jump || controller->isVaulting) return false;
  RaycastHit hit;
  Vec3 landing;
  if (!ProbeObstacle(false, hit, landing)) return false;
  animator->animator->CrossFade("Vaulting", 0.2f);
  SetTargets(landing);
  // A negative startDelay makes the body wait while the clip begins. With -0.2, a 1.2 s clip and
  // state speed 1, animLength is 1.0, so Carry starts after 0.2 s and the move ends after 1.2 s.
  vaultTime = startDelay;
  animLength = ClipLength() + startDelay;
  controller->DisableController();

  // The middle of the obstacle's depth, on the top of a box whose pivot is its centre.
  const platform::Transform& obstacle = hit.gameObject()->transform();
  const Vec3 n = hit.normal;
  // Goes in from the face against the normal: a z scale of 0.4 puts the hand 0.2 deep. This takes
  // the box's local z as the depth.
  leftHandPosition = hit.point - n * (obstacle.localScale().z * 0.5f);
  leftHandPosition.y = obstacle.position().y + obstacle.localScale().y * 0.5f;
  const platform::Transform* hand = animator->animator->GetBoneTransform(platform::HumanBodyBones::LeftHand);
  if (hand != nullptr) leftHandPosition.x += math::Cross(n, math::kUp).x * hand->localPosition().x;
  leftHandRotation = math::LookRotation(-n, math::kUp);
  return true;
}

bool VaultObstacle::Update() {
  if (!controller->isVaulting) return false;
  vaultTime += DeltaTime() / animLength * StateSpeed();
  if (vaultTime > 1.0f) {
    controller->EnableController();
    return false;
  }
  if (vaultTime >= 0.0f) Carry();
  return true;
}

void VaultObstacle::DrawGizmos() {
  Gizmos::DrawSphere(targetPos, 0.08f);
  GreenSphere(leftHandPosition, 0.08f);
}

void VaultObstacle::OnAnimatorIK(int /*layerIndex*/) {
  if (!controller->isVaulting) return;
  platform::Animator& anim = *animator->animator;
  // The clip's own curve sets the weight, so the hand is pulled to the obstacle only as far as the
  // animation asks; at 0 it stays as animated.
  const float w = anim.GetFloat(HandAnimVariableName);
  anim.SetIKPositionWeight(AvatarIKGoal::LeftHand, w);
  anim.SetIKPosition(AvatarIKGoal::LeftHand, leftHandPosition);
  anim.SetIKRotationWeight(AvatarIKGoal::LeftHand, w);
  anim.SetIKRotation(AvatarIKGoal::LeftHand, leftHandRotation);
}

// ---- VaultOver --------------------------------------------------------------------------------

VaultOver::VaultOver(ThirdPersonController& hub, const Action& settings) : VaultAction(hub, settings) {}

bool VaultOver::CheckAction() {
  if (!controller->characterInput->jump || controller->isVaulting) return false;
  RaycastHit hit;
  Vec3 landing;
  if (!ProbeObstacle(true, hit, landing)) return false;
  animator->animator->CrossFade("Deep Jump", 0.05f);
  SetTargets(landing);
  vaultTime = startDelay;
  // Because the clip is not measured, startDelay is not added either; from a start at 0 with state
  // speed 1 the jump takes 0.85 s.
  animLength = 0.85f;  // the jump's own length, whatever the clip
  controller->DisableController();
  return true;
}

bool VaultOver::Update() {
  if (!controller->isVaulting) return false;
  vaultTime += DeltaTime() / animLength * StateSpeed();
  if (vaultTime >= 1.0f) {
    controller->EnableController();
    return false;
  }
  if (vaultTime >= 0.0f) Carry();
  return true;
}

void VaultOver::DrawGizmos() { GreenSphere(targetPos, 0.08f); }

// ---- VaultSlide -------------------------------------------------------------------------------

VaultSlide::VaultSlide(ThirdPersonController& hub, const Action& settings) : VaultAction(hub, settings) {}

bool VaultSlide::CheckAction() {
  if (!controller->characterInput->drop || controller->isVaulting) return false;
  RaycastHit hit;
  Vec3 landing;
  if (!ProbeObstacle(true, hit, landing)) return false;
  animator->animator->CrossFade("Running Slide", 0.05f);
  SetTargets(landing);
  // Four units slide at the clip's pace; shorter slides play faster.
  dis = 4.0f / glm::length(targetPos - startPos);
  // A slide of 2 units gives 2, one of 8 units 0.5. The parameter outlives the move, so Update
  // sets it back to 1 at the end, along with the camera.
  animator->animator->SetFloat("AnimSpeed", dis);
  if (animator->switchCameras) animator->switchCameras->SlideCam();
  vaultTime = startDelay;
  animLength = ClipLength() + startDelay;
  controller->DisableController();
  return true;
}

bool VaultSlide::Update() {
  if (!controller->isVaulting) return false;
  // The rate adds dis to the state speed: with 1 and 2, an animLength of 1.2 s is covered in 0.4 s
  // from vaultTime 0.
  vaultTime += DeltaTime() / animLength * (StateSpeed() + dis);
  if (vaultTime > 1.0f) {
    animator->animator->SetFloat("AnimSpeed", 1.0f);
    if (animator->switchCameras) animator->switchCameras->FreeLookCam();
    controller->EnableController();
    return false;
  }
  Carry();  // the blends hold the start while vaultTime < 0
  return true;
}

void VaultSlide::DrawGizmos() { GreenSphere(targetPos, 0.08f); }

// ---- VaultReach -------------------------------------------------------------------------------

VaultReach::VaultReach(ThirdPersonController& hub, const ActionVaultReach& settings)
    : VaultAction(hub, settings), maxHeight(settings.maxHeight), HandAnimVariableName(settings.HandAnimVariableName) {}

bool VaultReach::CheckAction() {
  ThirdPersonController& hub = *controller;
  if (!hub.characterInput->jump || hub.isVaulting || hub.isJumping || !hub.isGrounded) return false;
  DetectionCharacterController& probes = *hub.characterDetection;
  const platform::Transform& body = hub.transform();
  const Vec3 position = body.position();

  RaycastHit wall;
  // Starts at step height, so an obstacle lower than that does not trigger the climb; AutoStep
  // deals with steps.
  if (!probes.ThrowRayOnDirection(position + math::kUp * hub.stepHeight, body.forward(), kneeRaycastLength, wall,
                                  probes.climbLayer))
    return false;
  if (wall.collider->gameObject().tag != tag) return false;
  const Vec3 p = wall.point;
  const Vec3 n = wall.normal;

  // From just above the feet: a ray that starts on the face it would hit misses it.
  RaycastHit ground;
  const bool onGround = probes.ThrowRayOnDirection(position + math::kUp * 0.01f, -math::kUp, 1.0f, ground);

  RaycastHit top;
  // Looks for the top from 5 units above the wall hit and landOffset behind the face, so the
  // landing point lies on the block and not on its edge.
  if (!probes.ThrowRayOnDirection(p - n * landOffset + Vec3(0.0f, 5.0f, 0.0f), -math::kUp, 10.0f, top,
                                  probes.climbLayer))
    return false;
  const float h = top.point.y - position.y;
  if (h > maxHeight) return false;
  // The top must belong to the block that was hit. This turns down a block with something else
  // lying on it, or one so thin that the ray comes down behind it.
  if (top.collider != wall.collider) return false;
  if (onGround && ground.collider == wall.collider) return false;  // standing on the block

  height = h;
  animator->animator->CrossFade(height <= 1.0f ? "Reach" : "Reach High", 0.1f);
  startPos = position;
  startRot = body.rotation();
  targetPos = top.point;
  targetRot = math::LookRotation(-n);
  vaultTime = 0.0f;
  animLength = ClipLength() + startDelay;
  hub.DisableController();
  // Half a unit sideways along the face, at the height of the top: a normal of (0, 0, -1) moves
  // the hand by -0.5 in x.
  leftHandPosition = p - math::Cross(n, math::kUp) * 0.5f;
  leftHandPosition.y = top.point.y;
  return true;
}

bool VaultReach::Update() {
  if (!controller->isVaulting) return false;
  vaultTime += DeltaTime() / animLength * StateSpeed();
  // The turn is done early, reaching targetRot when vaultTime is 0.25.
  controller->transform().SetRotation(math::Lerp(startRot, targetRot, 4.0f * vaultTime));
  const platform::AnimatorStateInfo& state = animator->animState;
  // The cross-fade may not have made the clip the current state yet; the move stays alive and
  // waits before it asks for target matching.
  if (!state.IsName("Reach") && !state.IsName("Reach High")) return true;
  animator->SetMatchTarget(platform::AvatarTarget::Root, targetPos, targetRot, Vec3(0.0f), 0.0f,
                           height <= 1.0f ? 1.0f : 0.25f);
  // The transition out of the clip ends the move, not vaultTime reaching 1. The 0.5 test keeps the
  // fade into the clip from being taken for that transition.
  if (animator->animator->IsInTransition(0) && vaultTime > 0.5f) {
    controller->ToggleWalk();
    controller->EnableController();
    height = 0.0f;
    return false;
  }
  return true;
}

void VaultReach::DrawGizmos() {
  GreenSphere(leftHandPosition, 0.07f);
  GreenSphere(targetPos, 0.07f);
}

void VaultReach::OnAnimatorIK(int /*layerIndex*/) {
  // Only the high climb places the hand. Update sets height to 0 at the end, which also turns this
  // off.
  if (height <= 1.0f || !controller->isVaulting) return;
  platform::Animator& anim = *animator->animator;
  const float w = anim.GetFloat(HandAnimVariableName);
  anim.SetIKPositionWeight(AvatarIKGoal::LeftHand, w);
  anim.SetIKPosition(AvatarIKGoal::LeftHand, leftHandPosition);
}

}  // namespace Climbing
