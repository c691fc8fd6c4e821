/*
 * Eases the camera along an arc to its goal, moving before aiming so LookAt uses the new position.
 */
#include "game/camera/custom_camera.hpp"

#include "platform/core/world.hpp"

void CustomCamera::OnFrame() {
  if (!links_.Check(*this, {{"target", static_cast<bool>(target)}})) return;
  platform::Transform& self = transform();
  self.SetPosition(platform::math::Slerp(self.position(), target->position() + positionOffset, smoother));
  self.LookAt(*target);
}
