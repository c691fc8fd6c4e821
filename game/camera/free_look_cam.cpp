/*
 * Keeps a target and trails a separate visual object with a camera hung from a pivot. The base
 * class refreshes a lost target at each of its run points and calls the follow step only at the
 * chosen one. FreeLookCam does its actual movement in the frame step instead, and its own
 * first-frame step replaces the base's, so its target lookup happens in Run.
 */
#include "game/camera/free_look_cam.hpp"

#include <algorithm>
#include <limits>

#include "game/ball/basic_swipe.hpp"
#include "platform/render/camera.hpp"
#include "platform/core/world.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/rigidbody.hpp"

namespace math = platform::math;
using platform::Vec3;

void AbstractTargetFollower::OnFirstFrame() {
  if (m_AutoTargetPlayer) FindAndTargetPlayer();
  if (!m_Target) return;
  platform::Rigidbody* body = m_Target->GetComponent<platform::Rigidbody>();
  targetRigidbody = body != nullptr ? platform::Ref<platform::Rigidbody>(*body) : platform::Ref<platform::Rigidbody>();
  // Bound to this follower, so the swipe never reaches a destroyed one.
  BasicSwipe::OnSwipe.Add(*this, &AbstractTargetFollower::GetSwipeInput);
}

void AbstractTargetFollower::Run(UpdateType at, float deltaTime) {
  // The lookup runs whichever update type is chosen, so an inactive or missing target is replaced
  // even when the follow step is not due.
  if (m_AutoTargetPlayer && (!m_Target || !m_Target->gameObject().activeInHierarchy())) FindAndTargetPlayer();
  if (m_UpdateType == at) FollowTarget(deltaTime);
}

void AbstractTargetFollower::OnPhysicsStep() { Run(UpdateType::PhysicsStep, time().deltaTime()); }
void AbstractTargetFollower::OnLateFrame() { Run(UpdateType::LateFrame, time().deltaTime()); }
void AbstractTargetFollower::ManualUpdate() { Run(UpdateType::Manual, time().deltaTime()); }

void AbstractTargetFollower::FindAndTargetPlayer() {
  // Finding no tagged object leaves the present target in place.
  if (platform::SceneObject* player = world().FindWithTag("Player")) SetTarget(&player->transform());
}

void AbstractTargetFollower::SetTarget(platform::Transform* newTransform) {
  m_Target = newTransform != nullptr ? platform::Ref<platform::Transform>(*newTransform) : platform::Ref<platform::Transform>();
}

void PivotBasedCameraRig::OnCreated() {
  if (platform::Camera* camera = GetComponentInChildren<platform::Camera>(true)) {
    m_Cam = camera->transform();
    if (platform::Transform* parent = m_Cam->parent()) m_Pivot = *parent;
  }
}

void FreeLookCam::OnCreated() {
  // The base step must come first, because it fills m_Pivot, whose starting angles are stored
  // below.
  PivotBasedCameraRig::OnCreated();
  SetCursor(m_LockCursor);
  if (m_Pivot) {
    m_PivotEulers = m_Pivot->eulerAngles();
    m_PivotTargetRot = m_Pivot->localRotation();
  }
  m_TransformTargetRot = transform().localRotation();
}

void FreeLookCam::SetCursor(bool locked) {
  platform::Input& input = platform::Input::Of(world());
  input.SetCursorLockState(locked ? platform::CursorLockMode::Locked : platform::CursorLockMode::None);
  input.SetCursorVisible(!locked);
}

void FreeLookCam::OnFirstFrame() {
  if (!links_.Check(*this, {{"m_Target", static_cast<bool>(m_Target)}, {"visual", static_cast<bool>(visual)}})) return;
  transform().SetPositionAndRotation(m_Target->position(), visual->rotation());
}

void FreeLookCam::OnFrame() {
  Follow();
  HandleRotationMovement();
  if (m_LockCursor && platform::Input::Of(world()).GetMouseButtonUp(0)) SetCursor(true);
}

// Gives the pointer back, since the lock would otherwise outlast this component.
void FreeLookCam::OnDisabled() { SetCursor(false); }

void FreeLookCam::FollowTarget(float /*deltaTime*/) {
  if (!m_Target) return;
}

void FreeLookCam::Follow() {
  if (!pivot_links_.Check(*this, {{"cameraPivot", static_cast<bool>(cameraPivot)}})) return;
  cameraPivot->SetPosition(cameraPivot->position() + positionOffset);
}

void FreeLookCam::HandleRotationMovement() {
  // The smallest normal float serves as zero here: a stopped time scale freezes the view.
  if (time().timeScale() < std::numeric_limits<float>::min()) return;
  if (!links_.Check(*this, {{"visual", static_cast<bool>(visual)},
                            {"rb", static_cast<bool>(rb)},
                            {"m_Pivot", static_cast<bool>(m_Pivot)}}))
    return;
  const platform::Input& input = platform::Input::Of(world());
  // Vertical movement counts only while the button is held; otherwise y is 0.
  const float y = input.GetAxis("Mouse Y") * (input.GetMouseButton(0) ? 1.0f : 0.0f);
  wantedRotation = visual->rotation() * math::AngleAxis(1.0f, math::kUp);
  static_cast<void>(rb->velocity());
  const float dt = time().deltaTime();
  // During the first second currentRotation stays as it is. Later, 2 * 0.02 covers 4% of the
  // remaining turn in a 0.02 s frame.
  if (time().time() > 1.0f) currentRotation = math::Lerp(currentRotation, wantedRotation, math::Clamp01(retDamper * dt));
  targetPosition = visual->position() - math::Forward(currentRotation);
  transform().SetPosition(math::Lerp(transform().position(), targetPosition, math::Clamp01(m_MoveSpeed * dt)));
  m_LookAngle = visual->eulerAngles().y;
  m_TransformTargetRot = math::Euler(0.0f, m_LookAngle, 0.0f);
  // With auto return the tilt follows y directly: 0.5 gives -22.5, -0.4 gives 30, and 0 levels it
  // at once. Without it the tilt accumulates, so y = 1 takes off 1.5 degrees, held between -45 and
  // 75.
  if (m_VerticalAutoReturn)
    m_TiltAngle = y > 0.0f ? -m_TiltMin * std::min(y, 1.0f) : m_TiltMax * std::min(-y, 1.0f);
  else
    m_TiltAngle = math::Clamp(m_TiltAngle - y * m_TurnSpeed, -m_TiltMin, m_TiltMax);
  // Only the tilt changes; the pivot keeps the other two angles it was created with.
  m_PivotTargetRot = math::Euler(m_TiltAngle, m_PivotEulers.y, m_PivotEulers.z);
  // At the default of 0 both rotations are written directly; a positive value aims the whole rig
  // at m_Target instead and leaves the pivot alone.
  if (m_TurnSmoothing > 0.0f) {
    if (m_Target) transform().LookAt(m_Target->position());
  } else {
    m_Pivot->SetLocalRotation(m_PivotTargetRot);
    transform().SetLocalRotation(m_TransformTargetRot);
  }
}
