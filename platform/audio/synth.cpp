/*
 * Builds and edits mono float buffers in place of recorded sound. Tone and Noise create a buffer,
 * and the other functions change one the caller owns, so they can be chained in whatever order the
 * sound needs. Nothing is kept between calls, and lengths in seconds become sample counts through
 * Frames, so one sound should use the same frequency throughout.
 */
#include "platform/audio/synth.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/math/random.hpp"

namespace platform::synth {
namespace {

std::size_t Frames(float seconds, int frequency) {
  // Written as a negated test so that NaN also gives 0 frames, which the callers treat as an empty
  // buffer or a zero offset.
  if (!(seconds > 0.0f) || frequency <= 0) return 0;
  // Rounds to the nearest sample: 0.05 s at 44100 is 2205 frames.
  return static_cast<std::size_t>(std::lround(static_cast<double>(seconds) * frequency));
}

// One cycle of `wave` at phase 0..1.
float Cycle(Wave wave, double phase) {
  switch (wave) {
    case Wave::Sine: return static_cast<float>(std::sin(2.0 * std::numbers::pi * phase));
    case Wave::Square: return phase < 0.5 ? 1.0f : -1.0f;
    // Rises from -1 at phase 0 to 1 at phase 0.5, then falls back to -1, so the two halves meet
    // without a step.
    case Wave::Triangle: return static_cast<float>(phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase);
    case Wave::Saw: return static_cast<float>(2.0 * phase - 1.0);
  }
  return 0.0f;
}

}  // namespace

std::vector<float> Tone(Wave wave, float from_hz, float to_hz, float seconds, int frequency) {
  std::vector<float> out(Frames(seconds, frequency));
  // The ratio and its power need positive frequencies; otherwise the buffer comes back silent but
  // at the requested length.
  if (out.empty() || !(from_hz > 0.0f) || !(to_hz > 0.0f)) return out;
  const double ratio = static_cast<double>(to_hz) / from_hz;
  const double n = static_cast<double>(out.size());
  double phase = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    out[i] = Cycle(wave, phase);
    // Equal times cover equal musical intervals: from 220 to 880 Hz the ratio is 4, and halfway
    // 4^0.5 = 2 gives 440 Hz.
    const double hz = from_hz * std::pow(ratio, static_cast<double>(i) / n);
    phase += hz / frequency;
    // Phase is accumulated rather than computed from i, so the wave stays continuous while the
    // frequency glides. Keeping only the fraction holds it in the 0..1 range Cycle expects.
    phase -= std::floor(phase);
  }
  return out;
}

std::vector<float> Noise(float seconds, std::uint64_t seed, int frequency) {
  std::vector<float> out(Frames(seconds, frequency));
  Random random(seed);
  for (float& s : out) s = random.Range(-1.0f, 1.0f);
  return out;
}

void Shape(std::vector<float>& samples, const Envelope& envelope, int frequency) {
  const double rate = frequency;
  const double total = static_cast<double>(samples.size()) / rate;
  const double attack = std::max(0.0f, envelope.attack);
  const double decay = std::max(0.0f, envelope.decay);
  // Capped at the buffer's length so that left / release starts no higher than 1.
  const double release = std::min<double>(std::max(0.0f, envelope.release), total);
  const double sustain = std::clamp(envelope.sustain, 0.0f, 1.0f);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    double level = sustain;
    if (t < attack) {
      // An attack of 0 never enters this branch, nor a decay of 0 the next one, so neither
      // division sees a zero.
      level = t / attack;
    } else if (t < attack + decay) {
      level = 1.0 - (1.0 - sustain) * (t - attack) / decay;
    }
    const double left = total - t;
    // Multiplies the level instead of replacing it, so a release that overlaps the attack or decay
    // still fades from wherever they stand.
    if (left < release) level *= left / release;
    samples[i] = static_cast<float>(samples[i] * level);
  }
}

void LowPass(std::vector<float>& samples, float cutoff_hz, int frequency) {
  if (!(cutoff_hz > 0.0f) || frequency <= 0) return;
  // The share of the gap to the input closed per sample, between 0 and 1: a 1000 Hz cutoff at
  // 44100 gives about 0.13, and a lower cutoff gives less and smooths more.
  const double alpha = 1.0 - std::exp(-2.0 * std::numbers::pi * cutoff_hz / frequency);
  double y = 0.0;
  for (float& s : samples) {
    y += alpha * (s - y);
    s = static_cast<float>(y);
  }
}

void MixInto(std::vector<float>& dst, const std::vector<float>& src, float offset_seconds, float gain,
             int frequency) {
  const std::size_t offset = Frames(offset_seconds, frequency);
  if (dst.size() < offset + src.size()) dst.resize(offset + src.size(), 0.0f);
  for (std::size_t i = 0; i < src.size(); ++i) dst[offset + i] += src[i] * gain;
}

void MakeLoop(std::vector<float>& samples, float fade_seconds, int frequency) {
  // At most half the buffer, so the head and the tail being mixed never overlap.
  const std::size_t fade = std::min(Frames(fade_seconds, frequency), samples.size() / 2);
  if (fade == 0) return;
  // With 1000 samples and a fade of 100, keep is 900: sample 0 becomes old sample 900, the one
  // that followed 899, which is now the last.
  const std::size_t keep = samples.size() - fade;
  // The head fades in while the dropped tail fades out over it; the kept end then runs on into
  // the head exactly as it ran on into the tail.
  for (std::size_t i = 0; i < fade; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(fade);
    samples[i] = samples[i] * t + samples[keep + i] * (1.0f - t);
  }
  samples.resize(keep);
}

void Normalize(std::vector<float>& samples, float peak) {
  float top = 0.0f;
  for (float s : samples) top = std::max(top, std::fabs(s));
  // A silent or empty buffer has no peak to divide by.
  if (top <= 0.0f) return;
  const float scale = peak / top;
  for (float& s : samples) s *= scale;
}

}  // namespace platform::synth
