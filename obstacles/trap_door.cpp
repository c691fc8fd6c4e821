/*
 * Runs one cycle of opening, holding and closing per trigger. The routine handle doubles as the
 * busy flag: OnCharacterTrigger sets it, calls made while it is set do nothing, and Open clears it
 * as its last step.
 */
#include "obstacles/obstacles.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/rigidbody.hpp"

namespace Tinplate {

using platform::Quat;

void TrapDoor::OnCharacterTrigger(Character& /*character*/) {
  // A routine cannot start on a door that is not live.
  if (!isActiveAndEnabled() || current_open_coroutine_ != nullptr) return;
  current_open_coroutine_ = platform::StartRoutine(*this, Open());
}

platform::Routine TrapDoor::Open() {
  co_await platform::WaitForSeconds(openDelay);
  platform::Ref<platform::Rigidbody> body = rotationRoot->gameObject().GetComponent<platform::Rigidbody>();
  const float half = openDuration * 0.5f;
  const float step = world().time().fixedDeltaTime();
  // Read after the delay: the leaf's pose at this moment is the one it returns to.
  const Quat closed = rotationRoot->rotation();
  const Quat opened = closed * platform::math::AngleAxis(openPosition, platform::math::Normalize(rotationAxis));
  co_await platform::NextPhysicsStep{};
  // With no duration the door snaps: the fraction would be 0/0.
  for (float left = half; half > 0.0f && left >= 0.0f; left -= step) {
    // left / half falls from 1 towards 0, so the blend goes from closed to opened.
    body->MoveRotation(platform::math::Slerp(opened, closed, left / half));
    co_await platform::NextPhysicsStep{};
  }
  // The steps may end short of 0; this asks for the exact pose, and is the whole move when the
  // door snaps.
  body->MoveRotation(opened);
  platform::WaitForSeconds hold(openedDuration);
  co_await hold;
  for (float left = half; half > 0.0f && left >= 0.0f; left -= step) {
    body->MoveRotation(platform::math::Slerp(closed, opened, left / half));
    co_await platform::NextPhysicsStep{};
  }
  body->MoveRotation(closed);
  current_open_coroutine_ = {};
}

}  // namespace Tinplate
