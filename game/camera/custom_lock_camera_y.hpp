#pragma once

#include "platform/camera_rig/virtual_camera.hpp"

// Beside a virtual camera: pins the built camera's height, whatever the rig computed.
class CustomLockCameraY : public platform::RigExtension {
 public:
  float m_YPosition = 10.0f;

  void PostPipelineStageCallback(platform::VirtualCameraBase& vcam, platform::PipelineStage stage,
                                 platform::CameraState& state, float deltaTime) override;
};
