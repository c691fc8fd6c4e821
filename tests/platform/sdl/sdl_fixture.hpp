#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace platform::testing {

// SDL with no display and no sound card: the dummy drivers, and only what a test needs.
class SdlFixture : public ::testing::Test {
 protected:
  SdlFixture() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ok_ = SDL_Init(SDL_INIT_EVENTS | SDL_INIT_VIDEO) == 0;
  }
  ~SdlFixture() override { SDL_Quit(); }
  void SetUp() override { ASSERT_TRUE(ok_) << SDL_GetError(); }

 private:
  bool ok_ = false;
};

}  // namespace platform::testing
