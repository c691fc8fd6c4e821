/*
 * Finds the main camera and converts points between world, viewport and screen space. The
 * conversions share pixelRect and aspect, so a change to the rect, screen size or target texture
 * reaches them and the projection matrix at the next call. Nothing is cached.
 */
#include "platform/render/camera.hpp"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/world.hpp"
#include "platform/render/texture.hpp"

namespace platform {

Camera* Camera::main(World& world) {
  // Asked every frame: the first tagged object usually has it, so look there before listing all.
  if (SceneObject* first = world.FindWithTag("MainCamera"))
    for (const auto& c : first->components())
      if (auto* camera = dynamic_cast<Camera*>(c.get()); camera != nullptr && camera->isActiveAndEnabled())
        return camera;
  // Reached when the first tagged object has no live camera, for instance because it is disabled;
  // a later tagged object may still have one.
  for (SceneObject* o : world.FindObjectsWithTag("MainCamera")) {
    for (Camera* c : o->GetComponents<Camera>())
      if (c->isActiveAndEnabled()) return c;
  }
  return nullptr;
}

Vec2 Camera::targetSize() const {
  if (targetTexture) return {static_cast<float>(targetTexture->width()), static_cast<float>(targetTexture->height())};
  const Screen& s = world().screen();
  return {static_cast<float>(s.width), static_cast<float>(s.height)};
}

Vec4 Camera::pixelRect() const {
  const Vec2 size = targetSize();
  // A rect reaching past the target is cut to it, as the drawing is.
  const float x0 = math::Clamp01(rect.x), y0 = math::Clamp01(rect.y);
  // The far edges are clamped rather than the size: x = 0.5 with width 1 on an 800 pixel target
  // gives 400 pixels, not 800.
  const float x1 = math::Clamp01(rect.x + rect.width), y1 = math::Clamp01(rect.y + rect.height);
  return {x0 * size.x, y0 * size.y, (x1 - x0) * size.x, (y1 - y0) * size.y};
}

float Camera::aspect() const {
  const Vec4 r = pixelRect();
  // An empty rect falls back to a square aspect instead of dividing by zero.
  return r.w > 0.0f ? r.z / r.w : 1.0f;
}

Vec3 Camera::ScreenToViewportPoint(Vec3 screen) const {
  const Vec4 r = pixelRect();
  return {math::SafeDivide(screen.x - r.x, r.z), math::SafeDivide(screen.y - r.y, r.w), screen.z};
}

Vec3 Camera::ViewportToScreenPoint(Vec3 viewport) const {
  const Vec4 r = pixelRect();
  return {r.x + viewport.x * r.z, r.y + viewport.y * r.w, viewport.z};
}

Vec3 Camera::WorldToViewportPoint(Vec3 world_point) const {
  const Vec3 local = transform().InverseTransformPoint(world_point);  // +z is in front
  if (orthographic) {
    const float h = orthographicSize;
    const float w = h * aspect();
    return {0.5f + 0.5f * local.x / w, 0.5f + 0.5f * local.y / h, local.z};
  }
  // Half the view height at depth z is z * tan(fov / 2). With a 60 degree field of view and depth
  // 10 that is about 5.77, so a point 5.77 above the axis lands at viewport y = 1.
  const float tan_half = std::tan(glm::radians(fieldOfView) * 0.5f);
  // Only an exact zero is replaced. Points behind the camera keep their negative depth, which
  // mirrors x and y, so check the sign of the returned z before using them.
  const float depth_in_front = local.z != 0.0f ? local.z : 1e-6f;
  return {0.5f + 0.5f * local.x / (depth_in_front * tan_half * aspect()),
          0.5f + 0.5f * local.y / (depth_in_front * tan_half), local.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world_point) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world_point));
}

// Inverse of WorldToViewportPoint, so z must hold the wanted depth. In perspective, a depth of 0
// gives the camera's position for every x and y.
Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
  const float d = viewport.z;
  Vec3 local;
  if (orthographic) {
    const float h = orthographicSize;
    const float w = h * aspect();
    local = {(viewport.x - 0.5f) * 2.0f * w, (viewport.y - 0.5f) * 2.0f * h, d};
  } else {
    const float tan_half = std::tan(glm::radians(fieldOfView) * 0.5f);
    local = {(viewport.x - 0.5f) * 2.0f * d * tan_half * aspect(), (viewport.y - 0.5f) * 2.0f * d * tan_half, d};
  }
  return transform().TransformPoint(local);
}

Ray Camera::ViewportPointToRay(Vec3 viewport) const {
  const Vec3 on_near = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
  // Orthographic rays all run parallel to the view direction; perspective rays fan out from the
  // camera's position, which needs a near plane in front of it.
  if (orthographic) return {on_near, math::Normalize(transform().forward())};
  return {on_near, math::Normalize(on_near - transform().position())};
}

Mat4 Camera::worldToCameraMatrix() const {
  // Rigid part of the camera's pose only: scale must not distort the view.
  const Mat4 pose = glm::translate(Mat4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
  // The flip comes after the inverse, so it acts in camera space: a point 10 units ahead goes from
  // z = 10 to z = -10.
  return glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(pose);
}

Mat4 Camera::projectionMatrix() const {
  if (orthographic) {
    const float h = orthographicSize, w = h * aspect();
    return glm::ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
  }
  return glm::perspective(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

}  // namespace platform
