#pragma once

#include "platform/core/behaviour.hpp"

namespace platform {
class Rigidbody;
}

// Registers the ball in the hub, holds its rotation while a respawn settles, and carries the
// values the chase cameras read (scene data; no ball code writes them).
class PlayerBall : public platform::Behaviour {
 public:
  float speed = 0.0f;
  int direction = 0;
  platform::Ref<platform::Rigidbody> rigidBody;

  void OnFirstFrame() override;
  void OnFrame() override;
};
