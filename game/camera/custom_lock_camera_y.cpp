/*
 * Overwrites only the height, and only in the Finalize stage, so earlier stages cannot replace it
 * afterwards.
 */
#include "game/camera/custom_lock_camera_y.hpp"

void CustomLockCameraY::PostPipelineStageCallback(platform::VirtualCameraBase& /*vcam*/,
                                                  platform::PipelineStage stage, platform::CameraState& state,
                                                  float /*deltaTime*/) {
  if (stage == platform::PipelineStage::Finalize) state.RawPosition.y = m_YPosition;
}
