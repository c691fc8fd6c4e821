/*
 * Moves its object in two phases split by landed_: a fall integrated from gravity, then an angle
 * advanced round circleCentre, which OnFirstFrame seeds from the starting position.
 */
#include "content/climbing/stand_in.hpp"

#include <cmath>

#include "platform/core/world.hpp"

namespace content::climbing {

namespace math = platform::math;
using platform::Vec3;

void StandInWalker::OnFirstFrame() {
  const Vec3 from = math::Flatten(transform().position() - circleCentre);
  // x comes before z, so angle 0 lies on +z, matching the sin and cos in OnFrame.
  angle_ = std::atan2(from.x, from.z);
}

void StandInWalker::OnFrame() {
  const float dt = world().time().deltaTime();
  Vec3 p = transform().position();
  if (!landed_) {
    fallSpeed_ += gravity * dt;
    p.y += fallSpeed_ * dt;
    if (p.y <= groundHeight) {
      p.y = groundHeight;
      landed_ = true;
    }
    transform().SetPosition(p);
    return;
  }
  // Distance over radius gives the angle: 1.5 / 4 is 0.375 radians a second.
  angle_ += walkSpeed / circleRadius * dt;
  const Vec3 onCircle(std::sin(angle_), 0.0f, std::cos(angle_));
  const Vec3 heading(std::cos(angle_), 0.0f, -std::sin(angle_));  // along the circle, clockwise from above
  transform().SetPositionAndRotation(circleCentre + onCircle * circleRadius + Vec3(0.0f, groundHeight, 0.0f),
                                     math::LookRotation(heading));
}

}  // namespace content::climbing
