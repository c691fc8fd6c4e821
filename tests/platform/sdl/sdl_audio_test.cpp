/*
 * Runs the SDL audio backend inside a real world, once on SDL's dummy driver and once with a
 * driver name that can't open, and expects a playing clip to take one voice either way.
 */
#include "platform/sdl/sdl_audio.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_service.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "sdl_fixture.hpp"

namespace platform {
namespace {

class SdlAudioTest : public testing::SdlFixture {
 protected:
  // Plays a clip through `audio` installed in a world; returns the voices it holds.
  static std::size_t PlayThrough(std::unique_ptr<SdlAudio> owned) {
    World world;
    // Taken before the move, because the world owns the backend afterwards; it stays valid until
    // the world dies at return, after the count is read.
    SdlAudio& audio = *owned;
    world.Service<AudioService>().SetBackend(std::move(owned));
    auto& source = world.CreateObject("Ball").AddComponent<AudioSource>();
    // 4800 mono samples at 48000 Hz last 0.1 s, so samples are left after the one 0.02 s step.
    source.SetClip(AudioClip::FromSamples("tone", std::vector<float>(4800, 0.25f), 1, 48000));
    source.Play();
    world.Step(0.02f);
    return audio.voiceCount();
  }
};

TEST_F(SdlAudioTest, OpensTheDeviceAndTakesVoices) {
  LogCapture log;
  auto audio = std::make_unique<SdlAudio>();
  EXPECT_TRUE(audio->deviceOpen());
  EXPECT_EQ(PlayThrough(std::move(audio)), 1u);
  EXPECT_TRUE(log.Texts(LogLevel::Warning).empty());
}

TEST_F(SdlAudioTest, WithoutADeviceWarnsOnceAndRunsSilent) {
  // Overrides the dummy driver for this test only: the fixture's constructor sets it again for the
  // next.
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  LogCapture log;
  auto audio = std::make_unique<SdlAudio>();
  EXPECT_FALSE(audio->deviceOpen());
  EXPECT_EQ(PlayThrough(std::move(audio)), 1u);  // the game goes on as if it were heard
  EXPECT_EQ(log.Count(LogLevel::Warning, "No audio output"), 1);
}

}  // namespace
}  // namespace platform
