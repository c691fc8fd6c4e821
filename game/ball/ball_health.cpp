/*
 * Takes a life at the first hit and ignores further hits until a delayed call, made by name,
 * clears the mark.
 */
#include "game/ball/ball_health.hpp"

#include "platform/scheduling/scheduler.hpp"

const platform::MethodTable* BallHealth::Methods() const {
  static const platform::MethodTable table{
      {"GetDamage", platform::Bind(&BallHealth::GetDamage)},
      {"ResetCollision", platform::Bind(&BallHealth::ResetCollision)},
      {"ResetDone", platform::Bind(&BallHealth::ResetDone)},
  };
  return &table;
}

void BallHealth::GetDamage() {
  if (IsDone) return;
  // The hit is marked even when the count is already -1.
  IsDone = true;
  if (LifeCount >= 0) --LifeCount;
}

void BallHealth::ResetCollision() { platform::Invoke(*this, "ResetDone", 2.0f); }

void BallHealth::ResetDone() { IsDone = false; }
