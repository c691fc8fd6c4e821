/*
 * Follows the ball with a single chase view, and RunView does nothing in any other mode. FeedBall
 * refreshes the ball's speed and velocity, ChaseView works out a goal behind the ball and eases
 * the rig toward it, and ResetCamera re-seats the rig when the mode is TOP. Swipes come in through
 * a static event and are kept in InputVector. The car selection class is separate: it holds its
 * yaw in x and its pitch in y between drags and places itself around a target.
 */
#include "game/camera/quor_camera.hpp"

#include "game/ball/basic_swipe.hpp"
#include "game/ball/player_ball.hpp"
#include "platform/render/camera.hpp"
#include "platform/core/statics.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/rigidbody.hpp"

namespace math = platform::math;
using platform::Vec3;

Quor_Camera::onMoxCameraSpawned Quor_Camera::OnMoxCameraSpawned;

namespace {
const platform::StaticReset reset_spawned([] { Quor_Camera::OnMoxCameraSpawned.Clear(); });
}  // namespace

void Quor_Camera::RaiseSpawned() {
  if (!OnMoxCameraSpawned.empty()) OnMoxCameraSpawned.Invoke(gameObject());
}

// Bound to this rig, so the swipe never reaches a destroyed one.
void Quor_Camera::OnFirstFrame() { BasicSwipe::OnSwipe.Add(*this, &Quor_Camera::GetInput); }

void Quor_Camera::FeedBall() {
  // Clamp01 stops a long frame from overshooting: above 0.2 seconds the factor would pass 1.
  playerSpeed = math::Lerp(playerSpeed, playerCar->speed, math::Clamp01(5.0f * time().deltaTime()));
  playerVelocity = playerRigid->velocity();
}

void Quor_Camera::ChangeCamera() {
  // The counter runs from 0 to 5 and wraps. Only 0 sets a mode; the other counts leave cameraMode
  // alone.
  int n = cameraSwitchCount + 1;
  if (n > 5) n = 0;
  cameraSwitchCount = n;
  if (n == 0) cameraMode = CameraMode::TPS;
}

void Quor_Camera::RunView() {
  if (cameraMode != CameraMode::TPS) return;
  ChaseView();
  if (useOrbitInTPSCameraMode) Orbit();
}

void Quor_Camera::ChaseView() {
  WantHeading();
  const float dt = time().deltaTime();
  const float speed = math::Magnitude(playerRigid->velocity());
  // At a speed of 2.5 or less the rotation is held, so a ball that is nearly at rest does not turn
  // the view.
  if (time().time() > 1.0f && speed > 2.5f)
    currentRotation = math::Lerp(currentRotation, wantedRotation, math::Clamp01(TPSRotationDamping * dt));
  const Vec3 ball = Ball().position();
  targetPosition = ball - math::Forward(currentRotation) * TPSDistance + math::kUp * TPSHeight;
  if (math::Distance(transform().position(), ball) > startFollowLimit) isFollowingTarget = true;
  if (useOcclusion) {
    bool triggerOrBall = false;
    // A blocked view raises the goal by one more TPSHeight. This has to come before the move
    // below, which eases toward the goal.
    if (Blocked(ball, occlusionLayerMask, nullptr, nullptr, &triggerOrBall)) targetPosition.y += TPSHeight;
    if (triggerOrBall) occlusionOffSet = 0.0f;
  }
  const float a = std::min(speed / 40.0f, 1.0f);
  // The rate runs linearly from 8 at rest to positionSmoothing at speed 40 and above. With
  // positionSmoothing at 1, a speed of 20 gives 8 + 0.5 * (1 - 8) = 4.5.
  const float rate = 8.0f + a * (positionSmoothing - 8.0f);
  transform().SetPosition(math::Slerp(transform().position(), targetPosition, math::Clamp01(dt * rate)));
  transform().LookAt(ball, math::kUp);
  Vec3 e = transform().eulerAngles();
  // The extra pitch is added on top of the aim, so it must follow LookAt, which would overwrite
  // it.
  e.x += TPSPitchAngle;
  transform().SetEulerAngles(e);
  lastFollowerPosition = transform().position();
  lastTargetPosition = targetPosition;
}

void Quor_Camera::ResetCamera() {
  ChaseCameraRig::ResetCamera();
  if (cameraMode != CameraMode::TOP) return;
  transform().SetParent(nullptr, true);
  targetFieldOfView = minimumOrtSize;
  pivot->transform().SetLocalPosition(math::kZero3);
  pivot->transform().SetLocalRotation(math::kIdentity);
  // The offset along the heading goes into targetPosition only; the rig itself is put right on the
  // ball.
  targetPosition = Ball().position() + Heading().forward() * distanceOffset;
  transform().SetPosition(Ball().position());
  lastFollowerPosition = Ball().position();
  lastTargetPosition = targetPosition;
}

void Quor_CameraCarSelection::OnFirstFrame() {
  const Vec3 e = transform().eulerAngles();
  // Taking the yaw from the placed object lets the first drag turn on from there instead of
  // jumping to 0.
  x = e.y;
  y = e.x;
}

float Quor_CameraCarSelection::ClampAngle(float angle, float min, float max) {
  // Only one turn is taken off: with limits -20 and 80, 400 becomes 40 and stays, while 800
  // becomes 440 and is clamped to 80.
  if (angle < -360.0f) angle += 360.0f;
  if (angle > 360.0f) angle -= 360.0f;
  return math::Clamp(angle, min, max);
}

void Quor_CameraCarSelection::OnDrag(platform::Vec2 swipe) {
  if (!links_.Check(*this, {{"target", static_cast<bool>(target)}})) return;
  // With xSpeed at 250, one unit of horizontal swipe turns the view by 250 * 0.02 = 5 degrees.
  x += swipe.x * xSpeed * 0.02f;
  y = ClampAngle(y, yMinLimit, yMaxLimit);
  const platform::Quat rotation = math::Euler(y, x, 0.0f);
  transform().SetRotation(rotation);
  // The same rotation turns the object and carries its offset round the target, so it keeps facing
  // the target at a constant distance.
  transform().SetPosition(target->position() + math::Rotate(rotation, Vec3(0.0f, 0.0f, -distance)));
  selfTurn = false;
  selfTurnTime = 0.0f;
}
