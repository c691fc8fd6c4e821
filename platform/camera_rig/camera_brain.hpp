#pragma once

#include <cstdint>
#include <vector>

#include "platform/camera_rig/virtual_camera.hpp"
#include "platform/core/world.hpp"

namespace platform {

// On the real camera's object: shows the live virtual camera, blending over `blendTime` seconds
// of game time when the live one changes. The rig writes the state in the render stage, after
// every late frame and before anything is drawn.
class CameraBrain final : public Behaviour {
 public:
  float blendTime = 2.0f;  // 0 cuts

  // The virtual camera shown now (the one blended to during a blend); null when none is live.
  VirtualCameraBase* ActiveVirtualCamera() const { return active_.get(); }
  bool IsBlending() const { return blend_elapsed_ < blend_duration_; }

  void OnEnabled() override;
  void OnDisabled() override;

  // Called by the rig once per frame.
  void UpdateLive(VirtualCameraBase* live, float deltaTime);

 private:
  void Apply(const CameraState& state);

  Ref<VirtualCameraBase> active_;
  CameraState last_{};
  CameraState blend_from_{};
  float blend_elapsed_ = 0.0f;
  float blend_duration_ = 0.0f;
  bool had_camera_ = false;
};

// The world's virtual cameras and brains; its render hook runs every brain before the renderer.
class CameraRig final : public WorldService {
 public:
  explicit CameraRig(World& world) : WorldService(world) {}
  int order() const override { return service_order::kCameraRig; }
  static CameraRig& Of(World& world) { return world.Service<CameraRig>(); }

  void Render() override;

  // The live virtual camera of the highest priority; null when none is live.
  VirtualCameraBase* LiveCamera() const;

  void Add(VirtualCameraBase& vcam);
  void Remove(VirtualCameraBase& vcam);
  void Add(CameraBrain& brain);
  void Remove(CameraBrain& brain);

 private:
  struct Entry {
    VirtualCameraBase* vcam;
    std::uint64_t since;  // when it was made live, for ties
  };
  std::vector<Entry> cameras_;
  std::vector<CameraBrain*> brains_;
  std::uint64_t clock_ = 0;
};

}  // namespace platform
