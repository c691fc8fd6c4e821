/*
 * Loads the game's sound clips from resources and checks their sample data without playing them.
 * One parameterised test holds each listed clip to its name, a length range and a peak level, and
 * a separate test checks the seam where the rolling sound repeats. Both register the content
 * before loading.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "content/content.hpp"
#include "content/sounds.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/core/resources.hpp"

namespace {

struct SoundCase {
  const char* name;
  const char* path;
  float min_seconds;
  float max_seconds;
};

class SoundsTest : public ::testing::TestWithParam<SoundCase> {};

TEST_P(SoundsTest, IsAShortAudibleClipInRange) {
  content::RegisterAll();
  const SoundCase& c = GetParam();
  const auto clip = platform::Resources::Load<platform::AudioClip>(c.path);
  ASSERT_NE(clip, nullptr) << c.path;
  EXPECT_EQ(clip->name, c.name);
  EXPECT_GE(clip->length, c.min_seconds);
  EXPECT_LE(clip->length, c.max_seconds);
  // Rounded, since the float product can fall just beside a whole number; 0.5 s at 22050 Hz must
  // hold 11025 samples.
  ASSERT_EQ(clip->samples.size(), static_cast<std::size_t>(std::lround(clip->length * clip->frequency)));
  float peak = 0.0f;
  // Absolute values, so a deep negative swing counts as much as a positive one.
  for (float s : clip->samples) peak = std::max(peak, std::fabs(s));
  EXPECT_GT(peak, 0.3f);
  EXPECT_LE(peak, 1.0f);
  // No click at the end: the last samples are near silence, unless the clip is made to loop.
  if (std::string(c.path) != content::sounds::kRolling) {
    EXPECT_LT(std::fabs(clip->samples.back()), 0.01f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Clips, SoundsTest,
    ::testing::Values(SoundCase{"Coin", content::sounds::kCoin, 0.2f, 0.6f},
                      SoundCase{"Checkpoint", content::sounds::kCheckpoint, 0.4f, 1.0f},
                      SoundCase{"Finish", content::sounds::kFinish, 0.8f, 2.0f},
                      SoundCase{"ButtonClick", content::sounds::kButtonClick, 0.02f, 0.1f},
                      SoundCase{"Rolling", content::sounds::kRolling, 0.5f, 2.0f},
                      SoundCase{"WallHit", content::sounds::kWallHit, 0.1f, 0.3f}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(SoundsTest, RollingLoopsWithoutAClick) {
  content::RegisterAll();
  const auto clip = platform::Resources::Load<platform::AudioClip>(content::sounds::kRolling);
  ASSERT_NE(clip, nullptr);
  const auto& s = clip->samples;
  float largest_step = 0.0f;
  // The largest jump between neighbouring samples sets the limit for the jump from last back to
  // first. With steps up to 0.05, a clip ending at 0.02 and starting at 0.04 passes.
  for (std::size_t i = 1; i < s.size(); ++i) largest_step = std::max(largest_step, std::fabs(s[i] - s[i - 1]));
  EXPECT_LE(std::fabs(s.front() - s.back()), largest_step);
}

}  // namespace
