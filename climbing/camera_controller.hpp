#pragma once

#include "platform/camera_rig/virtual_camera.hpp"
#include "platform/core/behaviour.hpp"

namespace Climbing {

// On the free-look camera's object: blends the camera-offset extension beside it between the
// walking offset and the hanging one when the ledge climbing asks. Each frame of a blend moves
// the offset toward the goal by the blend's progress, so it eases out and lands exactly on the
// goal in the frame the progress reaches 1. Without the extension beside it, it does nothing
// (the instance the character's own object carries stays idle this way).
class CameraController final : public platform::Behaviour {
 public:
  platform::Vec3 _offset{0.0f};   // while the character hangs on a ledge
  platform::Vec3 _default{0.0f};  // at all other times
  float maxTime = 2.0f;           // seconds a blend takes; 0 or less lands in the next frame

  // Blends toward `_offset` (true) or `_default` (false), from where the offset stands now.
  void newOffset(bool offset);

  bool blending() const { return anim; }
  float progress() const { return curTime; }

  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  platform::Ref<platform::CameraOffset> cameraOffset;
  platform::Vec3 _target{0.0f};
  float curTime = 0.0f;  // 0 to 1
  bool anim = false;
  bool looked_up_ = false;
  bool reported_ = false;  // a missing extension is reported once
};

}  // namespace Climbing
