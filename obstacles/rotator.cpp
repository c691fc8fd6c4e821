/*
 * Gives the velocity of a point on a spinning surface, zero on the axis and growing with the
 * distance from it.
 */
#include "obstacles/obstacles.hpp"

namespace Tinplate {

platform::Vec3 Rotator::GetVelocity(platform::Vec3 worldPosition) {
  return rotationSpeed * platform::math::Cross(transform().up(), transform().position() - worldPosition);
}

}  // namespace Tinplate
