#pragma once

#include "platform/core/behaviour.hpp"
#include "platform/math/math.hpp"

namespace platform {

class World;

// A camera's projection settings and the screen/viewport conversions that gameplay code needs.
// Drawing is the renderer's business.
class Camera : public Behaviour {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view height in world units
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;

  // The live camera on an active object tagged "MainCamera"; null when there is none.
  static Camera* main(World& world);

  float aspect() const;
  // Screen pixels (x right, y up) to viewport coordinates in [0, 1]; z is kept.
  Vec3 ScreenToViewportPoint(Vec3 screen) const;
  Vec3 ViewportToScreenPoint(Vec3 viewport) const;
  // z of the result is the distance in front of the camera.
  Vec3 WorldToScreenPoint(Vec3 world_point) const;
  Vec3 WorldToViewportPoint(Vec3 world_point) const;
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
};

}  // namespace platform
