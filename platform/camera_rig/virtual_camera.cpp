/*
 * Computes what each virtual camera would show, in stages that build on one another. ComputeState
 * starts from the camera's own transform, lets Body place it and Aim turn it, and runs the
 * object's extensions after every stage. A stage without a target leaves the values it was given,
 * so the transform is the fallback. Enabling and disabling enter the camera in the rig and take it
 * out.
 */
#include "platform/camera_rig/virtual_camera.hpp"

#include "platform/camera_rig/camera_brain.hpp"
#include "platform/core/world.hpp"

namespace platform {

void RigExtension::PostPipelineStageCallback(VirtualCameraBase& /*vcam*/, PipelineStage /*stage*/,
                                             CameraState& /*state*/, float /*deltaTime*/) {}

CameraState VirtualCameraBase::ComputeState(float deltaTime) {
  CameraState state;
  state.RawPosition = transform().position();
  state.RawOrientation = transform().rotation();
  state.FieldOfView = fieldOfView;
  // Noise and Finalize do no work of their own; they exist as points for extensions to act,
  // Finalize seeing the result of all the others.
  for (PipelineStage stage : {PipelineStage::Body, PipelineStage::Aim, PipelineStage::Noise, PipelineStage::Finalize}) {
    if (stage == PipelineStage::Body) Body(state, deltaTime);
    if (stage == PipelineStage::Aim) Aim(state, deltaTime);
    // Index loop: an extension may add components to this object.
    const auto& components = gameObject().components();
    for (std::size_t i = 0; i < components.size(); ++i) {
      auto* extension = dynamic_cast<RigExtension*>(components[i].get());
      if (extension != nullptr && extension->enabled())
        Guard(extension, "PostPipelineStageCallback",
              [&] { extension->PostPipelineStageCallback(*this, stage, state, deltaTime); });
    }
  }
  return state;
}

void VirtualCameraBase::OnEnabled() { CameraRig::Of(world()).Add(*this); }
void VirtualCameraBase::OnDisabled() { CameraRig::Of(world()).Remove(*this); }

void VirtualCamera::Body(CameraState& state, float /*deltaTime*/) {
  if (!Follow) return;
  Vec3 offset = followOffset;
  if (binding == FollowBinding::TargetHeading) {
    // A target facing straight up or down has no heading: the world axes stand in.
    const Vec3 forward = math::Flatten(math::Forward(Follow->rotation()));
    // Only the offset is rotated, by the target's yaw alone, so a target that pitches or rolls
    // does not swing the camera up or down.
    if (!math::IsZero(forward)) offset = math::Rotate(math::LookRotation(forward), offset);
  }
  state.RawPosition = Follow->position() + offset;
}

void VirtualCamera::Aim(CameraState& state, float /*deltaTime*/) {
  // Measured from RawPosition as it stands after Body and its extensions, so Aim has to run after
  // them to keep the target centred.
  if (LookAt) state.RawOrientation = math::LookRotation(LookAt->position() - state.RawPosition);
}

Vec3 FreeLookCamera::OrbitOffset() const {
  const float y = math::Clamp01(verticalAxis.Value);
  const Orbit& top = orbits[0];
  const Orbit& middle = orbits[1];
  const Orbit& bottom = orbits[2];
  // Each half of the axis blends two neighbouring rings. With the default orbits, 0.75 is halfway
  // from middle to top, giving height 3.75 and radius 3; 0.5 is exactly the middle ring.
  const Orbit& from = y < 0.5f ? bottom : middle;
  const Orbit& to = y < 0.5f ? middle : top;
  const float t = y < 0.5f ? y * 2.0f : (y - 0.5f) * 2.0f;
  const float height = math::LerpUnclamped(from.height, to.height, t);
  const float radius = math::LerpUnclamped(from.radius, to.radius, t);
  // The radius is laid along negative z before the yaw, so the heading swings the camera around
  // the target while its height stays fixed.
  return math::Rotate(math::FromYaw(horizontalAxis.Value), Vec3(0.0f, height, -radius));
}

void FreeLookCamera::Body(CameraState& state, float /*deltaTime*/) {
  if (Follow) state.RawPosition = Follow->position() + OrbitOffset();
}

void FreeLookCamera::Aim(CameraState& state, float /*deltaTime*/) {
  const Transform* target = LookAtTarget();
  if (target != nullptr) state.RawOrientation = math::LookRotation(target->position() - state.RawPosition);
}

void CameraOffset::PostPipelineStageCallback(VirtualCameraBase& /*vcam*/, PipelineStage stage, CameraState& state,
                                             float /*deltaTime*/) {
  // The stage matters: after Aim the offset shifts the picture without turning the view, while
  // after Body it uses the orientation from before aiming, and Aim then turns back to the target.
  if (stage == applyAfter) state.RawPosition += math::Rotate(state.RawOrientation, offset);
}

}  // namespace platform
