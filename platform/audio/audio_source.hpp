#pragma once

#include <memory>

#include "platform/audio/audio_backend.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/core/behaviour.hpp"

namespace platform {

class AudioService;

// Plays clips from a scene object.
//
// - Play() plays the source's own clip from the start, cutting off what that clip was playing.
//   PlayOneShot() starts an extra voice that overlaps the rest and leaves the source's clip and
//   volume as they are; it sounds at the source's volume times its scale.
// - Volume, pitch and mute apply at once to every voice of the source, one-shots included.
// - A source that is disabled, or on an inactive object, plays nothing: Play and PlayOneShot do
//   nothing, and disabling (or destroying) it stops whatever it was playing. Its settings can
//   still be changed.
// - Sound runs on real time, not game time: time scale 0 does not stop it, the listener's pause
//   does. A clip that does not loop ends after length / |pitch| seconds; at pitch 0 it holds.
class AudioSource : public Behaviour {
 public:
  const std::shared_ptr<AudioClip>& clip() const { return clip_; }
  // Setting a different clip stops the one playing; it starts only with the next Play().
  void SetClip(std::shared_ptr<AudioClip> clip);
  float volume() const { return volume_; }
  void SetVolume(float volume);  // clamped to 0..1
  float pitch() const { return pitch_; }
  void SetPitch(float pitch);
  bool loop() const { return loop_; }
  void SetLoop(bool loop);
  bool mute() const { return mute_; }
  void SetMute(bool mute);
  // Plays the clip each time the source becomes live.
  bool playOnAwake = false;

  void Play();
  void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
  // Stops the clip and the one-shots.
  void Stop();
  // The source's own clip is playing (it stays so while the listener is paused).
  bool isPlaying() const;
  // Seconds into the source's own clip; 0 when it is not playing.
  float playbackPosition() const;

  void OnEnabled() override;

 private:
  AudioService& Service() const;

  std::shared_ptr<AudioClip> clip_;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool loop_ = false;
  bool mute_ = false;
  VoiceId voice_ = 0;  // the own clip's voice, 0 when none was started
};

}  // namespace platform
