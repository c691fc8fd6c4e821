#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/audio_backend.hpp"

namespace platform {

// Mixes voices into interleaved float frames. Voice commands come from the main thread, Mix from
// an audio thread; one lock guards the voices and Mix never allocates or frees.
//
// - Clip samples are resampled by linear interpolation: each output frame steps
//   |pitch| x clip frequency / output frequency clip frames, so pitch 2 plays twice as fast.
//   A pitch that is not finite holds the voice where it is.
// - A looping voice wraps to its start; another one goes silent at its end and stays until the
//   service stops it.
// - A voice starts at its volume; a later volume change ramps across the next Mix call, so
//   volume that follows the ball's speed does not crackle.
// - While paused the output is silence and every voice holds its place.
// - The sum is clamped to -1..1.
class AudioMixer : public AudioBackend {
 public:
  AudioMixer(int frequency, int channels);

  void StartVoice(const VoiceStart& start) override;
  void StopVoice(VoiceId id, VoiceEnd why) override;
  void SetVoiceVolume(VoiceId id, float volume) override;
  void SetVoicePitch(VoiceId id, float pitch) override;
  void SetVoiceLoop(VoiceId id, bool loop) override;
  void SetPaused(bool paused) override;

  // Overwrites `frames` frames of `channels()` samples each.
  void Mix(float* out, std::size_t frames);

  int frequency() const { return frequency_; }
  int channels() const { return channels_; }
  std::size_t voiceCount() const;

 private:
  struct Voice {
    VoiceId id = 0;
    std::shared_ptr<const AudioClip> clip;
    float volume = 1.0f;  // target
    float gain = 1.0f;    // where the ramp is
    float pitch = 1.0f;
    bool loop = false;
    double position = 0.0;  // in clip frames
    bool done = false;
  };

  Voice* Find(VoiceId id);
  void MixVoice(Voice& v, float* out, std::size_t frames) const;

  const int frequency_;
  const int channels_;
  mutable std::mutex mutex_;
  std::vector<Voice> voices_;
  bool paused_ = false;
};

}  // namespace platform
