#include "obstacles/obstacles.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/rigidbody.hpp"

namespace Tinplate {

using platform::Vec3;

Vec3 MovablePlatform::GetVelocity(Vec3 /*worldPosition*/) { return velocity_; }

void MovablePlatform::OnFirstFrame() { platform::StartRoutine(*this, Travel()); }

// The travel ends for good here; a platform that no longer moves must not go on carrying riders
// at its last speed.
void MovablePlatform::OnDisabled() { velocity_ = Vec3(0.0f); }

platform::Routine MovablePlatform::Travel() {
  platform::Ref<platform::Transform> target = pointA;
  platform::Ref<platform::Rigidbody> body = GetComponent<platform::Rigidbody>();
  platform::WaitForSeconds pause(pauseDuration);
  co_await platform::NextPhysicsStep{};
  while (true) {
    const Vec3 here = transform().position(), there = target->position();
    if (platform::math::Distance(here, there) <= kArrivalDistance) {
      target = target == pointA ? pointB : pointA;
      velocity_ = Vec3(0.0f);
      co_await pause;
      continue;
    }
    const Vec3 next = platform::math::MoveTowards(here, there, world().time().fixedDeltaTime() * speed);
    velocity_ = platform::math::Normalize(next - here) * speed;
    body->MovePosition(next);
    co_await platform::NextPhysicsStep{};
  }
}

}  // namespace Tinplate
