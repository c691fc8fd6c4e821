/*
 * Places the camera on each RunView according to the current mode: a chase that smooths its
 * rotation toward a wanted heading, a rotation-only heading view, a top view, or modes that leave
 * the rig where it stands. ChangeCamera advances the switch counter and may pick the mode that the
 * next RunView acts on. The chase settles its rotation first, derives the position from it, then
 * the aim from that position, and tests occlusion last.
 */
#include "game/camera/quor_cam.hpp"

#include "game/ball/player_ball.hpp"
#include "platform/render/camera.hpp"
#include "platform/core/log.hpp"
#include "platform/core/statics.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/rigidbody.hpp"

namespace math = platform::math;
using platform::Vec3;

Quor_Cam::onMoxCameraSpawned Quor_Cam::OnMoxCameraSpawned;

namespace {
// The event is static and outlives any single rig, so its listeners have to be cleared apart from
// a rig's lifetime.
const platform::StaticReset reset_spawned([] { Quor_Cam::OnMoxCameraSpawned.Clear(); });
}  // namespace

void Quor_Cam::RaiseSpawned() {
  if (!OnMoxCameraSpawned.empty()) OnMoxCameraSpawned.Invoke(gameObject());
}

void Quor_Cam::ChangeCamera() {
  // The counter wraps within 0 to 5. From 4 it goes to 5 and TOP when useTopCameraMode is set,
  // otherwise straight to 0 and TPS. Counts 1 to 4 leave cameraMode as it was.
  int n = cameraSwitchCount + 1;
  if (n >= 6) n = 0;
  if (n == 5) {
    if (useTopCameraMode) {
      cameraSwitchCount = 5;
      cameraMode = CameraMode::TOP;
      return;
    }
    n = 0;
  }
  cameraSwitchCount = n;
  if (n == 0) cameraMode = CameraMode::TPS;
}

void Quor_Cam::RunView() {
  switch (cameraMode) {
    case CameraMode::TPS:
      ChaseView();
      if (useOrbitInTPSCameraMode) Orbit();
      break;
    case CameraMode::FPS:
      HeadingView();
      if (useOrbitInHoodCameraMode) Orbit();
      break;
    case CameraMode::WHEEL:
    case CameraMode::CINEMATIC:
      // The fallback takes effect at the next RunView, since the switch has already chosen its
      // case.
      if (useOcclusion && Occluding(Ball().position())) cameraMode = CameraMode::TPS;
      break;
    case CameraMode::FIXED:
      break;
    case CameraMode::TOP:
      TopView();
      break;
  }
}

void Quor_Cam::ChaseView() {
  WantHeading();
  const float dt = time().deltaTime();
  // Up to one second of world time the rotation snaps to the heading, so the view does not swing
  // in from its initial value.
  if (time().time() > 1.0f)
    currentRotation = math::Lerp(currentRotation, wantedRotation, math::Clamp01(TPSRotationDamping * dt));
  else
    currentRotation = wantedRotation;
  // The first clamp gives mainly the direction, the last factor the strength: a playerVelocity.x
  // of -25 gives 1 * 0.5, half the full tilt, and 25 gives the same with the opposite sign.
  TPSTiltAngle = TPSTiltMultiplier * TPSTiltMaximum * math::Clamp(-playerVelocity.x, -1.0f, 1.0f) *
                 std::min(std::abs(playerVelocity.x) / 50.0f, 1.0f);
  // The factor 3.6 turns metres per second into km/h, so k reaches 1 at 100 km/h. There s is 0.75,
  // which draws the camera in to three quarters of its distance and height.
  const float k = std::min(math::Magnitude(playerRigid->velocity()) * 3.6f / 100.0f, 1.0f);
  const float s = 1.0f - 0.25f * k;
  const Vec3 ball = Ball().position();
  targetPosition = ball - math::Forward(currentRotation) * TPSDistance * s + math::kUp * TPSHeight * s;
  transform().SetPosition(targetPosition);
  Cam().SetLocalPosition(math::Lerp(Cam().localPosition(), Vec3(TPSTiltAngle / 10.0f, 0.0f, 0.0f),
                                    math::Clamp01(3.0f * dt)));
  transform().LookAt(ball, math::kUp);
  // Only the yaw is kept from LookAt, so it must be read after that call. Pitch comes from the
  // smoothed rotation and roll from the tilt, clamped because TPSTiltMultiplier can push it past
  // the maximum.
  const float yaw = transform().eulerAngles().y;
  const float pitch = math::EulerAngles(currentRotation).x + TPSPitchAngle * s;
  transform().SetEulerAngles({pitch, yaw, TPSYawAngle - math::Clamp(TPSTiltAngle, -TPSTiltMaximum, TPSTiltMaximum)});
  lastFollowerPosition = transform().position();
  lastTargetPosition = targetPosition;
  // This offset fades on unscaled time and so keeps settling while the game clock is stopped;
  // collisionRot waits for the clock.
  collisionPos = math::Lerp(collisionPos, math::kZero3, math::Clamp01(5.0f * time().unscaledDeltaTime()));
  if (dt != 0.0f) collisionRot = math::Lerp(collisionRot, math::kIdentity, math::Clamp01(5.0f * dt));
  platform::Log::Info("Follow me");
  if (useOcclusion) OccludeRay(ball);
}

void Quor_Cam::HeadingView() {
  const float dt = time().deltaTime();
  transform().SetRotation(math::Lerp(transform().rotation(), Heading().rotation() * orbitRotation, math::Clamp01(5.0f * dt)));
  // The camera also yaws inside the rig by the ball's x velocity, at most 25 degrees either way:
  // 40 still gives 25.
  Cam().SetLocalRotation(math::Lerp(Cam().localRotation(), math::FromYaw(math::Clamp(playerVelocity.x, -25.0f, 25.0f)),
                                    math::Clamp01(3.0f * dt)));
}
