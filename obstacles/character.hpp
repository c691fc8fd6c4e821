#pragma once

#include <optional>
#include <span>

#include "platform/animation/animator.hpp"
#include "platform/core/behaviour.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/math/math.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"

// The obstacle kit's demo character and the contracts through which the floor acts on it.
namespace Tinplate {

class Character;

// A surface that moves and carries a character standing on it.
class IVelocityProvider {
 public:
  virtual ~IVelocityProvider() = default;
  // The surface's velocity at that world point, in units per second.
  virtual platform::Vec3 GetVelocity(platform::Vec3 worldPosition) = 0;
};

// A floor that reacts while a character stands on it: told once per frame while the character is
// grounded on it and not stunned, so an implementer that reacts once guards itself.
class ICharacterFloorTrigger {
 public:
  virtual ~ICharacterFloorTrigger() = default;
  virtual void OnCharacterTrigger(Character& character) = 0;
};

// Walks on "Horizontal"/"Vertical" relative to the main camera (world axes without one), carried
// by the floor it stands on. Stunned or airborne, it leaves the body to the physics alone.
class Character final : public platform::Behaviour {
 public:
  platform::Ref<platform::Animator> animator;  // its controller has the float "Speed"
  platform::Ref<platform::CapsuleCollider> capsuleCollider;
  float movementSpeed = 5.0f;
  platform::Ref<platform::Rigidbody> rigidbody;

  // Stuns for `duration` seconds of game time from now; never shortens a running stun. Throws
  // std::invalid_argument for a negative duration, changing nothing.
  void Stun(float duration);

  float stunEndTime() const { return stun_end_time_; }
  bool IsStunned() const;
  const std::optional<platform::Vec3>& targetVelocity() const { return target_velocity_; }
  platform::Vec3 startPosition() const { return start_position_; }
  platform::Quat startRotation() const { return start_rotation_; }

  void OnFirstFrame() override;
  void OnFrame() override;
  void OnPhysicsStep() override;
  void OnTriggerEntered(platform::Collider& other) override;

 private:
  float stun_end_time_ = 0.0f;
  platform::Vec3 start_position_{0.0f};
  platform::Quat start_rotation_ = platform::math::kIdentity;
  std::optional<platform::Vec3> target_velocity_;
};

// Marks a trigger volume that sends a character back to its start.
class RespawnZone final : public platform::Behaviour {};

// Restarts the animation its object's animator is playing on layer 0 at a random point of it.
class AnimationRandomizer final : public platform::Behaviour {
 public:
  static std::span<const platform::ComponentRequirement> RequiredComponents();
  void OnFirstFrame() override;
};

}  // namespace Tinplate
