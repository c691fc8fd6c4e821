/*
 * Builds clips from a bare length or from sample data, replacing unusable arguments with defaults
 * instead of failing.
 */
#include "platform/audio/audio_clip.hpp"

namespace platform {

std::shared_ptr<AudioClip> AudioClip::Make(std::string name, float length_seconds) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  // A NaN length fails the comparison too and becomes 0.
  clip->length = length_seconds > 0.0f ? length_seconds : 0.0f;
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> samples,
                                                  int channels, int frequency) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->channels = channels > 0 ? channels : 1;
  clip->frequency = frequency > 0 ? frequency : 44100;
  // Whole frames only: 5 samples in 2 channels count as 2 frames. The division needs the corrected
  // channel count, which is at least 1.
  const std::size_t frames = samples.size() / static_cast<std::size_t>(clip->channels);
  clip->length = static_cast<float>(static_cast<double>(frames) / clip->frequency);
  // Moved last, since the frame count above reads the size.
  clip->samples = std::move(samples);
  return clip;
}

}  // namespace platform
