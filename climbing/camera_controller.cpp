#include "climbing/camera_controller.hpp"

#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

namespace Climbing {

void CameraController::OnFirstFrame() {
  cameraOffset = GetComponent<platform::CameraOffset>();
  looked_up_ = true;
}

void CameraController::newOffset(bool offset) {
  // A call before the first frame finds the extension itself.
  if (!looked_up_) OnFirstFrame();
  if (!cameraOffset) {
    if (!reported_) platform::Log::Error(ToString() + ": no CameraOffset on its object; the offset stays");
    reported_ = true;
    return;
  }
  _target = offset ? _offset : _default;
  anim = true;
  curTime = 0.0f;
}

void CameraController::OnFrame() {
  if (!anim) return;
  if (!cameraOffset) {  // the extension went away mid-blend
    anim = false;
    return;
  }
  // `!(maxTime > 0)` also catches NaN: such a blend has no length and lands at once.
  const float step = maxTime > 0.0f ? world().time().deltaTime() / maxTime : 1.0f;
  curTime = platform::math::Clamp01(curTime + step);
  platform::Vec3& current = cameraOffset->offset;
  // In float a + (b - a) is not always b: the last step lands on the goal itself.
  current = curTime >= 1.0f ? _target : current + (_target - current) * curTime;
  if (curTime >= 1.0f) anim = false;
}

}  // namespace Climbing
