/*
 * Turns the pointer's viewport movement between frames into a yaw of the camera around its target,
 * while the button stays down.
 */
#include "game/camera/camera_movement.hpp"

#include "platform/render/camera.hpp"
#include "platform/core/world.hpp"
#include "platform/input/input.hpp"

void CameraMovement::OnFrame() {
  if (!links_.Check(*this, {{"cam", static_cast<bool>(cam)}, {"target", static_cast<bool>(target)}})) return;
  const platform::Input& input = platform::Input::Of(world());
  const platform::Vec2 mouse = input.mousePosition();
  const platform::Vec3 q = cam->ScreenToViewportPoint({mouse.x, mouse.y, 0.0f});
  // The press only records the start, so the view does not jump.
  if (input.GetMouseButtonDown(0)) {
    previousPosition = q;
  } else if (input.GetMouseButton(0)) {
    platform::Transform& view = cam->transform();
    // Order matters: stand on the target, turn, then back away along the new view axis.
    view.SetPosition(target->position());
    view.Rotate(platform::math::kUp, (q.x - previousPosition.x) * 180.0f, platform::Space::World);
    view.Translate({0.0f, 0.0f, -distanceToTarget}, platform::Space::Self);
    previousPosition = q;
  }
}
