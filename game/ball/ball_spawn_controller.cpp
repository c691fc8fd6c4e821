/*
 * A respawn freezes the body, puts it on lastSpawnPoint and then either releases it at once or,
 * for a checkpoint with a second position, waits a second and glides there before the release.
 * Release returns the ball to physics and, a second later, has the hub's forceControlRotation flag
 * dropped.
 */
#include "game/ball/ball_spawn_controller.hpp"

#include "game/state/game_manager.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/scheduling/scheduler.hpp"

platform::Ref<BallSpawnController> BallSpawnController::Instance;

const platform::MethodTable* BallSpawnController::Methods() const {
  static const platform::MethodTable table{
      {"MakeUnKinmatics", platform::Bind(&BallSpawnController::MakeUnKinmatics)},
      {"MakeUnkinematicsAndSetPoisition", platform::Bind(&BallSpawnController::MakeUnkinematicsAndSetPoisition)},
  };
  return &table;
}

void BallSpawnController::OnCreated() {
  // The first instance keeps the slot; one created while it is set changes nothing.
  if (!Instance) Instance = this;
}

void BallSpawnController::OnFirstFrame() { rigidbody = GetComponent<platform::Rigidbody>(); }

void BallSpawnController::RespawnBall(bool forCheckPoint) {
  // A newer respawn supersedes a checkpoint glide still pending or running, so the ball is never
  // dragged toward a point of a level that is being replaced.
  platform::CancelInvoke(*this, "MakeUnkinematicsAndSetPoisition");
  glide.Kill();

  rigidbody->SetVelocity(platform::Vec3(0.0f));
  rigidbody->SetIsKinematic(true);
  const platform::Quat rotation = lastSpawnPoint->rotation();
  transform().SetPosition(lastSpawnPoint->position());
  transform().SetRotation(rotation);
  ballSkin->SetRotation(rotation);
  GameManager::Instance().forceControlRotation = true;

  if (!secondaryPosition || !forCheckPoint) {
    // Forgotten here, so a later checkpoint respawn also releases at once until a new second
    // position is set.
    secondaryPosition = nullptr;
    Release();
  } else {
    platform::Invoke(*this, "MakeUnkinematicsAndSetPoisition", 1.0f);
  }
}

void BallSpawnController::Release() {
  rigidbody->SetIsKinematic(false);
  // The ball starts from rest, without speed or spin left over from before the respawn.
  rigidbody->SetVelocity(platform::Vec3(0.0f));
  rigidbody->SetAngularVelocity(platform::Vec3(0.0f));
  // After a checkpoint glide the flag thus drops about 1 + 0.5 + 1 = 2.5 seconds after the respawn
  // began.
  platform::Invoke(*this, "MakeUnKinmatics", 1.0f);
}

void BallSpawnController::MakeUnkinematicsAndSetPoisition() {
  platform::Transform* target = secondaryPosition.get();
  if (target == nullptr) {  // the checkpoint went with its level
    Release();
    return;
  }
  glide = platform::tween::Move(transform(), target->position(), 0.5f);
  const platform::Quat rotation = target->rotation();
  transform().SetRotation(rotation);
  ballSkin->SetRotation(rotation);
  glide.OnComplete([this] { Release(); });
}

void BallSpawnController::MakeUnKinmatics() { GameManager::Instance().forceControlRotation = false; }
