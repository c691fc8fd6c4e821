#pragma once

#include "platform/math/math.hpp"

// The climbing code's small vector tests, shared by the hub and the mover.
namespace Climbing {

// Equal within 1e-10 in squared length.
inline bool Same(platform::Vec3 a, platform::Vec3 b) {
  const platform::Vec3 d = a - b;
  return glm::dot(d, d) < 1e-10f;
}

// Unit length, or zero when the length is 1e-5 or less.
inline platform::Vec3 UnitOrZero(platform::Vec3 v) {
  const float length = glm::length(v);
  return length > 1e-5f ? v / length : platform::Vec3(0.0f);
}

}  // namespace Climbing
