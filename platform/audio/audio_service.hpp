#pragma once

#include <memory>
#include <vector>

#include "platform/audio/audio_backend.hpp"
#include "platform/audio/audio_output.hpp"
#include "platform/core/world.hpp"

namespace platform {

class AudioClip;
class AudioSource;

// The world's sound: every playing voice, its place in its clip, and the backend it goes to.
// Voices advance in the render hook by the frame's real time times |pitch| (not while the
// listener is paused); a voice started during a frame begins advancing with the next frame.
class AudioService final : public WorldService {
 public:
  explicit AudioService(World& world);
  ~AudioService() override;
  int order() const override { return service_order::kAudio; }

  // The recording backend, or null while another backend is installed.
  AudioOutput* output() { return recording_; }
  AudioBackend& backend() { return *backend_; }
  // Installs a real output; null goes back to a fresh recording one. Voices already playing
  // stay with the old backend's end of things and are stopped first.
  void SetBackend(std::unique_ptr<AudioBackend> backend);

  // ---- For AudioSource and AudioListener ----------------------------------------------------
  VoiceId Start(AudioSource& source, std::shared_ptr<AudioClip> clip, float scale, bool one_shot);
  void Stop(VoiceId id);
  void StopAll(const AudioSource& source);
  bool IsSounding(VoiceId id) const;
  double Position(VoiceId id) const;
  // The source's volume, pitch, mute or loop changed.
  void SourceChanged(const AudioSource& source);
  void ListenerChanged();

  void Render() override;
  void BehaviourDisabled(Behaviour& behaviour) override;
  void ObjectDestroying(Object& object) override;

 private:
  struct Voice {
    VoiceId id = 0;
    const AudioSource* source = nullptr;  // voices go when their source stops being live
    std::shared_ptr<AudioClip> clip;
    float scale = 1.0f;
    bool one_shot = false;
    double position = 0.0;  // seconds into the clip
    double stamp = 0.0;     // real time the position was last brought up to
    float sent_volume = 0.0f;
    float sent_pitch = 1.0f;
    bool sent_loop = false;
  };

  float EffectiveVolume(const Voice& v) const;
  bool Loops(const Voice& v) const;
  void Push(Voice& v);
  void End(std::size_t index, VoiceEnd why);
  double Now() const;

  std::vector<Voice> voices_;
  std::unique_ptr<AudioBackend> backend_;
  AudioOutput* recording_ = nullptr;
  VoiceId next_id_ = 1;
  bool paused_sent_ = false;
};

}  // namespace platform
