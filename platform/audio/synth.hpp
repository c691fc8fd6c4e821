#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::synth {

// Mono sample buffers made in code, for a game that ships no sound files. Every function is
// deterministic: the same arguments give the same samples.

inline constexpr int kFrequency = 44100;

enum class Wave { Sine, Square, Triangle, Saw };

// Attack, decay and release in seconds; sustain is a level (0..1). The release ends the buffer.
struct Envelope {
  float attack = 0.005f;
  float decay = 0.0f;
  float sustain = 1.0f;
  float release = 0.05f;
};

// A tone gliding from `from_hz` to `to_hz` over `seconds` (exponentially, as pitch is heard).
std::vector<float> Tone(Wave wave, float from_hz, float to_hz, float seconds, int frequency = kFrequency);
// White noise in -1..1 from a seeded generator.
std::vector<float> Noise(float seconds, std::uint64_t seed, int frequency = kFrequency);

// Shapes the buffer's loudness over its length.
void Shape(std::vector<float>& samples, const Envelope& envelope, int frequency = kFrequency);
// One-pole low-pass; softens noise into a rumble.
void LowPass(std::vector<float>& samples, float cutoff_hz, int frequency = kFrequency);
// Adds `src` x gain into `dst` from `offset_seconds`, growing `dst` as needed.
void MixInto(std::vector<float>& dst, const std::vector<float>& src, float offset_seconds, float gain,
             int frequency = kFrequency);
// Cross-fades the last `fade_seconds` into the start and drops them, so the buffer loops with no
// click at the seam.
void MakeLoop(std::vector<float>& samples, float fade_seconds, int frequency = kFrequency);
// Scales the buffer so its largest magnitude is `peak`; a silent buffer stays silent.
void Normalize(std::vector<float>& samples, float peak);

}  // namespace platform::synth
