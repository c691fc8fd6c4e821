/*
 * Renders voices into buffers and checks the samples themselves. Most tests start hand-made voices
 * directly on a mixer; ramp clips encode the position in the sample value, so the output shows how
 * far a voice has read. The last test installs the mixer as the service's backend and steers it
 * through a source and the listener, with Mix still called by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_listener.hpp"
#include "platform/audio/audio_mixer.hpp"
#include "platform/audio/audio_service.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/world.hpp"

namespace platform {
namespace {

constexpr int kRate = 1000;  // clip and output alike, so one clip frame is one output frame

// A ramp clip, sample i = i / 100: the output value tells where in the clip the voice is.
std::shared_ptr<AudioClip> Ramp(int frames = 100) {
  std::vector<float> s(static_cast<std::size_t>(frames));
  for (int i = 0; i < frames; ++i) s[static_cast<std::size_t>(i)] = static_cast<float>(i) / 100.0f;
  return AudioClip::FromSamples("ramp", std::move(s), 1, kRate);
}

std::shared_ptr<AudioClip> Constant(float value, int frames, int channels = 1) {
  return AudioClip::FromSamples("flat", std::vector<float>(static_cast<std::size_t>(frames * channels), value),
                                channels, kRate);
}

// The caller picks the id, and later stop and setter calls name the voice by it, so voices sharing
// a mixer get different ids.
VoiceStart Voice(VoiceId id, std::shared_ptr<AudioClip> clip, float volume = 1.0f, float pitch = 1.0f,
                 bool loop = false) {
  VoiceStart v;
  v.id = id;
  v.clip = std::move(clip);
  v.volume = volume;
  v.pitch = pitch;
  v.loop = loop;
  return v;
}

std::vector<float> Mix(AudioMixer& mixer, std::size_t frames) {
  // 7.0 lies outside the clamped output range, so a sample that Mix left unwritten would fail the
  // checks, in silent stretches too.
  std::vector<float> out(frames * static_cast<std::size_t>(mixer.channels()), 7.0f);  // overwritten
  mixer.Mix(out.data(), frames);
  return out;
}

TEST(AudioMixerTest, VolumeScalesAndAClipThatEndsFallsSilent) {
  AudioMixer mixer(kRate, 1);
  mixer.StartVoice(Voice(1, Constant(0.8f, 50), 0.5f));
  const std::vector<float> out = Mix(mixer, 80);
  // The level is right from sample 0: a starting volume is not ramped in, unlike a later change.
  for (std::size_t i = 0; i < 50; ++i) ASSERT_FLOAT_EQ(out[i], 0.4f) << i;
  for (std::size_t i = 50; i < 80; ++i) ASSERT_EQ(out[i], 0.0f) << i;
  EXPECT_EQ(mixer.voiceCount(), 1u);  // silent, but only the service ends a voice
  mixer.StopVoice(1, VoiceEnd::Finished);
  EXPECT_EQ(mixer.voiceCount(), 0u);
}

struct PitchCase {
  const char* name;
  float pitch;
};

class AudioMixerPitchTest : public ::testing::TestWithParam<PitchCase> {};

TEST_P(AudioMixerPitchTest, StepsThroughTheClipAtPitchTimesTheRate) {
  const float pitch = GetParam().pitch;
  AudioMixer mixer(kRate, 1);
  mixer.StartVoice(Voice(1, Ramp(), 1.0f, pitch));
  const std::vector<float> out = Mix(mixer, 300);
  const float speed = std::fabs(pitch);
  const std::size_t heard = static_cast<std::size_t>(std::ceil(100.0f / speed));
  // At speed 0.5, 200 frames are heard. The loop stops at k = 198, position 99, because k = 199
  // falls at 99.5, past the last clip sample, where the ramp formula has no next sample to lean
  // on. The 300 frames mixed leave silence to check at every speed.
  for (std::size_t k = 0; k < heard - 1; ++k)
    ASSERT_NEAR(out[k], static_cast<float>(k) * speed / 100.0f, 1e-5f) << "frame " << k;
  for (std::size_t k = heard; k < out.size(); ++k) ASSERT_EQ(out[k], 0.0f) << "frame " << k;
}

INSTANTIATE_TEST_SUITE_P(Pitches, AudioMixerPitchTest,
                         ::testing::Values(PitchCase{"Normal", 1.0f}, PitchCase{"Double", 2.0f},
                                           PitchCase{"Half", 0.5f}, PitchCase{"NegativeIsMagnitude", -2.0f}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(AudioMixerTest, PitchThatIsNotFiniteHoldsTheVoice) {
  for (float pitch : {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
    AudioMixer mixer(kRate, 1);
    mixer.StartVoice(Voice(1, Ramp(), 1.0f, 1.0f, /*loop=*/true));
    Mix(mixer, 30);
    mixer.SetVoicePitch(1, pitch);
    // The 30 frames before put the voice at 0.30, and it must repeat that sample without moving.
    // Back at pitch 1 it goes on with 0.30, then 0.31, so the bad pitch left no mark on the
    // position.
    for (float s : Mix(mixer, 10)) ASSERT_NEAR(s, 0.30f, 1e-5f) << pitch;
    mixer.SetVoicePitch(1, 1.0f);
    EXPECT_NEAR(Mix(mixer, 2)[1], 0.31f, 1e-5f);
  }
}

TEST(AudioMixerTest, ClipAtAnotherRateIsResampled) {
  AudioMixer mixer(2 * kRate, 1);  // twice the clip's rate: each clip frame lasts two output frames
  mixer.StartVoice(Voice(1, Ramp()));
  const std::vector<float> out = Mix(mixer, 10);
  // Each output frame advances half a clip frame. Frame 1 is at position 0.5, midway between 0.00
  // and 0.01; frame 8 is at position 4.
  EXPECT_NEAR(out[1], 0.005f, 1e-6f);
  EXPECT_NEAR(out[8], 0.04f, 1e-6f);
}

TEST(AudioMixerTest, LoopWrapsToTheStartAcrossCalls) {
  AudioMixer mixer(kRate, 1);
  mixer.StartVoice(Voice(1, Ramp(), 1.0f, 1.0f, /*loop=*/true));
  std::vector<float> heard;
  for (int call = 0; call < 5; ++call) {
    const std::vector<float> out = Mix(mixer, 64);  // calls that do not line up with the clip
    heard.insert(heard.end(), out.begin(), out.end());
  }
  // The second call covers frames 64 to 127, so the wrap from 0.99 to 0.00 falls inside it, at its
  // index 36.
  for (std::size_t k = 0; k < heard.size(); ++k)
    ASSERT_NEAR(heard[k], static_cast<float>(k % 100) / 100.0f, 1e-5f) << "frame " << k;

  // Looping off: the current pass is the last.
  mixer.SetVoiceLoop(1, false);
  const std::vector<float> rest = Mix(mixer, 200);
  // 320 is three passes of 100 plus 20, which leaves 80 frames: rest[79] is the last of the ramp
  // and rest[80] the first silent sample.
  EXPECT_NEAR(rest[0], 0.2f, 1e-5f);  // 320 frames in
  EXPECT_EQ(rest[80], 0.0f);
}

TEST(AudioMixerTest, PauseSilencesAndHoldsThePlace) {
  AudioMixer mixer(kRate, 1);
  mixer.StartVoice(Voice(1, Ramp()));
  Mix(mixer, 30);
  mixer.SetPaused(true);
  for (float s : Mix(mixer, 40)) ASSERT_EQ(s, 0.0f);
  mixer.StartVoice(Voice(2, Constant(0.5f, 100)));  // started during the pause: held too
  for (float s : Mix(mixer, 40)) ASSERT_EQ(s, 0.0f);
  mixer.SetPaused(false);
  const std::vector<float> out = Mix(mixer, 2);
  // Neither voice moved during the 80 paused frames: the ramp resumes at frame 30, and the second
  // voice is heard from its beginning.
  EXPECT_NEAR(out[0], 0.30f + 0.5f, 1e-5f);
  EXPECT_NEAR(out[1], 0.31f + 0.5f, 1e-5f);
}

TEST(AudioMixerTest, VolumeChangeRampsOverOneCallThenHolds) {
  AudioMixer mixer(kRate, 1);
  // With a clip of constant 1.0 the output is the gain itself. Its 1000 frames outlast the 150
  // mixed, so the silence at the end comes from the volume and not from the clip running out.
  mixer.StartVoice(Voice(1, Constant(1.0f, 1000)));
  mixer.SetVoiceVolume(1, 0.0f);
  const std::vector<float> ramp = Mix(mixer, 100);
  for (std::size_t k = 1; k < ramp.size(); ++k) ASSERT_LT(ramp[k], ramp[k - 1]) << k;
  EXPECT_GT(ramp.front(), 0.95f);
  EXPECT_NEAR(ramp.back(), 0.0f, 1e-6f);
  for (float s : Mix(mixer, 50)) ASSERT_EQ(s, 0.0f);
}

TEST(AudioMixerTest, ChannelsAreSpreadOrFoldedAndTheSumIsClamped) {
  AudioMixer stereo(kRate, 2);
  stereo.StartVoice(Voice(1, Constant(0.25f, 10)));
  std::vector<float> out = Mix(stereo, 4);
  // Four stereo frames make 8 samples; a mono clip goes to both channels at full level and is not
  // split between them.
  EXPECT_EQ(out, std::vector<float>(8, 0.25f));

  // A stereo clip (left 0.2, right 0.6) into mono reads their mean.
  AudioMixer mono(kRate, 1);
  mono.StartVoice(Voice(1, AudioClip::FromSamples("lr", {0.2f, 0.6f, 0.2f, 0.6f}, 2, kRate)));
  EXPECT_NEAR(Mix(mono, 1)[0], 0.4f, 1e-6f);

  AudioMixer loud(kRate, 1);
  loud.StartVoice(Voice(1, Constant(0.8f, 10)));
  loud.StartVoice(Voice(2, Constant(0.8f, 10)));
  loud.StartVoice(Voice(3, Constant(-0.3f, 5)));
  // The clamp has to follow the whole sum. Clamping after each voice would give 0.8 + 0.8 = 1.0,
  // then 1.0 - 0.3 = 0.7 at frame 0. The third voice ends after 5 frames, which lifts the sum to
  // 1.6.
  out = Mix(loud, 8);
  EXPECT_FLOAT_EQ(out[0], 1.0f);  // 1.3 clamped
  EXPECT_FLOAT_EQ(out[7], 1.0f);  // 1.6 clamped
}

TEST(AudioMixerTest, FollowsTheServiceAndTheListenerVolume) {
  World world;
  auto& source = world.CreateObject("Ball").AddComponent<AudioSource>();
  auto owned = std::make_unique<AudioMixer>(kRate, 1);
  AudioMixer& mixer = *owned;
  // The service owns the mixer from here, so the reference taken above is valid only as long as
  // the service keeps it.
  world.Service<AudioService>().SetBackend(std::move(owned));
  source.SetClip(Constant(0.8f, 10000));
  source.SetVolume(0.5f);
  source.Play();
  EXPECT_FLOAT_EQ(Mix(mixer, 10)[9], 0.4f);

  AudioListener::SetVolume(0.5f);
  Mix(mixer, 10);  // the ramp
  // Clip 0.8 x source 0.5 x listener 0.5 = 0.2, exact from the first sample only because the call
  // before used up the ramp.
  EXPECT_FLOAT_EQ(Mix(mixer, 10)[0], 0.2f);

  AudioListener::SetPause(true);
  EXPECT_EQ(Mix(mixer, 10)[0], 0.0f);
  AudioListener::SetPause(false);
  // Resuming is back at the full 0.2 on its first sample, so a pause does not start a volume ramp.
  EXPECT_FLOAT_EQ(Mix(mixer, 10)[0], 0.2f);

  source.Stop();
  EXPECT_EQ(mixer.voiceCount(), 0u);
  EXPECT_EQ(Mix(mixer, 10)[0], 0.0f);
}

}  // namespace
}  // namespace platform
