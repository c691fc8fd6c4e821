#pragma once

#include "platform/core/behaviour.hpp"

// A small life counter with a hit cool-down, driven by designer-wired events.
class BallHealth : public platform::Behaviour {
 public:
  int LifeCount = 0;

  // One hit per cool-down; the count stops at -1.
  void GetDamage();
  // Clears the hit mark 2 s later.
  void ResetCollision();
  void ResetDone();

  bool isHitMarked() const { return IsDone; }
  const platform::MethodTable* Methods() const override;

 private:
  bool IsDone = false;
};
