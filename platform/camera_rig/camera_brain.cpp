/*
 * Chooses which virtual camera is shown and writes its state to the real camera's object. Cameras
 * and brains register with the rig when enabled and leave when disabled, so the raw pointers it
 * holds depend on that pairing. On each Render the rig picks one live camera and hands it to every
 * brain, which computes that camera's state, blends it if needed and applies it.
 */
#include "platform/camera_rig/camera_brain.hpp"

#include <algorithm>

#include "platform/render/camera.hpp"

namespace platform {

void CameraBrain::OnEnabled() { CameraRig::Of(world()).Add(*this); }
void CameraBrain::OnDisabled() { CameraRig::Of(world()).Remove(*this); }

void CameraBrain::UpdateLive(VirtualCameraBase* live, float deltaTime) {
  if (live == nullptr) {
    // last_ and had_camera_ stay as they are, so a camera that goes live after a gap blends from
    // the last picture shown.
    active_ = Ref<VirtualCameraBase>();
    return;
  }
  if (active_.get() != live) {
    // The first camera is cut to; later changes blend from what was shown last.
    blend_from_ = last_;
    // A duration of 0 makes IsBlending() false at once, which is a cut. Since last_ holds the
    // blended result, a change in mid-blend continues from what is on screen.
    blend_duration_ = had_camera_ ? blendTime : 0.0f;
    blend_elapsed_ = 0.0f;
    active_ = Ref<VirtualCameraBase>(*live);
    had_camera_ = true;
  } else if (IsBlending()) {
    // Not advanced in the frame of the change, so the blend opens exactly on blend_from_ with t at
    // 0.
    blend_elapsed_ += deltaTime;
  }
  CameraState state = live->ComputeState(deltaTime);
  if (IsBlending()) {
    // IsBlending() guarantees a duration above 0 here. One second into a two-second blend gives
    // 0.5, with slow ends on either side.
    const float t = math::SmoothStep(0.0f, 1.0f, blend_elapsed_ / blend_duration_);
    state.RawPosition = math::LerpUnclamped(blend_from_.RawPosition, state.RawPosition, t);
    state.RawOrientation = math::Slerp(blend_from_.RawOrientation, state.RawOrientation, t);
    state.FieldOfView = math::LerpUnclamped(blend_from_.FieldOfView, state.FieldOfView, t);
  }
  Apply(state);
}

void CameraBrain::Apply(const CameraState& state) {
  last_ = state;
  transform().SetPositionAndRotation(state.RawPosition, state.RawOrientation);
  if (Camera* camera = GetComponent<Camera>()) camera->fieldOfView = state.FieldOfView;
}

void CameraRig::Render() {
  VirtualCameraBase* live = LiveCamera();
  const float dt = world().time().deltaTime();
  for (std::size_t i = 0; i < brains_.size(); ++i) {
    CameraBrain* brain = brains_[i];
    Guard(brain, "CameraBrain", [&] { brain->UpdateLive(live, dt); });
  }
}

VirtualCameraBase* CameraRig::LiveCamera() const {
  const Entry* best = nullptr;
  for (const Entry& e : cameras_)
    if (best == nullptr || e.vcam->Priority > best->vcam->Priority ||
        (e.vcam->Priority == best->vcam->Priority && e.since > best->since))
      best = &e;
  return best != nullptr ? best->vcam : nullptr;
}

// The growing clock gives each entry a distinct number, so equal priorities always have one
// winner, and enabling a camera again puts it ahead of its equals.
void CameraRig::Add(VirtualCameraBase& vcam) { cameras_.push_back({&vcam, ++clock_}); }
void CameraRig::Remove(VirtualCameraBase& vcam) {
  std::erase_if(cameras_, [&](const Entry& e) { return e.vcam == &vcam; });
}
void CameraRig::Add(CameraBrain& brain) { brains_.push_back(&brain); }
void CameraRig::Remove(CameraBrain& brain) { std::erase(brains_, &brain); }

}  // namespace platform
