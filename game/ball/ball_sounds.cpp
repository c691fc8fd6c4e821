/*
 * Two independent behaviours turn contacts into sound. BallSounds plays single clips through one
 * source, picking them by tag and, for pipes, scaling them by impulse. GroundTypeDetetor picks the
 * rolling clip on contact, adjusts pitch and volume as the ball moves, and keeps a list of touched
 * surfaces so that it knows when to stop. Hub events disable its source at a finish and enable it
 * again for the next level.
 */
#include "game/ball/ball_sounds.hpp"

#include <algorithm>
#include <string>

#include "game/state/game_manager.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"

namespace {

// The tag helpers return a reference, so the fallback must be an object that outlives the call.
const std::string kNoTag;

const std::string& ColliderTag(const platform::Collision& collision) {
  return collision.collider != nullptr ? collision.collider->gameObject().tag : kNoTag;
}

// GroundTypeDetetor goes by this tag, BallSounds by the one on the collider's own object.
const std::string& ObjectTag(const platform::Collision& collision) {
  return collision.gameObject != nullptr ? collision.gameObject->tag : kNoTag;
}

}  // namespace

void BallSounds::PlayGenericClip(GenericSounds genericSounds, float volume) {
  switch (genericSounds) {
    case GenericSounds::coinCollectClip: PlayGenericClip(coinCollectClip, volume); break;
    case GenericSounds::sideWallCollision: PlayGenericClip(sideWallCollision, volume); break;
    case GenericSounds::collsionObject: PlayGenericClip(collsionObject, volume); break;
    case GenericSounds::reSpawnBall: PlayGenericClip(reSpawnBall, volume); break;
    case GenericSounds::checkPoint: PlayGenericClip(checkPoint, volume); break;
    case GenericSounds::ground: PlayGenericClip(groud, volume); break;
    case GenericSounds::rollingFloor:
    case GenericSounds::rollingPipes: break;
  }
}

void BallSounds::PlayGenericClip(std::shared_ptr<platform::AudioClip> clip, float volume) {
  genericAudio->SetClip(std::move(clip));
  genericAudio->SetVolume(volume);
  genericAudio->Play();
}

void BallSounds::OnCollided(const platform::Collision& collision) {
  const std::string& tag = ColliderTag(collision);
  if (tag == "CheckPoint") PlayGenericClip(checkPoint, 0.5f);
  if (tag == "pipeSound") {
    const float m = minCollisionForce;
    const float f = glm::length(collision.impulse);
    if (f > m) {
      // The span equals m, so the volume rises from 0 at m to 1 at 2m: with m = 2, an impulse of 3
      // gives (3 - 2) / 2 = 0.5.
      const float span = 2.0f * m - m;
      PlayGenericClip(sideWallCollision, span == 0.0f ? 0.0f : std::clamp((f - m) / span, 0.0f, 1.0f));
    }
  }
  if (tag == "BoxSound") PlayGenericClip(sideWallCollision, 0.5f);
}

void BallSounds::OnTriggerEntered(platform::Collider& other) {
  // Bypasses PlayGenericClip, so the source's current clip and volume are not replaced here.
  if (other.gameObject().tag == "Coin") genericAudio->PlayOneShot(coinCollectClip);
}

void GroundTypeDetetor::OnFirstFrame() {
  GameManager& hub = GameManager::Instance();
  hub.OnGameFinish.Add(*this, &GroundTypeDetetor::OnLevelComplete);
  // Without this the source stays disabled from the first finish on and every later level
  // rolls in silence.
  hub.RefreshStart.Add(*this, &GroundTypeDetetor::OnLevelSpawned);
}

void GroundTypeDetetor::OnFrame() {
  const float s = glm::length(rb->velocity());
  if (s <= minSpeed) return;
  const float span = maxSpeed - minSpeed;
  // An empty span counts as reached rather than dividing by zero.
  const float t = span > 0.0f ? std::clamp((s - minSpeed) / span, 0.0f, 1.0f) : 1.0f;
  // With the default limits a speed of 5.05 gives t = 4.95 / 9.9 = 0.5, so the pitch is 0.5 and
  // the volume 0.25.
  audioSource->SetPitch(t);
  audioSource->SetVolume(0.5f * t);
}

void GroundTypeDetetor::OnCollided(const platform::Collision& collision) {
  const std::string& tag = ObjectTag(collision);
  if (tag == "Ground")
    audioSource->SetClip(floorAudio);
  else if (tag == "Pipe")
    audioSource->SetClip(concreteAudio);
  else
    return;
  if (collision.collider != nullptr) surfaces_.emplace_back(*collision.collider);
  audioSource->Play();
}

// A course is many road pieces, and the next one is touched before the last one is left: the
// sound stops only when no surface is under the ball any more.
void GroundTypeDetetor::OnCollisionExited(const platform::Collision& collision) {
  // Besides the collider just left, entries that are gone or disabled are dropped, as they would
  // otherwise keep the list from emptying.
  std::erase_if(surfaces_, [&](const platform::Ref<platform::Collider>& s) {
    return s.get() == nullptr || s.get() == collision.collider || !s->isActiveAndEnabled();
  });
  if (ObjectTag(collision) != "Ground" || !surfaces_.empty()) return;
  audioSource->SetClip(floorAudio);
  audioSource->Stop();
}

void GroundTypeDetetor::OnLevelComplete() {
  audioSource->SetVolume(0.0f);
  audioSource->SetEnabled(false);
}

void GroundTypeDetetor::OnLevelSpawned() { audioSource->SetEnabled(true); }
