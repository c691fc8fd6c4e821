/*
 * Drives one component's sounds through the world's AudioService, remembering in voice_ only the
 * voice of its own clip. Settings are stored here first and then announced with SourceChanged,
 * which passes the whole source. Playback calls go straight to the service, which hands back the
 * id that later stops and queries use.
 */
#include "platform/audio/audio_source.hpp"

#include <algorithm>

#include "platform/audio/audio_service.hpp"
#include "platform/core/world.hpp"

namespace platform {

AudioService& AudioSource::Service() const { return world().Service<AudioService>(); }

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  if (clip == clip_) return;
  clip_ = std::move(clip);
  if (voice_ != 0) {
    Service().Stop(voice_);
    voice_ = 0;
  }
}

void AudioSource::SetVolume(float volume) {
  // NaN fails the comparison and becomes 0, so the equality test below always works on a real
  // number; 1.7 becomes 1.
  const float v = volume >= 0.0f ? std::min(volume, 1.0f) : 0.0f;
  if (v == volume_) return;
  volume_ = v;
  Service().SourceChanged(*this);
}

void AudioSource::SetPitch(float pitch) {
  if (pitch == pitch_) return;
  pitch_ = pitch;
  Service().SourceChanged(*this);
}

void AudioSource::SetLoop(bool loop) {
  if (loop == loop_) return;
  loop_ = loop;
  Service().SourceChanged(*this);
}

void AudioSource::SetMute(bool mute) {
  if (mute == mute_) return;
  mute_ = mute;
  Service().SourceChanged(*this);
}

void AudioSource::Play() {
  AudioService& service = Service();
  if (voice_ != 0) {
    service.Stop(voice_);
    voice_ = 0;
  }
  if (!isActiveAndEnabled() || !clip_) return;
  voice_ = service.Start(*this, clip_, 1.0f, false);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
  if (!isActiveAndEnabled() || !clip) return;
  // The returned id is dropped, so isPlaying() ignores one-shots and Stop() needs StopAll to reach
  // them.
  Service().Start(*this, std::move(clip), volumeScale, true);
}

void AudioSource::Stop() {
  Service().StopAll(*this);
  voice_ = 0;
}

// voice_ is not cleared when a clip runs out, hence the second question to the service.
bool AudioSource::isPlaying() const { return voice_ != 0 && Service().IsSounding(voice_); }

float AudioSource::playbackPosition() const {
  return voice_ != 0 ? static_cast<float>(Service().Position(voice_)) : 0.0f;
}

void AudioSource::OnEnabled() {
  if (playOnAwake) Play();
}

}  // namespace platform
