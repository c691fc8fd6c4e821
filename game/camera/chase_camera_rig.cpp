/*
 * Runs the steps shared by the chase rigs: finding the ball, switching the camera object, orbit
 * input, occlusion, the top view and the impact kick. The frame step acquires the ball and runs
 * down the shake; the late frame then lets the subclass place the view and resets it when the mode
 * differs from the last one. Drags and collisions only change stored orbit and kick values, which
 * the view code can pick up later. Position history kept between frames feeds the smoothing, so
 * code that moves the rig abruptly must refresh it.
 */
#include "game/camera/chase_camera_rig.hpp"

#include <algorithm>
#include <cmath>

#include "game/ball/player_ball.hpp"
#include "platform/render/camera.hpp"
#include "platform/core/world.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/ui/pointer.hpp"

namespace math = platform::math;
using platform::Quat;
using platform::Vec3;

void ChaseCameraRig::OnCreated() {
  platform::Camera* camera = GetComponentInChildren<platform::Camera>(true);
  thisCam = camera != nullptr ? platform::Ref<platform::Camera>(*camera) : platform::Ref<platform::Camera>();
}

void ChaseCameraRig::OnEnabled() {
  RaiseSpawned();
  lastFollowerPosition = transform().position();
  lastTargetPosition = transform().position();
}

// Both links are needed: playerRigid is copied from the ball in GetTarget and may still be empty
// when playerCar is set.
bool ChaseCameraRig::HasBall() const { return playerCar && playerRigid; }
// These accessors dereference without a check, so callers go through HasBall or LinksReady first.
platform::Transform& ChaseCameraRig::Ball() const { return playerCar->transform(); }
platform::Transform& ChaseCameraRig::Heading() const { return heading.get() != nullptr ? *heading : Ball(); }
platform::Transform& ChaseCameraRig::Cam() const { return thisCam->transform(); }

bool ChaseCameraRig::LinksReady() {
  return links_.Check(*this, {{"thisCam", static_cast<bool>(thisCam)}, {"pivot", static_cast<bool>(pivot)}});
}

void ChaseCameraRig::OnFrame() {
  if (isRendering) {
    if (thisCam && !thisCam->gameObject().activeInHierarchy()) thisCam->gameObject().SetActive(true);
    // Retried each frame until the ball has its body; nothing is fed to the subclass before that.
    if (!HasBall()) {
      GetTarget();
      return;
    }
    FeedBall();
    // One decrement a frame: a loop down to 0 would finish the shake at once, or never at a
    // time scale of 0.
    if (index > 0.0f) index -= 5.0f * time().deltaTime();
  } else if (thisCam && thisCam->gameObject().activeInHierarchy()) {
    thisCam->gameObject().SetActive(false);
  }
}

void ChaseCameraRig::OnLateFrame() {
  if (!HasBall() || !playerCar->gameObject().activeInHierarchy()) return;
  if (!LinksReady()) return;
  RunView();
  // Compared after RunView, so a mode that RunView itself changes is also reset in this frame.
  if (cameraMode != lastCameraMode) ResetCamera();
  lastCameraMode = cameraMode;
  autoChangeCameraTimer += time().deltaTime();
  if (autoChangeCameraTimer > 10.0f && useAutoChangeCamera) {
    autoChangeCameraTimer = 0.0f;
    ChangeCamera();
  }
}

// Null, or an object without a PlayerBall, empties playerCar; GetTarget then returns early and
// HasBall reports false.
void ChaseCameraRig::SetTarget(platform::SceneObject* player) {
  PlayerBall* ball = player != nullptr ? player->GetComponent<PlayerBall>() : nullptr;
  playerCar = ball != nullptr ? platform::Ref<PlayerBall>(*ball) : platform::Ref<PlayerBall>();
  GetTarget();
}

void ChaseCameraRig::GetTarget() {
  if (!playerCar) return;
  playerRigid = playerCar->rigidBody;
  if (LinksReady()) ResetCamera();
}

void ChaseCameraRig::RemoveTarget() {
  transform().SetParent(nullptr, true);
  playerCar = platform::Ref<PlayerBall>();
  playerRigid = platform::Ref<platform::Rigidbody>();
}

void ChaseCameraRig::OnDrag(const platform::PointerEventData& pointerData) {
  // A drag of 10 units at the default speed adds 10 * 7.5 * 0.02 = 1.5 degrees. Zeroing the timer
  // holds off the recentring in Orbit.
  orbitX += pointerData.delta.x * orbitXSpeed * 0.02f;
  orbitY -= pointerData.delta.y * orbitYSpeed * 0.02f;
  orbitResetTimer = 0.0f;
}

// Clears the tilt, kick and orbit, and restarts the smoothing history at the rig's present
// position so the next view does not ease from a stale one.
void ChaseCameraRig::ResetCamera() {
  TPSTiltAngle = 0.0f;
  collisionPos = math::kZero3;
  collisionRot = math::kIdentity;
  Cam().SetLocalPosition(math::kZero3);
  Cam().SetLocalRotation(math::kIdentity);
  pivot->transform().SetLocalPosition(collisionPos);
  pivot->transform().SetLocalRotation(collisionRot);
  lastFollowerPosition = transform().position();
  lastTargetPosition = targetPosition;
  orbitX = 0.0f;
  orbitY = 0.0f;
  thisCam->orthographic = false;
  if (cameraMode == CameraMode::TPS) transform().SetParent(nullptr, true);
}

void ChaseCameraRig::WantHeading() {
  const int ballDirection = playerCar->direction;
  // A change of travel direction drops the player's orbit, so the view swings round from a centred
  // state.
  if (ballDirection != lastDirection) {
    direction = ballDirection;
    orbitX = 0.0f;
    orbitY = 0.0f;
  }
  lastDirection = ballDirection;
  const float yaw = (direction == 1 ? 0.0f : 180.0f) + (useOrbitInTPSCameraMode ? orbitX : 0.0f);
  const float pitch = useOrbitInTPSCameraMode ? orbitY : 0.0f;
  // Yaw is applied before pitch, so the pitch tilts about the already turned right axis.
  wantedRotation = Heading().rotation() * math::AngleAxis(yaw, math::kUp) * math::AngleAxis(pitch, math::kRight);
  if (platform::Input::Of(world()).GetKey(platform::KeyCode::B))
    wantedRotation = wantedRotation * math::AngleAxis(180.0f, math::kUp);
  wantedHeight = Ball().position().y + TPSHeight;
  currentHeight = math::Lerp(currentHeight, wantedHeight, math::Clamp01(TPSHeightDamping * time().fixedDeltaTime()));
}

void ChaseCameraRig::Orbit() {
  orbitY = math::Clamp(orbitY, minOrbitY, maxOrbitY);
  orbitRotation = math::Euler(orbitY, orbitX, 0.0f);
  // The timer gains only above speed 10 with the orbit more than 1 degree off centre; after two
  // seconds without a drag the view recentres.
  if (playerSpeed > 10.0f && std::abs(orbitX) > 1.0f) orbitResetTimer += time().deltaTime();
  if (playerSpeed > 10.0f && orbitResetTimer >= 2.0f) {
    orbitX = 0.0f;
    orbitY = 0.0f;
    orbitResetTimer = 0.0f;
  }
}

// One linecast decides, by its first hit alone: a trigger or one of the ball's own colliders
// counts as not blocked. The outputs are written only when they apply, so a caller must initialise
// hitTriggerOrBall to false.
bool ChaseCameraRig::Blocked(Vec3 from, platform::LayerMask mask, Vec3* point, Vec3* normal,
                             bool* hitTriggerOrBall) const {
  platform::RaycastHit hit;
  if (!platform::Physics::Linecast(world(), from, transform().position(), hit, mask,
                                   platform::QueryTriggerInteraction::Collide))
    return false;
  const bool ours = hit.collider->transform().IsChildOf(Ball());
  if (hit.collider->isTrigger() || ours) {
    if (hitTriggerOrBall != nullptr) *hitTriggerOrBall = true;
    return false;
  }
  if (point != nullptr) *point = hit.point;
  if (normal != nullptr) *normal = hit.normal;
  return true;
}

void ChaseCameraRig::OccludeRay(Vec3 targetFollow) {
  Vec3 point, normal;
  // Moves the rig 0.2 off the surface along its normal, so it does not sit in the wall.
  if (Blocked(targetFollow, occlusionLayerMask, &point, &normal)) transform().SetPosition(point + normal * 0.2f);
}

bool ChaseCameraRig::Occluding(Vec3 targetFollow) const {
  return Blocked(targetFollow, platform::LayerMask::AllExcept("Player"), nullptr, nullptr);
}

void ChaseCameraRig::TopView() {
  // Uses the distanceOffset left by the previous call; the new one is worked out below.
  targetPosition = Ball().position() + Heading().forward() * distanceOffset;
  thisCam->orthographic = useOrthoForTopCamera;
  // Speed 50 gives k = 0.5, hence an offset of 5 and an orthographic size of 15 with the defaults;
  // from 100 upward both stay at their maximum.
  const float k = std::min(std::abs(playerSpeed) / 100.0f, 1.0f);
  distanceOffset = maximumZDistanceOffset * k;
  targetFieldOfView = minimumOrtSize + (maximumOrtSize - minimumOrtSize) * k;
  thisCam->orthographicSize = targetFieldOfView;
  transform().SetPosition(SmoothApproach(lastFollowerPosition, lastTargetPosition, targetPosition,
                                         std::max(std::abs(playerSpeed * 0.5f), 0.1f)));
  transform().SetEulerAngles(topCameraAngle);
  lastFollowerPosition = transform().position();
  lastTargetPosition = targetPosition;
  // The rig itself stays at the target point; the pivot carries the camera back along the rig's
  // view axis.
  pivot->transform().SetLocalPosition({0.0f, 0.0f, -topCameraDistance});
}

// Exponential following of a goal that moved in a straight line during the frame, solved exactly
// rather than stepped. With a still goal v is zero, and t = 1 leaves about 37% of the distance.
Vec3 ChaseCameraRig::SmoothApproach(Vec3 pastPosition, Vec3 pastTargetPosition, Vec3 goal, float delta) const {
  const Vec3 current = transform().position();
  auto same = [](Vec3 a, Vec3 b) { return math::Distance(a, b) < 0.00001f; };
  // A zero vector here means history not yet recorded, so the rig stays where it is, as it does
  // when time is stopped.
  if (time().timeScale() == 0.0f || delta == 0.0f || !std::isfinite(delta) || same(pastPosition, math::kZero3) ||
      same(pastTargetPosition, math::kZero3) || same(goal, math::kZero3))
    return current;
  // The small addend keeps the division by t below finite when the frame time is zero.
  const float t = time().deltaTime() * delta + 0.00001f;
  const Vec3 v = (goal - pastTargetPosition) / t;
  const Vec3 f = pastPosition - pastTargetPosition + v;
  const Vec3 result = goal - v + f * std::exp(-t);
  if (result == math::kNegInfinity3 || result == math::kInfinity3 || result == math::kZero3) return current;
  return result;
}

void ChaseCameraRig::Collision(const platform::Collision& collision) {
  if (!isActiveAndEnabled() || !isRendering || cameraMode != CameraMode::TPS || collision.contactCount() == 0) return;
  if (!LinksReady()) return;
  const Vec3 u = transform().up();
  const Vec3 n = collision.GetContact(0).normal;
  // Weakens hits along the rig's up axis: a landing on flat ground scales to 0, a vertical wall
  // keeps the full velocity.
  const Vec3 w = collision.relativeVelocity * (1.0f - std::abs(math::Dot(u, n)));
  // The share of w along the contact normal, so a glancing scrape stays below the threshold of 5.
  const float d = math::Magnitude(w) * std::abs(math::Dot(n, math::Normalize(w)));
  if (d < 5.0f) return;
  collisionVector = transform().InverseTransformDirection(w) / 30.0f;
  // The position kick adds up over repeated hits, whereas the rotation kick is replaced by the
  // latest.
  collisionPos += collisionVector * -5.0f;
  collisionRot = math::Euler(-10.0f * collisionVector.z, -10.0f * collisionVector.y, -10.0f * collisionVector.x);
  targetFieldOfView = thisCam->fieldOfView - std::min(math::Magnitude(collision.relativeVelocity), 15.0f);
  // Past the threshold, d * 50 is at least 250, so the cap sets 10, which OnFrame runs down in
  // about two seconds.
  index = std::min(d * 50.0f, 10.0f);
}
