/*
 * Builds the game's sound effects as buffers of float samples and registers them as audio clips
 * under their resource paths. Each builder mixes tones or noise into one buffer, and Add then
 * normalizes it, so gains inside a builder set the balance between layers, not the final loudness.
 * The clips can be found by path only after RegisterSounds has run.
 */
#include "content/sounds.hpp"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/content.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/audio/synth.hpp"
#include "platform/core/resources.hpp"

namespace content {
namespace {

using platform::synth::Envelope;
using platform::synth::Wave;
namespace synth = platform::synth;

// A plucked note: quick attack, then it dies away.
std::vector<float> Note(Wave wave, float hz, float seconds) {
  std::vector<float> s = synth::Tone(wave, hz, hz, seconds);
  // Two envelope fields scale with the note's length, so notes of 0.08 s and 0.28 s fade in
  // proportion; the first stays fixed, keeping the attack equally sharp.
  synth::Shape(s, Envelope{0.003f, seconds * 0.5f, 0.35f, seconds * 0.5f});
  return s;
}

// Two rising notes; mostly sine, with a little square for sparkle rather than a buzz.
std::vector<float> Coin() {
  std::vector<float> s;
  const std::pair<float, float> notes[] = {{988.0f, 0.08f}, {1319.0f, 0.28f}};  // Hz, seconds
  float at = 0.0f;
  for (const auto& [hz, seconds] : notes) {
    synth::MixInto(s, Note(Wave::Sine, hz, seconds), at, 0.5f);
    synth::MixInto(s, Note(Wave::Square, hz, seconds), at, 0.12f);
    // The step is shorter than the first note's 0.08 s, so the second note enters 0.01 s before
    // the first ends and leaves no gap.
    at += 0.07f;
  }
  return s;
}

std::vector<float> Checkpoint() {
  std::vector<float> s;
  const float notes[] = {523.0f, 659.0f, 784.0f, 1047.0f};
  // Notes start at 0, 0.09, 0.18 and 0.27 s; the first three overlap the next by 0.03 s, and the
  // longer last one rings until 0.67 s.
  for (int i = 0; i < 4; ++i)
    synth::MixInto(s, Note(Wave::Triangle, notes[i], i == 3 ? 0.4f : 0.12f), 0.09f * static_cast<float>(i), 0.8f);
  return s;
}

std::vector<float> Finish() {
  std::vector<float> s;
  const float notes[] = {523.0f, 659.0f, 784.0f};
  for (int i = 0; i < 3; ++i) synth::MixInto(s, Note(Wave::Triangle, notes[i], 0.16f), 0.14f * static_cast<float>(i), 0.7f);
  // The closing chord, held.
  const float chord[] = {523.0f, 659.0f, 784.0f, 1047.0f};
  for (float hz : chord) {
    std::vector<float> n = synth::Tone(Wave::Triangle, hz, hz, 0.8f);
    synth::Shape(n, Envelope{0.01f, 0.2f, 0.6f, 0.45f});
    // The chord starts at 0.42 s, the next 0.14 s step after the three notes. Its four voices
    // sound together, so each gets half their 0.7 gain.
    synth::MixInto(s, n, 0.42f, 0.35f);
  }
  return s;
}

std::vector<float> ButtonClick() {
  std::vector<float> s = synth::Tone(Wave::Sine, 1800.0f, 900.0f, 0.045f);
  synth::Shape(s, Envelope{0.001f, 0.01f, 0.4f, 0.03f});
  std::vector<float> tick = synth::Noise(0.012f, 7);
  synth::Shape(tick, Envelope{0.0005f, 0.0f, 1.0f, 0.01f});
  synth::MixInto(s, tick, 0.0f, 0.3f);
  return s;
}

// A dull knock: a falling low tone under a short burst of muffled noise.
std::vector<float> WallHit() {
  std::vector<float> s = synth::Tone(Wave::Sine, 170.0f, 70.0f, 0.16f);
  synth::Shape(s, Envelope{0.002f, 0.04f, 0.4f, 0.1f});
  std::vector<float> knock = synth::Noise(0.05f, 5);
  synth::LowPass(knock, 900.0f);
  // Shaping follows the filter, so the filter cannot smear the sharp attack.
  synth::Shape(knock, Envelope{0.001f, 0.01f, 0.5f, 0.035f});
  synth::MixInto(s, knock, 0.0f, 0.6f);
  return s;
}

std::vector<float> Rolling() {
  std::vector<float> s = synth::Noise(1.25f, 11);
  synth::LowPass(s, 220.0f);
  synth::LowPass(s, 400.0f);
  // Looping comes last, because filtering afterwards would alter the two ends that have to meet.
  synth::MakeLoop(s, 0.25f);
  return s;
}

void Add(const char* path, std::vector<float> samples, float peak) {
  synth::Normalize(samples, peak);
  const std::string p(path);
  // "Sounds/Coin" gives "Coin". Without a slash, rfind returns npos, and adding 1 wraps to 0, so
  // the whole path becomes the name.
  const std::string name = p.substr(p.rfind('/') + 1);
  platform::Resources::Add(p, platform::AudioClip::FromSamples(name, std::move(samples), 1, synth::kFrequency));
}

}  // namespace

void RegisterSounds() {
  Add(sounds::kCoin, Coin(), 0.6f);
  Add(sounds::kCheckpoint, Checkpoint(), 0.6f);
  Add(sounds::kFinish, Finish(), 0.7f);
  Add(sounds::kButtonClick, ButtonClick(), 0.5f);
  Add(sounds::kRolling, Rolling(), 0.5f);
  Add(sounds::kWallHit, WallHit(), 0.6f);
}

}  // namespace content
