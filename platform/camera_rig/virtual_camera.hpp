#pragma once

#include "platform/core/behaviour.hpp"
#include "platform/core/object.hpp"
#include "platform/math/math.hpp"

namespace platform {

class Transform;
class VirtualCameraBase;

// The stages a virtual camera's state is built in, in this order.
enum class PipelineStage { Body = 0, Aim = 1, Noise = 2, Finalize = 3 };

// What a virtual camera would show: built afresh every frame through the stages.
struct CameraState {
  Vec3 RawPosition{0.0f};
  Quat RawOrientation = math::kIdentity;
  float FieldOfView = 60.0f;
};

// A component beside a virtual camera that adjusts the state the camera builds. The pipeline is
// a plain call, so tools can evaluate it outside a running frame as well.
class RigExtension : public Behaviour {
 public:
  // After each stage of `vcam`'s pipeline; `state` is the state being built.
  virtual void PostPipelineStageCallback(VirtualCameraBase& vcam, PipelineStage stage, CameraState& state,
                                         float deltaTime);
};

// A camera the rig can show. Of the live ones the one with the highest priority is shown (on
// a tie, the one made live last).
class VirtualCameraBase : public Behaviour {
 public:
  int Priority = 10;
  float fieldOfView = 60.0f;

  // Body, Aim, Noise, Finalize; after each, every enabled extension on this object.
  CameraState ComputeState(float deltaTime);
  void SetPriority(int priority) { Priority = priority; }
  // The point the camera keeps in view (its LookAt, else its Follow); null when it has none.
  virtual const Transform* LookAtTarget() const { return nullptr; }

  void OnEnabled() final;
  void OnDisabled() final;

 protected:
  virtual void Body(CameraState& state, float deltaTime) = 0;
  virtual void Aim(CameraState& state, float deltaTime) = 0;
};

// How a camera's follow offset is laid out: along the world axes, or along the followed
// target's heading (its yaw alone), so that "behind" stays behind as the target turns.
enum class FollowBinding { World, TargetHeading };

// A camera placed by its own transform, or at `Follow` + `followOffset`; it looks along its own
// rotation, or at `LookAt`.
class VirtualCamera final : public VirtualCameraBase {
 public:
  Ref<Transform> Follow;
  Ref<Transform> LookAt;
  Vec3 followOffset{0.0f};
  FollowBinding binding = FollowBinding::World;

  const Transform* LookAtTarget() const override { return LookAt ? LookAt.get() : Follow.get(); }

 protected:
  void Body(CameraState& state, float deltaTime) override;
  void Aim(CameraState& state, float deltaTime) override;
};

// One value of a rig's input axis; written by gameplay code.
struct AxisState {
  float Value = 0.0f;
};

// Orbits `Follow` on a surface through three rings (top, middle, bottom) and looks at `LookAt`
// (or `Follow`). The horizontal axis is the orbit's heading in degrees; the vertical axis picks
// the ring, 0 the bottom and 1 the top (values outside are read as the nearest end).
class FreeLookCamera final : public VirtualCameraBase {
 public:
  struct Orbit {
    float height;
    float radius;
  };
  Ref<Transform> Follow;
  Ref<Transform> LookAt;
  AxisState horizontalAxis;
  AxisState verticalAxis{0.5f};
  Orbit orbits[3] = {{5.0f, 2.0f}, {2.5f, 4.0f}, {0.5f, 2.5f}};  // top, middle, bottom

  // The offset from the followed point for the current axes.
  Vec3 OrbitOffset() const;
  const Transform* LookAtTarget() const override { return LookAt ? LookAt.get() : Follow.get(); }

 protected:
  void Body(CameraState& state, float deltaTime) override;
  void Aim(CameraState& state, float deltaTime) override;
};

// Moves the built camera by `offset` in its own axes after the stage `applyAfter`.
class CameraOffset final : public RigExtension {
 public:
  Vec3 offset{0.0f};
  PipelineStage applyAfter = PipelineStage::Aim;

  void PostPipelineStageCallback(VirtualCameraBase& vcam, PipelineStage stage, CameraState& state,
                                 float deltaTime) override;
};

}  // namespace platform
