#pragma once

#include <memory>
#include <vector>

#include "obstacles/character.hpp"
#include "platform/core/resources.hpp"
#include "platform/core/transform.hpp"
#include "platform/scheduling/routine.hpp"

// The kit's obstacles: they carry the character through IVelocityProvider, react to it through
// ICharacterFloorTrigger and stun it through Character::Stun.
namespace Tinplate {

// Fires stunning projectiles from `shootingPosition` along its forward axis at a fixed rhythm
// while enabled; its object carries an animator with a state "Shoot".
class Cannon final : public platform::Behaviour {
 public:
  platform::Ref<platform::Transform> shootingPosition;
  std::shared_ptr<platform::Template> projectilePrefab;  // its root carries a collider and a rigid body
  float betweenShootDelay = 1.0f;
  float projectileDelay = 0.2f;
  float projectileSpeed = 3.0f;
  float projectileMass = 10000.0f;
  float projectileScale = 3.0f;

  // A projectile's life in game seconds.
  static constexpr float kProjectileLife = 10.0f;

  void OnEnabled() override;

 private:
  platform::Routine ShootCycle();
  void Fire(const std::vector<platform::Ref<platform::Collider>>& own);
};

// Shuttles between `pointA` and `pointB` (to A first), resting `pauseDuration` at each end, by
// move requests on its object's kinematic rigid body.
class MovablePlatform final : public platform::Behaviour, public IVelocityProvider {
 public:
  float speed = 1.0f;
  float pauseDuration = 0.5f;
  platform::Ref<platform::Transform> pointA;
  platform::Ref<platform::Transform> pointB;

  static constexpr float kArrivalDistance = 0.05f;

  platform::Vec3 GetVelocity(platform::Vec3 worldPosition) override;
  platform::Vec3 velocity() const { return velocity_; }

  void OnFirstFrame() override;
  void OnDisabled() override;

 private:
  platform::Routine Travel();
  platform::Vec3 velocity_{0.0f};
};

// A surface spinning about its up axis through its position: a point's carrying velocity is
// rotationSpeed × Cross(up, position − point), a spin of rotationSpeed rad/s. The spin itself
// comes from the scene.
class Rotator final : public platform::Behaviour, public IVelocityProvider {
 public:
  float rotationSpeed = 30.0f;

  platform::Vec3 GetVelocity(platform::Vec3 worldPosition) override;
};

// Stuns a character whose own collider hits this object's with an impulse of at least
// `minStunImpulse`.
class Stunner final : public platform::Behaviour {
 public:
  float stunDuration = 0.5f;
  float minStunImpulse = 2000.0f;

  void OnCollided(const platform::Collision& collision) override;
};

// A door that swings open `openDelay` after a character first stands on it, stays open
// `openedDuration`, and closes again; `rotationRoot` is the leaf, turned about `rotationAxis` in
// its own frame by move requests on its rigid body.
class TrapDoor final : public platform::Behaviour, public ICharacterFloorTrigger {
 public:
  float openDelay = 0.15f;
  float openPosition = -30.0f;  // degrees
  float openedDuration = 1.0f;
  float openDuration = 0.0f;  // opening and closing together; 0 snaps
  platform::Vec3 rotationAxis{1.0f, 0.0f, 0.0f};
  platform::Ref<platform::Transform> rotationRoot;

  void OnCharacterTrigger(Character& character) override;
  // A cycle is running (or was cut short by disabling the door, which then stays shut).
  bool cycleRunning() const { return current_open_coroutine_ != nullptr; }

 private:
  platform::Routine Open();
  platform::RoutineHandle current_open_coroutine_{};
};

}  // namespace Tinplate
