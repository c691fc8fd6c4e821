#pragma once

#include <cstdint>

#include "platform/camera_rig/virtual_camera.hpp"
#include "platform/core/layers.hpp"

namespace platform {

// Beside a virtual camera: keeps static level geometry from coming between the camera and the
// point it looks at. After the last stage it casts a line from the look-at point (the camera's
// LookAt, else its Follow) to where the camera wants to be, against `collideAgainst` less
// `ignoreLayers` (the followed character's own layer, say); triggers and colliders on a body
// are passed through, so only static geometry counts. On a hit the camera moves in along that
// line to `margin` in front of the surface (at most to the look-at point), at once, so no wall
// is ever seen from inside; once the way is clear again it eases back out. The orientation is
// kept, and with it where the look-at point appears in the picture.
class CameraCollider final : public RigExtension {
 public:
  LayerMask collideAgainst = LayerMask::DefaultRaycast();
  LayerMask ignoreLayers = LayerMask::Nothing();
  float margin = 0.2f;        // kept from the surface hit, measured along its normal
  float easeOutTime = 0.25f;  // seconds in which the camera wins back about 63% of the way

  // Whether the last state built was held in front of an obstacle or is still easing out.
  bool IsPulledIn() const { return held_ >= 0.0f; }

  void PostPipelineStageCallback(VirtualCameraBase& vcam, PipelineStage stage, CameraState& state,
                                 float deltaTime) override;

  // The distance from `from` along the way to `to` that the camera may come (the whole way
  // when nothing static is in it); no state, for tools and for tests.
  float ClearDistance(Vec3 from, Vec3 to);

 private:
  // The distance from the look-at point held in frame `heldAt_` (negative when free), and the
  // one held the frame before, which a second build in the same frame eases from again. A camera
  // that was not live in the frame before starts afresh.
  float held_ = -1.0f;
  float before_ = -1.0f;
  std::int64_t heldAt_ = -2;
};

}  // namespace platform
