#pragma once

#include <memory>
#include <vector>

#include "platform/core/behaviour.hpp"

namespace platform {
class AudioClip;
class AudioSource;
class Collider;
class Rigidbody;
}  // namespace platform

enum class GenericSounds {
  coinCollectClip = 0,
  sideWallCollision = 1,
  rollingFloor = 2,
  rollingPipes = 3,
  collsionObject = 4,
  reSpawnBall = 5,
  checkPoint = 6,
  ground = 7,
};

// The ball's contact sounds, chosen by the tag of what it touched, and the coin pickup sound.
class BallSounds : public platform::Behaviour {
 public:
  platform::Ref<platform::AudioSource> genericAudio;
  std::shared_ptr<platform::AudioClip> coinCollectClip;
  std::shared_ptr<platform::AudioClip> sideWallCollision;
  std::shared_ptr<platform::AudioClip> collsionObject;
  std::shared_ptr<platform::AudioClip> reSpawnBall;
  std::shared_ptr<platform::AudioClip> checkPoint;
  std::shared_ptr<platform::AudioClip> groud;
  platform::Ref<platform::Rigidbody> rigidbody;
  float minCollisionForce = 2.0f;

  // The rolling members play nothing.
  void PlayGenericClip(GenericSounds genericSounds, float volume);
  // Restarts the source with `clip`, cutting off what it was playing.
  void PlayGenericClip(std::shared_ptr<platform::AudioClip> clip, float volume);

  void OnCollided(const platform::Collision& collision) override;
  void OnTriggerEntered(platform::Collider& other) override;
};

// The rolling sound of the surface under the ball, its pitch and volume following the speed.
// Silenced at the finish; it sounds again when the next level is spawned.
class GroundTypeDetetor : public platform::Behaviour {
 public:
  platform::Ref<platform::AudioSource> audioSource;
  std::shared_ptr<platform::AudioClip> floorAudio;     // surfaces tagged "Ground"
  std::shared_ptr<platform::AudioClip> concreteAudio;  // surfaces tagged "Pipe"
  platform::Ref<platform::Rigidbody> rb;
  float minSpeed = 0.1f;
  float maxSpeed = 10.0f;

  void OnLevelComplete();
  void OnLevelSpawned();

  void OnFirstFrame() override;
  void OnFrame() override;
  void OnCollided(const platform::Collision& collision) override;
  void OnCollisionExited(const platform::Collision& collision) override;

 private:
  std::vector<platform::Ref<platform::Collider>> surfaces_;  // "Ground" and "Pipe" being touched
};
