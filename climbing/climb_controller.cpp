/*
 * Turns a jump or drop press into a grabbed hold, then alternates between two phases kept in the
 * shared flags. While toLedge is set, ClimbUpdate has the animator match a hand or foot to target
 * and turns the body to targetRot; a transition on layer 0 ends that and sets onLedge. While
 * onLedge is set, ClimbMovement probes the ledge, places the limbs, picks the braced or free hang
 * and may start a hop or climb-up, which stores a new target and swaps the flags back. wallFound
 * carries the result of the foot probes to the steps that choose the hang style and foot IK.
 */
#include "climbing/climb_controller.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "climbing/camera_controller.hpp"
#include "climbing/detection_character_controller.hpp"
#include "climbing/input_character_controller.hpp"
#include "climbing/third_person_controller.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/render/debug_view.hpp"
#include "platform/render/gizmos.hpp"

namespace Climbing {

namespace math = platform::math;
using platform::AvatarIKGoal;
using platform::AvatarTarget;
using platform::Quat;
using platform::RaycastHit;
using platform::Vec2;
using platform::Vec3;

namespace {

constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};
// Unit vectors in the character's frame, since ThrowHandRayToLedge turns them into world space.
// Both point ahead and slightly down, and each leans inward: the left hand's ray towards +x, the
// right hand's towards -x.
constexpr Vec3 kLeftHandRay{0.24000767f, -0.14400461f, 0.9600307f};
constexpr Vec3 kRightHandRay{-0.24000767f, -0.14400461f, 0.9600307f};
constexpr float kTurnTime = 0.15f;
// The left hand is the one matched to a hold, so at the rightmost point of a ledge the target
// moves this far left to leave room for the right hand.
constexpr float kRightEndShift = 0.5f;
constexpr float kFootOffWall = 0.15f;
constexpr float kMaxHopAngle = 40.0f;
// Limits how far below the current point a jump may land; a hop made with the drop input ignores
// it and takes lower points only.
constexpr float kJumpMaxDrop = 0.6f;

// Doubles as the test for "no contact": IKSolver and the bone lookup store a zero vector when they
// have nothing to report.
bool IsZero(Vec3 v) { return glm::dot(v, v) < 1e-10f; }
Vec3 Normalised(Vec3 v) { return glm::length(v) > 0.00001f ? glm::normalize(v) : Vec3{0.0f}; }
// x and z of v, at height y.
Vec3 AtHeight(Vec3 v, float y) { return {v.x, y, v.z}; }

}  // namespace

// Accepts null so that callers can pass curLedge or a hit's object without checking first.
HandlePoints* LedgePoints(platform::SceneObject* ledge) {
  return ledge != nullptr ? ledge->GetComponentInChildren<HandlePoints>() : nullptr;
}

void ClimbController::OnFirstFrame() {
  curLedge = nullptr;
  characterController = gameObject().GetComponent<ThirdPersonController>();
  if (characterController != nullptr) {
    characterAnimation = characterController->characterAnimation;
    characterDetection = characterController->characterDetection;
  }
  // Bones assigned by hand win: the search below fills only the empty ones. If one is still
  // missing afterwards, ClimbCheck refuses every grab, so the later code can dereference all four.
  if (BonesSet()) return;
  if (!AutoSearchBones) {
    platform::Log::Error("Assign the hand and foot objects (LHand, RHand, LFoot, RFoot) on the player's ClimbController");
    return;
  }
  platform::Log::Warning("In the Player ClimbController script is recommended to set the bones of Hands and Feet");
  const auto* animator = gameObject().GetComponent<platform::Animator>();
  if (animator == nullptr) return;
  using platform::HumanBodyBones;
  if (!LHand) LHand = animator->GetBoneTransform(HumanBodyBones::LeftHand);
  if (!RHand) RHand = animator->GetBoneTransform(HumanBodyBones::RightHand);
  if (!LFoot) LFoot = animator->GetBoneTransform(HumanBodyBones::LeftFoot);
  if (!RFoot) RFoot = animator->GetBoneTransform(HumanBodyBones::RightFoot);
}

bool ClimbController::BonesSet() const { return LHand && RHand && LFoot && RFoot; }

// Dereferences characterController unchecked, so call it only once ClimbCheck has got past its
// null test.
void ClimbController::NewOffset(bool on) {
  // A hub without its camera controller was reported at creation; the climb goes on unblended.
  if (characterController->cameraController) characterController->cameraController->newOffset(on);
}

// ---- Entering a hang ---------------------------------------------------------------------------

bool ClimbController::ClimbCheck() {
  // Cleared before the early returns, so a refused check reports false even if an earlier climb
  // left it true.
  active = false;
  if (characterController == nullptr || characterController->dummy || !characterController->isGrounded) return false;
  // Every hanging frame reads the four bones: a figure without them never hangs.
  if (!BonesSet()) return false;
  onLedge = false;
  const InputCharacterController& input = *characterController->characterInput;

  // toLedge blocks a second grab while the body is still travelling to the first one.
  if (input.jump && !toLedge) {
    RaycastHit hit;
    if (!characterDetection->FindLedgeCollision(hit)) {
      target = Vec3{0.0f};
      targetRot = math::kIdentity;
    } else if (HoldOf(hit) != nullptr) {
      // HoldOf is asked first because ReachLedge commits: it disables the controller and sets
      // toLedge, which must not happen for a ledge without a usable point.
      target = ReachLedge(hit);
      // The normal points out of the ledge, so its opposite faces the character into it.
      // FindFootCollision needs both target and targetRot, hence the order.
      targetRot = math::LookRotation(-hit.normal);
      wallFound = characterDetection->FindFootCollision(target, targetRot, hit.normal);
      curClimbState = wallFound ? ClimbState::BHanging : ClimbState::FHanging;
      characterAnimation->HangLedge(curClimbState);
      active = true;
      // Only the start matters here: ClimbUpdate uses a fixed end of 0.56 for the two grab clips
      // and does not read endTime for them.
      startTime = 0.0f;
      characterController->ToggleWalk();
    }
  }

  if (input.drop) {
    RaycastHit hit;
    characterDetection->FindDropLedgeCollision(hit);
    // The result of the search is not used, because a failed search hands back an empty hit whose
    // collider is null.
    if (hit.collider && HoldOf(hit) != nullptr) {
      target = ReachLedge(hit);
      targetRot = math::LookRotation(-hit.normal);
      platform::Transform& t = transform();
      // Squares the body to the edge with its back to the ledge, along the outward normal.
      // targetRot is the opposite direction, so the drop clip begins half a turn away from it and
      // ClimbUpdate turns the body round.
      t.SetRotation(math::FromToRotation(t.forward(), hit.normal) * t.rotation());
      wallFound = characterDetection->FindFootCollision(target, targetRot, hit.normal);
      if (wallFound) {
        characterAnimation->DropToBraced(ClimbState::BHanging);
        curClimbState = ClimbState::BHanging;
      } else {
        characterAnimation->DropToFree(ClimbState::FHanging);
        curClimbState = ClimbState::FHanging;
      }
      // Window, in normalised clip time, in which the left hand is pulled onto the hold. The body
      // does not start turning before 0.3 either.
      startTime = 0.3f;
      endTime = 0.45f;
      active = true;
      characterController->ToggleWalk();
    }
  }
  return active;
}

// Nearest is measured from the character's own position, not from the point the ray hit.
// ReachLedge repeats the same query, so a hold found here is found there as long as the character
// has not moved in between.
Point* ClimbController::HoldOf(const RaycastHit& hit) const {
  const HandlePoints* points = LedgePoints(hit.gameObject());
  return points != nullptr ? points->GetClosestPoint(transform().position()) : nullptr;
}

// Returns where the left hand should go and commits the grab: curLedge is replaced, the hub's
// controller is disabled and toLedge is set. A ledge without a point would give a zero target,
// which is why ClimbCheck calls HoldOf beforehand.
Vec3 ClimbController::ReachLedge(const RaycastHit& hit) {
  curLedge = hit.gameObject();
  const HandlePoints* points = LedgePoints(curLedge.get());
  Vec3 result{0.0f};
  if (const Point* hold = points != nullptr ? points->GetClosestPoint(transform().position()) : nullptr) {
    result = hold->transform().position();
    // Both hands stay on the edge.
    if (points->furthestRight == hold) result -= curLedge->transform().right() * kRightEndShift;
  }
  characterController->DisableController();
  toLedge = true;
  NewOffset(true);
  return result;
}

// ---- The climb, each frame ---------------------------------------------------------------------

bool ClimbController::ClimbUpdate() {
  ThirdPersonController& hub = *characterController;
  // Ends the climb after letting go: the drop below clears curLedge but leaves active true, and
  // this line clears it once hub.dummy is off.
  if (!hub.dummy && !curLedge) active = false;

  if (onLedge && hub.dummy) {
    const InputCharacterController& input = *hub.characterInput;
    ClimbMovement(input.movement);
    // Drop with the stick at rest lets go, while drop with a direction asks for a lower hold. The
    // two cannot meet in one frame, because ClimbMovement starts neither a hop nor a climb-up from
    // a zero stick.
    if (input.drop && glm::dot(input.movement, input.movement) < 1e-10f) {
      wallFound = false;
      curLedge = nullptr;
      targetPoint = nullptr;
      currentPoint = nullptr;
      onLedge = false;
      // The mover treats the fall as a jump until it lands. A hang whose feet already reach the
      // ground probe is no jump: the mover would never see it airborne, so never see it land.
      hub.isJumping = !hub.isGrounded;
      curClimbState = ClimbState::None;
      characterAnimation->DropLedge(ClimbState::None);
      NewOffset(false);
    }
  }

  // A steady hang stops here. The matching below belongs to a grab, hop, drop or climb-up in
  // progress, including one that ClimbMovement started a moment ago in this same call.
  if (!toLedge) return active;

  const platform::AnimatorStateInfo& state = characterAnimation->animState;
  // The last rule that applied: where its body part goes and when it gets there.
  struct {
    bool applied = false;
    Vec3 point{0.0f};
    float end = 0.0f;
  } match;
  if (state.IsName("Idle To Braced Hang") || state.IsName("Idle To Freehang")) {
    rotTime = 0.0f;
    const Vec3 offset = math::Rotate(targetRot, wallFound ? BracedHangOffset : FreeHangOffset);
    // The offset is set in the hold's frame and turned by targetRot, so the same numbers fit a
    // ledge facing any way.
    characterAnimation->SetMatchTarget(AvatarTarget::LeftHand, target, targetRot, offset, startTime, 0.56f);
    match = {true, target + offset, 0.56f};
  }
  // A hop is recognised by the jumping flag instead of a clip name. "Hanging Movement" is excluded
  // because that state can still be playing on the frame the hop is requested.
  if (!state.IsName("Hanging Movement") && jumping) {
    rotTime = 0.0f;
    const Vec3 offset = math::Rotate(targetRot, BracedHangOffset);
    characterAnimation->SetMatchTarget(AvatarTarget::LeftHand, target, targetRot, offset, startTime, endTime);
    match = {true, target + offset, endTime};
  }
  if (state.IsName("Braced Hang To Crouch") || state.IsName("Freehang Climb")) {
    rotTime = 0.0f;
    const AvatarTarget foot =
        curClimbState == ClimbState::BHanging ? AvatarTarget::LeftFoot : AvatarTarget::RightFoot;
    characterAnimation->SetMatchTarget(foot, target, targetRot, Vec3{0.0f}, startTime, endTime);
    // None marks a climb-up for the transition check at the end, which then closes the climb
    // instead of starting a hang.
    curClimbState = ClimbState::None;
    characterAnimation->DropLedge(ClimbState::None);
    match = {true, target, endTime};
  }
  if (state.IsName("Drop To Freehang") || state.IsName("Drop To Bracedhang")) {
    rotTime = 0.0f;
    const Vec3 offset = wallFound ? math::Rotate(targetRot, -BracedHangOffset) : Vec3{0.0f};
    characterAnimation->SetMatchTarget(AvatarTarget::LeftHand, target, targetRot, offset, startTime, endTime);
    match = {true, target + offset, endTime};
  }
  // Until one of the clips above is playing there is nothing to match, and a transition seen now
  // must not be taken for the end of the movement.
  if (!match.applied) return active;

  if (state.normalizedTime >= startTime && rotTime <= 1.0f) {
    // Each rule that applied has just reset rotTime to 0, so the step is deltaTime / 0.15 of the
    // angle that remains, not of the whole turn. At 0.03 s per frame that is a fifth: 180 degrees
    // left becomes 144, then about 115. The turn is fast at first and eases out.
    rotTime += world().time().deltaTime() / kTurnTime;
    platform::Transform& t = transform();
    const Quat from = t.rotation();
    const Quat to = math::Slerp(from, targetRot, std::min(rotTime, 1.0f));
    t.SetRotation(to);
    // The turn outlasts the match (a drop turns half a circle): once the match has placed its
    // body part, turning about the feet would swing it off the hold, so the body turns about it.
    if (state.normalizedTime >= match.end)
      t.SetPosition(match.point + math::Rotate(to * glm::inverse(from), t.position() - match.point));
  }

  const platform::Animator* animator = characterAnimation->animator;
  // The clip blending into the next one on layer 0 is the signal that the body has arrived. From
  // here onLedge lets ClimbMovement run on the next update.
  if (animator != nullptr && animator->IsInTransition(0)) {
    onLedge = true;
    toLedge = false;
    jumping = false;
    using platform::HumanBodyBones;
    // A missing bone yields zero, which CalculateIKPositions reads as no contact.
    const auto bone = [animator](HumanBodyBones b) {
      const platform::Transform* t = animator->GetBoneTransform(b);
      return t != nullptr ? t->position() : Vec3{0.0f};
    };
    // Seeds the contacts with the current pose. IKSolver leaves a hand's value alone when its ray
    // misses, so without this a hand could keep a point from the previous ledge.
    leftHandPosition = bone(HumanBodyBones::LeftHand);
    rightHandPosition = bone(HumanBodyBones::RightHand);
    leftFootPosition = bone(HumanBodyBones::LeftFoot);
    rightFootPosition = bone(HumanBodyBones::RightFoot);
    // The transition block has just set onLedge, so a finished climb-up has to clear it again, or
    // the next update would treat the standing character as hanging.
    if (curClimbState == ClimbState::None) {  // a climb-up has finished
      active = false;
      onLedge = false;
    }
  }
  return active;
}

void ClimbController::onDrawGizmos() {
  // Both points are set by a hop and cleared on letting go, so a first grab draws nothing. The
  // yellow sphere is the destination, the green one the point left behind.
  if (!targetPoint || !currentPoint) return;
  platform::Gizmos::color = platform::Color{1.0f, 0.92156863f, 0.015686275f, 1.0f};
  platform::Gizmos::DrawSphere(targetPoint->transform().position(), 0.1f);
  platform::Gizmos::color = platform::Color{0.0f, 1.0f, 0.0f, 1.0f};
  platform::Gizmos::DrawSphere(currentPoint->transform().position(), 0.1f);
}

// ---- Hanging -----------------------------------------------------------------------------------

void ClimbController::ClimbMovement(Vec2 direction) {
  // Chosen first because the ray origins in CheckValidMovement and IKSolver are built from this
  // offset.
  if (curClimbState == ClimbState::FHanging) curOriginGrabOffset = originHandIKFreeOffset;
  if (curClimbState == ClimbState::BHanging) curOriginGrabOffset = originHandIKBracedOffset;

  const bool moving = characterAnimation->animState.IsName("Hanging Movement");
  const float x = direction.x;
  const bool sameWay = (x > 0.0f && horizontalMovement > 0.0f) || (x < 0.0f && horizontalMovement < 0.0f);
  bool probe = true;
  if (sameWay && moving) {
    // Example: the stick goes to 0.6 at the right end. The probe fails and reachedEnd is set; on
    // later frames the direction is unchanged, so no probe runs and the clip gets 0. At -0.6 the
    // signs differ, reachedEnd clears and the left side is probed.
    probe = !reachedEnd;  // blocked at the end: no probe until the stick turns or rests
  } else {
    reachedEnd = false;
  }
  if (probe) {
    horizontalMovement = x;
    // A resting stick also lands here: CheckValidMovement(0) returns false and sets reachedEnd,
    // which is harmless to the clip because x is 0 anyway. The call still refreshes wallFound and
    // the body's alignment.
    if (!CheckValidMovement(x)) reachedEnd = true;
  }

  // Runs after the probe, which may have turned and moved the body the hand and foot rays start
  // from, and before the climb-up test, which reads the hand contacts.
  IKSolver();
  ChangeBracedFreeHang();
  characterAnimation->HangMovement(reachedEnd ? 0.0f : x, curClimbState);

  const InputCharacterController& input = *characterController->characterInput;
  if ((input.jump || input.drop) && moving) {
    // Up with little sideways tilt tries the climb-up first. If there is no room on top, the same
    // press falls through and may become a hop to a higher point.
    if (direction.y > 0.8f && x > -0.3f && x < 0.3f && onLedge && ClimbFromLedge()) return;
    // Hops are limited to a wall under the feet; from a free hang the press does nothing here.
    if (wallFound) JumpToLedge(x, direction.y, input.drop);
  }
}

// Returns whether the ledge continues on the side of travel, and along the way updates curLedge,
// wallFound and the body's pose. A translation of 0 returns false but still does the rest.
bool ClimbController::CheckValidMovement(float translation) {
  platform::Transform& t = transform();
  const Quat r = t.rotation();
  const Vec3 o = curOriginGrabOffset;
  const Vec3 pos = t.position();
  const float handHeight = pos.y + o.y - 0.05f;
  // The left ray starts a further 0.18 out to the side. Both share one height taken from the body,
  // so the hands' animated bobbing does not lift a ray over the edge.
  const Vec3 leftOrigin = AtHeight(LHand->position() + math::Rotate(r, {o.x - 0.18f, o.y, o.z}), handHeight);
  const Vec3 rightOrigin = AtHeight(RHand->position() + math::Rotate(r, o), handHeight);
  RaycastHit left;
  RaycastHit right;
  const bool leftHit = characterDetection->ThrowHandRayToLedge(leftOrigin, kForward, IKHandRayLength, left);
  const bool rightHit = characterDetection->ThrowHandRayToLedge(rightOrigin, kForward, IKHandRayLength, right);
  bool valid = false;
  if (translation < 0.0f && leftHit) {
    valid = true;
    // Follows the hand onto an adjoining ledge, so that a later hop searches the points of the
    // ledge now held.
    curLedge = left.gameObject();
  } else if (translation > 0.0f && rightHit) {
    valid = true;
    curLedge = right.gameObject();
  }

  const float footLength = IKFootRayLength + 0.1f;
  RaycastHit foot;
  if (curClimbState == ClimbState::BHanging) {
    const bool a = characterDetection->ThrowFootRayToLedge(pos + math::Rotate(r, {-0.1f, 0.0f, 0.0f}), kForward,
                                                           footLength, foot);
    const bool b = characterDetection->ThrowFootRayToLedge(pos + math::Rotate(r, {0.1f, 0.0f, 0.0f}), kForward,
                                                           footLength, foot);
    // Leaving the braced hang takes two misses, while entering it below takes two hits on
    // wider-spaced rays. With one hit and one miss the current style stays, which stops it
    // flickering at the edge of a wall.
    if (!a && !b) wallFound = false;
  } else if (curClimbState == ClimbState::FHanging) {
    const float feetHeight = pos.y + 0.5f;
    const Vec3 a = AtHeight(pos + math::Rotate(r, {o.x - 0.45f, o.y, o.z}), feetHeight);
    const Vec3 b = AtHeight(pos + math::Rotate(r, {o.x + 0.35f, o.y, o.z}), feetHeight);
    if (characterDetection->ThrowFootRayToLedge(a, kForward, footLength, foot) &&
        characterDetection->ThrowFootRayToLedge(b, kForward, footLength, foot))
      wallFound = true;
  }

  if (leftHit && rightHit) {
    // Crossing with up ignores any height difference, so the facing stays level. Contacts at (0,
    // 1, 2) and (1, 1, 2) give (0, 0, 1), straight into the wall.
    const Vec3 facing = glm::cross(right.point - left.point, kUp);
    // Both contacts at one point, or one above the other, give no facing: keep the current one.
    if (glm::length(facing) > 1e-5f) t.SetRotation(math::LookRotation(glm::normalize(facing)));
    const bool braced = curClimbState == ClimbState::BHanging;
    const Vec3 origin = pos - t.forward() * 0.25f + kUp * o.y;
    // Measured from 0.25 behind the body. Braced, 0.5 reaches 0.25 ahead of it: a body closer than
    // that is put back to 0.3, and one already at 0.3 is not touched.
    const float length = braced ? distanceToLedgeBraced + 0.2f : distanceToLedgeFree + 0.12f;
    if (debug) platform::Debug::DrawRay(world(), origin, t.forward() * length, platform::Color{0.0f, 1.0f, 1.0f, 1.0f});
    RaycastHit wall;
    if (characterDetection->ThrowRayOnDirection(origin, t.forward(), length, wall, characterDetection->ledgeLayer)) {
      const float off = braced ? distanceToLedgeBraced : distanceToLedgeFree;
      // Only x and z follow the wall; the height stays with the animation. Braced, a wall point at
      // z = 5 with normal (0, 0, -1) puts the body at z = 4.7.
      t.SetPosition({wall.point.x + off * wall.normal.x, pos.y, wall.point.z + off * wall.normal.z});
    }
  }
  return valid;
}

// Hands and feet treat a miss differently: a hand keeps its last contact, while a foot falls back
// to zero and so to its animated place.
void ClimbController::IKSolver() {
  const platform::Transform& t = transform();
  const Quat r = t.rotation();
  const Vec3 o = curOriginGrabOffset;
  const float handHeight = t.position().y + o.y;
  RaycastHit hit;
  if (characterDetection->ThrowHandRayToLedge(AtHeight(LHand->position() + math::Rotate(r, {-o.x, o.y, o.z}), handHeight),
                                              kLeftHandRay, IKHandRayLength, hit))
    leftHandPosition = hit.point;
  if (characterDetection->ThrowHandRayToLedge(AtHeight(RHand->position() + math::Rotate(r, o), handHeight),
                                              kRightHandRay, IKHandRayLength, hit))
    rightHandPosition = hit.point;

  leftFootPosition = Vec3{0.0f};
  rightFootPosition = Vec3{0.0f};
  platform::Animator* animator = characterAnimation->animator;
  const auto foot = [&](const platform::Transform& bone, Vec3& contact, AvatarIKGoal goal) {
    RaycastHit h;
    if (characterDetection->ThrowFootRayToLedge(bone.position() + math::Rotate(r, originFootIKOffset), kForward,
                                                IKFootRayLength, h))
      contact = h.point + h.normal * kFootOffWall;
    else if (animator != nullptr)
      animator->SetIKPositionWeight(goal, 0.0f);
  };
  foot(*LFoot, leftFootPosition, AvatarIKGoal::LeftFoot);
  foot(*RFoot, rightFootPosition, AvatarIKGoal::RightFoot);
}

void ClimbController::onAnimatorIK(int /*layerIndex*/) {
  platform::Animator* animator = characterAnimation != nullptr ? characterAnimation->animator : nullptr;
  if (animator == nullptr) return;
  const auto weights = [animator](std::initializer_list<AvatarIKGoal> goals, float w) {
    for (AvatarIKGoal g : goals) animator->SetIKPositionWeight(g, w);
  };
  if (!onLedge) {
    // With the weights at 0 the limbs follow the clip, so IK does not pull against the target
    // matching during a grab, hop or climb-up.
    weights({AvatarIKGoal::LeftHand, AvatarIKGoal::RightHand, AvatarIKGoal::LeftFoot, AvatarIKGoal::RightFoot}, 0.0f);
    return;
  }
  weights({AvatarIKGoal::LeftHand, AvatarIKGoal::RightHand}, 1.0f);
  CalculateIKPositions(AvatarIKGoal::LeftHand, leftHandPosition);
  CalculateIKPositions(AvatarIKGoal::RightHand, rightHandPosition);
  if (!wallFound) {
    weights({AvatarIKGoal::LeftFoot, AvatarIKGoal::RightFoot}, 0.0f);
  } else if (curClimbState == ClimbState::BHanging) {
    weights({AvatarIKGoal::LeftFoot, AvatarIKGoal::RightFoot}, 1.0f);
    CalculateIKPositions(AvatarIKGoal::LeftFoot, leftFootPosition);
    CalculateIKPositions(AvatarIKGoal::RightFoot, rightFootPosition);
  }
}

// Takes only the depth from the contact. With an animated point at local (0.2, 1.5, 0.1) and a
// contact at (0.25, 1.4, 0.3) the goal is (0.2, 1.5, 0.3): the limb keeps its animated swing but
// touches the surface.
void ClimbController::CalculateIKPositions(AvatarIKGoal IKGoal, Vec3 IKPosition) {
  platform::Animator& animator = *characterAnimation->animator;
  const Vec3 animated = animator.GetIKPosition(IKGoal);
  if (IsZero(IKPosition)) {
    animator.SetIKPosition(IKGoal, animated);  // the limb stays where the animation has it
    return;
  }
  const platform::Transform& t = transform();
  const Vec3 a = t.InverseTransformPoint(animated);
  const Vec3 c = t.InverseTransformPoint(IKPosition);
  animator.SetIKPosition(IKGoal, t.TransformPoint({a.x, a.y, c.z}));
}

// Brings curClimbState into line with wallFound, which the probes and JumpToLedge change on their
// own. HangMovement gets the result, so this must run before it.
void ClimbController::ChangeBracedFreeHang() {
  if (!curLedge) return;
  bool changed = false;
  if (wallFound && curClimbState != ClimbState::BHanging) {
    curClimbState = ClimbState::BHanging;
    changed = true;
  } else if (!wallFound && curClimbState != ClimbState::FHanging) {
    curClimbState = ClimbState::FHanging;
    changed = true;
  }
  // Recorded once, at the change, so the hand is matched to a fixed spot at the ledge's height
  // while the body swings.
  if (changed) HandPosition = AtHeight(LHand->position(), curLedge->transform().position().y);
  const platform::AnimatorStateInfo& state = characterAnimation->animState;
  if (state.IsName("Free Hang To Braced") || state.IsName("Braced To FreeHang"))
    characterAnimation->SetMatchTarget(AvatarTarget::LeftHand, HandPosition, transform().rotation(), Vec3{0.0f},
                                       0.0f, 0.001f);
}

bool ClimbController::ClimbFromLedge() {
  const Vec3 origin{(leftHandPosition.x + rightHandPosition.x) * 0.5f, leftHandPosition.y,
                    (leftHandPosition.z + rightHandPosition.z) * 0.5f};
  RaycastHit hit;
  if (!characterDetection->ThrowClimbRay(origin, transform().forward(), IKHandRayLength, hit)) return false;
  if (curClimbState == ClimbState::BHanging) {
    characterAnimation->BracedClimb();
    startTime = 0.7f;
  } else {
    characterAnimation->FreeClimb();
    startTime = 0.8f;
  }
  endTime = 1.0f;
  target = hit.point;
  targetRot = transform().rotation();
  onLedge = false;
  toLedge = true;
  NewOffset(false);
  return true;
}

void ClimbController::JumpToLedge(float horizontal, float vertical, bool drop) {
  if (horizontal == 0.0f && vertical == 0.0f) return;
  // Starts from the hand nearer the blocked end: the right one after running out of ledge to the
  // right, otherwise the left.
  const Vec3 hand = horizontalMovement > 0.0f && reachedEnd ? rightHandPosition : leftHandPosition;
  const HandlePoints* points = LedgePoints(curLedge.get());
  if (points == nullptr) return;
  Point* from = points->GetClosestPoint(hand);
  if (from == nullptr) return;
  const platform::Ref<Point> previous = currentPoint;
  currentPoint = from;
  float xDistance = 0.0f;
  const Neighbour* n = CandidatePointOnDirection({horizontal, vertical, 0.0f}, from, from->neighbours, xDistance, drop);
  if (n == nullptr) return;
  Point& to = *n->target;
  const platform::Transform* ledgeParent = to.transform().parent();
  // The ledge is expected two levels above its point: ledge, then the set, then the point.
  const platform::Transform* ledge = ledgeParent != nullptr ? ledgeParent->parent() : nullptr;
  if (ledge == nullptr) {  // a point outside a ledge's set is no hold
    currentPoint = previous;
    return;
  }
  curLedge = &ledge->gameObject();
  target = to.transform().position();
  // Here the facing comes from the ledge object itself, as there is no ray hit to take a normal
  // from.
  targetRot = ledge->rotation();
  targetPoint = to;
  if (const HandlePoints* next = LedgePoints(curLedge.get()); next != nullptr && next->furthestRight == &to)
    target -= math::Rotate(to.transform().rotation(), {kRightEndShift, 0.0f, 0.0f});
  onLedge = false;
  toLedge = true;
  jumping = true;
  Vec3 dir = n->direction;
  // A nearly vertical hop counts as purely vertical: with xDistance 0.2, a direction of (1, 1, 0)
  // becomes (0, 1, 0). A sideways hop has dir.y of 0 and keeps its x.
  if (-smallHopMaxDistance < xDistance && xDistance < smallHopMaxDistance && dir.y != 0.0f) dir.x = 0.0f;
  // Tells ClimbUpdate and ChangeBracedFreeHang whether the feet will meet a wall at the
  // destination; curClimbState still describes the hang being left.
  wallFound = characterDetection->FindFootCollision(target, targetRot, -to.transform().forward());
  characterAnimation->LedgeToLedge(curClimbState, dir, startTime, endTime);
}

// Returns the neighbour whose direction lies closest to the stick, within 40 degrees, or null. The
// pointer leads into candidatePoints and lasts only as long as that vector is unchanged. xDistance
// is written only when a candidate is taken.
const Neighbour* ClimbController::CandidatePointOnDirection(Vec3 inputDirection, const Point* from,
                                                            const std::vector<Neighbour>& candidatePoints,
                                                            float& xDistance, bool drop) const {
  if (from == nullptr) return nullptr;
  const Vec3 u = Normalised(inputDirection);
  const platform::Transform& f = from->transform();
  const Neighbour* result = nullptr;
  float best = std::numeric_limits<float>::infinity();
  for (const Neighbour& n : candidatePoints) {
    const Point* to = n.target.get();
    if (to == nullptr) continue;
    const float dy = to->transform().position().y - f.position().y;
    // Height is compared in world space. On a jump a point 0.5 lower stays in and one 0.7 lower is
    // skipped; on a drop a point at equal height is skipped too.
    if (drop ? !(dy < 0.0f) : dy < -kJumpMaxDrop) continue;
    const Vec3 v = f.InverseTransformDirection(to->transform().position() - f.position());
    // Depth is removed so that the angle is taken in the plane of the stick. For a stick of (1,
    // 0), a point at (1, 0.5) is 27 degrees off and qualifies, one at (1, 1) is 45 off and does
    // not. A zero vector gives 90 degrees and drops out.
    const Vec3 w = Normalised({v.x, v.y, 0.0f});
    // Rounding can take the dot of two unit vectors past 1; acos would give NaN.
    const float angle = glm::degrees(std::acos(std::clamp(glm::dot(u, w), -1.0f, 1.0f)));
    if (angle < best && std::abs(angle) < kMaxHopAngle) {
      best = angle;
      result = &n;
      xDistance = v.x;
    }
  }
  return result;
}

}  // namespace Climbing
