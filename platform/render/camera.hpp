#pragma once

#include <memory>

#include "platform/core/behaviour.hpp"
#include "platform/math/color.hpp"
#include "platform/math/math.hpp"

namespace platform {

class RenderTexture;
class World;

// A half-line: origin plus a unit direction.
struct Ray {
  Vec3 origin{0.0f};
  Vec3 direction{0.0f, 0.0f, 1.0f};
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

// A camera's projection settings and the screen/viewport/world conversions that gameplay code,
// the UI and the renderer share. Screen pixels have their origin at the bottom-left, y up;
// viewport coordinates run 0..1 across the camera's own rect. Drawing is the renderer's
// business: enabled cameras draw in ascending depth, later ones over earlier ones.
class Camera : public Behaviour {
 public:
  // The normalised part of the screen (or target) a camera draws into.
  struct ViewRect {
    float x = 0.0f, y = 0.0f, width = 1.0f, height = 1.0f;
  };

  float fieldOfView = 60.0f;  // vertical, degrees
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view height in world units
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  float depth = 0.0f;
  ViewRect rect;
  // Draws into this texture instead of the screen when set.
  std::shared_ptr<RenderTexture> targetTexture;

  // The live camera on an active object tagged "MainCamera"; null when there is none.
  static Camera* main(World& world);

  // Size in pixels of what the camera draws into (the screen, or its target texture).
  Vec2 targetSize() const;
  // The camera's rect in target pixels: x, y, width, height.
  Vec4 pixelRect() const;
  float aspect() const;

  // Screen pixels (x right, y up) to viewport coordinates; z is kept.
  Vec3 ScreenToViewportPoint(Vec3 screen) const;
  Vec3 ViewportToScreenPoint(Vec3 viewport) const;
  // z of the result is the distance in front of the camera.
  Vec3 WorldToScreenPoint(Vec3 world_point) const;
  Vec3 WorldToViewportPoint(Vec3 world_point) const;
  // z of the input is the distance in front of the camera.
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }
  // From the near plane through the point, away from the camera.
  Ray ViewportPointToRay(Vec3 viewport) const;
  Ray ScreenPointToRay(Vec3 screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

  // OpenGL-convention matrices (the view looks down -z, clip depth -1..1); the one place where
  // the engine's +z-forward frame turns into the graphics API's.
  Mat4 worldToCameraMatrix() const;
  Mat4 projectionMatrix() const;
};

}  // namespace platform
