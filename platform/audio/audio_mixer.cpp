/*
 * Holds the playing voices and sums them into the caller's buffer. Commands edit a voice's
 * settings under the lock, and the next Mix picks them up. Position and gain live in the voice
 * between calls, so consecutive buffers join without a gap. A voice that runs out is marked done
 * but keeps its entry until StopVoice removes it. Commands for an unknown id do nothing.
 */
#include "platform/audio/audio_mixer.hpp"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_clip.hpp"

namespace platform {

// Output is mono or stereo: a request for 6 channels gives 2, and 0 gives 1.
AudioMixer::AudioMixer(int frequency, int channels)
    : frequency_(frequency > 0 ? frequency : 44100), channels_(std::clamp(channels, 1, 2)) {}

// Callers must hold the lock, and the pointer is good only while they do, since adding or erasing
// a voice can move the others.
AudioMixer::Voice* AudioMixer::Find(VoiceId id) {
  for (Voice& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}

void AudioMixer::StartVoice(const VoiceStart& start) {
  Voice v;
  v.id = start.id;
  v.clip = start.clip;
  // Gain starts equal to the target, so a new voice does not fade in.
  v.volume = v.gain = start.volume;
  v.pitch = start.pitch;
  v.loop = start.loop;
  std::lock_guard lock(mutex_);
  voices_.push_back(std::move(v));
}

void AudioMixer::StopVoice(VoiceId id, VoiceEnd /*why*/) {
  std::shared_ptr<const AudioClip> release;  // the clip may be freed, but not under the lock
  {
    std::lock_guard lock(mutex_);
    const auto it = std::find_if(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
    if (it == voices_.end()) return;
    release = std::move(it->clip);
    voices_.erase(it);
  }
}

void AudioMixer::SetVoiceVolume(VoiceId id, float volume) {
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(id)) v->volume = volume;
}

void AudioMixer::SetVoicePitch(VoiceId id, float pitch) {
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(id)) v->pitch = pitch;
}

void AudioMixer::SetVoiceLoop(VoiceId id, bool loop) {
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(id)) v->loop = loop;
}

void AudioMixer::SetPaused(bool paused) {
  std::lock_guard lock(mutex_);
  paused_ = paused;
}

std::size_t AudioMixer::voiceCount() const {
  std::lock_guard lock(mutex_);
  return voices_.size();
}

void AudioMixer::Mix(float* out, std::size_t frames) {
  const std::size_t count = frames * static_cast<std::size_t>(channels_);
  // Cleared before the pause check, so a paused mixer still hands back silence rather than old
  // buffer contents.
  std::fill(out, out + count, 0.0f);
  std::lock_guard lock(mutex_);
  if (paused_) return;
  for (Voice& v : voices_) MixVoice(v, out, frames);
  // Clamped after the whole sum: voices at 0.8, 0.7 and -0.6 give 0.9, where clamping along the
  // way would give 0.4.
  for (std::size_t i = 0; i < count; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void AudioMixer::MixVoice(Voice& v, float* out, std::size_t frames) const {
  // The frame count divides the gain ramp below, so zero must leave here.
  if (v.done || !v.clip || frames == 0) return;
  const AudioClip& clip = *v.clip;
  const std::size_t in_channels = static_cast<std::size_t>(std::max(1, clip.channels));
  const std::size_t length = clip.samples.size() / in_channels;
  if (length == 0) {
    v.done = true;
    return;
  }
  const float* samples = clip.samples.data();
  // A 22050 Hz clip at pitch 2 into a 44100 Hz output steps 1 clip frame per output frame; at
  // pitch 1 it steps 0.5. The sign is dropped, so a negative pitch plays forward.
  double step = std::fabs(static_cast<double>(v.pitch)) * clip.frequency / frequency_;
  if (!std::isfinite(step)) step = 0.0;  // a broken pitch holds the voice instead of indexing off the clip
  const double end = static_cast<double>(length);
  const float gain_step = (v.volume - v.gain) / static_cast<float>(frames);
  const std::size_t out_channels = static_cast<std::size_t>(channels_);

  float gain = v.gain;
  for (std::size_t f = 0; f < frames; ++f) {
    if (v.position >= end) {
      if (!v.loop) {
        v.done = true;
        break;
      }
      // Keeps the overshoot so the loop stays in time: position 10.5 in a 10-frame clip becomes
      // 0.5. It also handles a step longer than the clip.
      v.position = std::fmod(v.position, end);
    }
    const std::size_t i0 = static_cast<std::size_t>(v.position);
    // The last frame blends toward the first when looping, which makes the seam smooth; otherwise
    // it blends with itself, so nothing past the data is read.
    const std::size_t i1 = i0 + 1 < length ? i0 + 1 : (v.loop ? 0 : i0);
    const float frac = static_cast<float>(v.position - static_cast<double>(i0));
    auto at = [&](std::size_t frame, std::size_t channel) { return samples[frame * in_channels + channel]; };
    auto sample = [&](std::size_t channel) { return at(i0, channel) + (at(i1, channel) - at(i0, channel)) * frac; };
    float* dst = out + f * out_channels;
    gain += gain_step;
    // A mono clip feeds the same sample to every output channel.
    if (in_channels == out_channels || in_channels == 1) {
      for (std::size_t c = 0; c < out_channels; ++c) dst[c] += sample(in_channels == 1 ? 0 : c) * gain;
    } else {
      // More clip channels than output ones: fold them down.
      float sum = 0.0f;
      for (std::size_t c = 0; c < in_channels; ++c) sum += sample(c);
      // The average, not the sum, so folding does not make the clip louder.
      const float folded = sum / static_cast<float>(in_channels);
      for (std::size_t c = 0; c < out_channels; ++c) dst[c] += folded * gain;
    }
    v.position += step;
  }
  // Lands exactly on the target, without the rounding of the summed steps and even if the voice
  // ended partway through the buffer.
  v.gain = v.volume;
}

}  // namespace platform
