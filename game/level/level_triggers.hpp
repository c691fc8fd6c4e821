#pragma once

#include "platform/core/behaviour.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/transform.hpp"

namespace platform {
class Animator;
class AudioSource;
class Collider;
}  // namespace platform

// The trigger volumes of a level's course. Each reacts to the ball, known by the tag "Player" on
// the object of the collider that enters.

// Moves the ball's respawn point onto itself and gives a life, once.
class CheckPoint : public platform::Behaviour {
 public:
  platform::Ref<platform::AudioSource> audioSource;
  platform::Ref<platform::Collider> collider;  // its own trigger, switched off by the first entry
  platform::Ref<platform::SceneObject> particles;
  platform::Ref<platform::Animator> animator;  // the flag's: bool "Anim" raises it
  platform::Ref<platform::Transform> secondarySpawnPoint;

  void OnTriggerEntered(platform::Collider& other) override;
};

// A fall-out zone or a hazard: every entry costs a life.
class FailTrigger : public platform::Behaviour {
 public:
  void OnTriggerEntered(platform::Collider& other) override;
};

// Ends the level at the first entry.
class Finish : public platform::Behaviour {
 public:
  platform::Ref<platform::AudioSource> finishSound;
  platform::Ref<platform::SceneObject> Particles;

  bool complete() const { return isComplete; }
  void OnTriggerEntered(platform::Collider& other) override;

 private:
  bool isComplete = false;
};

// Throws the ball upward in its next physics step, in the air too.
class JumpPad : public platform::Behaviour {
 public:
  float jumpPower = 15.0f;

  void OnTriggerEntered(platform::Collider& other) override;
};

// Switches the ball's ground balancer on or off along the course.
class EnableDisableGroundBalancer : public platform::Behaviour {
 public:
  bool enableBalanceBehaviour = false;

  void OnTriggerEntered(platform::Collider& other) override;
};
