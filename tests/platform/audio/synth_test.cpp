#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/synth.hpp"

namespace platform::synth {
namespace {

int RisingZeroCrossings(const std::vector<float>& s, std::size_t from, std::size_t to) {
  int n = 0;
  for (std::size_t i = from + 1; i < to; ++i)
    if (s[i - 1] < 0.0f && s[i] >= 0.0f) ++n;
  return n;
}

float Peak(const std::vector<float>& s, std::size_t from, std::size_t to) {
  float p = 0.0f;
  for (std::size_t i = from; i < to; ++i) p = std::max(p, std::fabs(s[i]));
  return p;
}

float LargestStep(const std::vector<float>& s) {
  float d = 0.0f;
  for (std::size_t i = 1; i < s.size(); ++i) d = std::max(d, std::fabs(s[i] - s[i - 1]));
  return d;
}

TEST(SynthTest, ToneHasItsLengthAndFrequency) {
  for (Wave wave : {Wave::Sine, Wave::Square, Wave::Triangle, Wave::Saw}) {
    const std::vector<float> s = Tone(wave, 441.0f, 441.0f, 0.5f);
    ASSERT_EQ(s.size(), 22050u);
    EXPECT_NEAR(RisingZeroCrossings(s, 0, s.size()), 220, 1) << static_cast<int>(wave);
    EXPECT_NEAR(Peak(s, 0, s.size()), 1.0f, 0.01f);
  }
  // A glide is exponential: 200 x 4^t Hz over one second makes 21.4 cycles in its first
  // tenth and 74.7 in its last.
  const std::vector<float> glide = Tone(Wave::Sine, 200.0f, 800.0f, 1.0f);
  EXPECT_NEAR(RisingZeroCrossings(glide, 0, 4410), 21, 1);
  EXPECT_NEAR(RisingZeroCrossings(glide, 39690, 44100), 75, 1);
  EXPECT_TRUE(Tone(Wave::Sine, 440.0f, 440.0f, 0.0f).empty());
}

TEST(SynthTest, NoiseIsSeededAndInRange) {
  const std::vector<float> a = Noise(0.1f, 3);
  EXPECT_EQ(a, Noise(0.1f, 3));
  EXPECT_NE(a, Noise(0.1f, 4));
  EXPECT_LE(Peak(a, 0, a.size()), 1.0f);
  EXPECT_GT(Peak(a, 0, a.size()), 0.9f);
}

TEST(SynthTest, EnvelopeRisesHoldsAndDiesAway) {
  std::vector<float> s(1000, 1.0f);
  Shape(s, Envelope{0.1f, 0.1f, 0.5f, 0.2f}, 1000);
  EXPECT_EQ(s[0], 0.0f);
  EXPECT_NEAR(s[50], 0.5f, 1e-3f);   // half way up
  EXPECT_NEAR(s[100], 1.0f, 1e-3f);  // the top
  EXPECT_NEAR(s[150], 0.75f, 1e-3f);
  EXPECT_NEAR(s[500], 0.5f, 1e-3f);  // sustained
  EXPECT_NEAR(s[900], 0.25f, 1e-3f);
  EXPECT_LT(s[999], 0.01f);
}

TEST(SynthTest, LoopRunsOnAcrossTheSeamAsTheSoundDid) {
  std::vector<float> original = Noise(1.0f, 9, 8000);
  LowPass(original, 200.0f, 8000);
  std::vector<float> s = original;
  MakeLoop(s, 0.125f, 8000);
  ASSERT_EQ(s.size(), 7000u);
  // Wrapping from the last sample to the first is the step the sound took at that point.
  EXPECT_EQ(s.back(), original[6999]);
  EXPECT_EQ(s.front(), original[7000]);
  EXPECT_LE(std::fabs(s.front() - s.back()), LargestStep(original));
  // Past the fade the sound is untouched, and the fade itself has no jump.
  EXPECT_EQ(s[1000], original[1000]);
  EXPECT_LE(LargestStep(s), LargestStep(original) * 1.5f);
}

TEST(SynthTest, MixIntoGrowsAndNormalizeScalesToThePeak) {
  std::vector<float> dst;
  MixInto(dst, std::vector<float>(10, 0.5f), 0.005f, 2.0f, 1000);
  ASSERT_EQ(dst.size(), 15u);
  EXPECT_EQ(dst[4], 0.0f);
  EXPECT_EQ(dst[5], 1.0f);
  Normalize(dst, 0.25f);
  EXPECT_EQ(Peak(dst, 0, dst.size()), 0.25f);
  std::vector<float> silent(4, 0.0f);
  Normalize(silent, 1.0f);
  EXPECT_EQ(silent, std::vector<float>(4, 0.0f));
}

}  // namespace
}  // namespace platform::synth
