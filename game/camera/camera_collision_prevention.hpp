#pragma once

#include "game/camera/required_links.hpp"
#include "platform/core/behaviour.hpp"
#include "platform/core/layers.hpp"
#include "platform/core/object.hpp"
#include "platform/math/math.hpp"

namespace platform {
class Transform;
}

// Keeps a fixed world offset to `target` and comes in front of whatever lies behind it on the
// camera's view line.
class CameraCollisionPrevention : public platform::Behaviour {
 public:
  platform::Ref<platform::Transform> target;
  platform::LayerMask collisionLayer = platform::LayerMask::DefaultRaycast();
  float collisionRadius = 0.2f;
  float minDistance = 2.0f;
  float maxDistance = 10.0f;
  float smoothSpeed = 5.0f;

  platform::Vec3 offset{0.0f};
  platform::Vec3 desiredPosition{0.0f};

  void OnFirstFrame() override;
  void OnLateFrame() override;

 private:
  RequiredLinks links_;
  bool started_ = false;
};
