#pragma once

#include "platform/core/behaviour.hpp"
#include "platform/core/transform.hpp"
#include "platform/tween/tween.hpp"

namespace platform {
class Rigidbody;
}

// Puts the ball back on a spawn point (level start, fail zone, skip), holds it for a moment and
// hands it back to physics. Remembers the respawn point that checkpoints move along the level.
class BallSpawnController : public platform::Behaviour {
 public:
  static platform::Ref<BallSpawnController> Instance;

  platform::Ref<platform::Transform> ballSkin;  // the ball's visible skin root; turned with the ball
  platform::Ref<platform::Transform> lastSpawnPoint;
  platform::Ref<platform::Transform> secondaryPosition;  // the last checkpoint's second position

  void RespawnBall(bool forCheckPoint);
  void MakeUnKinmatics();
  void MakeUnkinematicsAndSetPoisition();

  const platform::MethodTable* Methods() const override;
  void OnCreated() override;
  void OnFirstFrame() override;

 private:
  void Release();

  platform::Ref<platform::Rigidbody> rigidbody;
  platform::Tween glide;  // the checkpoint glide to the second position, while it runs
};
