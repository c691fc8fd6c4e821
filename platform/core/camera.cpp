/*
 * Converts points between world, viewport and screen space from the camera's transform, its
 * projection settings and the world's screen size. World points go through camera-local space to
 * the viewport, whose centre is 0.5, and only then scale to pixels. Nothing is cached, so a new
 * screen size or field of view counts from the next call.
 */
#include "platform/core/camera.hpp"

#include <cmath>

#include "platform/core/world.hpp"

namespace platform {

Camera* Camera::main(World& world) {
  for (SceneObject* o : world.FindObjectsWithTag("MainCamera")) {
    for (Camera* c : o->GetComponents<Camera>())
      if (c->isActiveAndEnabled()) return c;
  }
  return nullptr;
}

// A height of zero or less gives 1 instead of dividing by zero.
float Camera::aspect() const {
  const Screen& s = world().screen();
  return s.height > 0 ? static_cast<float>(s.width) / static_cast<float>(s.height) : 1.0f;
}

Vec3 Camera::ScreenToViewportPoint(Vec3 screen) const {
  const Screen& s = world().screen();
  return {math::SafeDivide(screen.x, static_cast<float>(s.width)),
          math::SafeDivide(screen.y, static_cast<float>(s.height)), screen.z};
}

Vec3 Camera::ViewportToScreenPoint(Vec3 viewport) const {
  const Screen& s = world().screen();
  return {viewport.x * static_cast<float>(s.width), viewport.y * static_cast<float>(s.height), viewport.z};
}

Vec3 Camera::WorldToViewportPoint(Vec3 world_point) const {
  const Vec3 local = transform().InverseTransformPoint(world_point);  // +z is in front
  if (orthographic) {
    const float h = orthographicSize;
    // With a half height of 5 and an aspect of 2, w is 10, so local x = 5 lands at 0.5 + 0.5 * 5 /
    // 10 = 0.75.
    const float w = h * aspect();
    return {0.5f + 0.5f * local.x / w, 0.5f + 0.5f * local.y / h, local.z};
  }
  const float tan_half = std::tan(glm::radians(fieldOfView) * 0.5f);
  // A point in the camera's own plane would divide by zero; the tiny depth serves x and y only,
  // and the returned z stays 0.
  const float depth = local.z != 0.0f ? local.z : 1e-6f;
  return {0.5f + 0.5f * local.x / (depth * tan_half * aspect()), 0.5f + 0.5f * local.y / (depth * tan_half),
          local.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world_point) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world_point));
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
  // In perspective the offsets scale with this depth, so z = 0 gives the camera's position for any
  // x and y.
  const float depth = viewport.z;
  Vec3 local;
  if (orthographic) {
    const float h = orthographicSize;
    const float w = h * aspect();
    local = {(viewport.x - 0.5f) * 2.0f * w, (viewport.y - 0.5f) * 2.0f * h, depth};
  } else {
    const float tan_half = std::tan(glm::radians(fieldOfView) * 0.5f);
    local = {(viewport.x - 0.5f) * 2.0f * depth * tan_half * aspect(), (viewport.y - 0.5f) * 2.0f * depth * tan_half,
             depth};
  }
  return transform().TransformPoint(local);
}

}  // namespace platform
