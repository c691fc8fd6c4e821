#pragma once

#include <SDL.h>

#include "platform/audio/audio_mixer.hpp"

namespace platform {

// The sound output: the mixer on SDL's default audio device, fed from SDL's audio thread.
// Install it with AudioService::SetBackend. When no device opens (no sound card, no server),
// it logs one warning and stays silent; voices are still tracked, so the game runs the same.
class SdlAudio final : public AudioMixer {
 public:
  static constexpr int kFrequency = 48000;
  static constexpr int kChannels = 2;
  static constexpr int kBufferFrames = 512;  // about 11 ms

  SdlAudio();
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  bool deviceOpen() const { return device_ != 0; }

 private:
  static void Fill(void* self, Uint8* stream, int bytes);

  bool subsystem_ = false;
  SDL_AudioDeviceID device_ = 0;
};

}  // namespace platform
