#include "platform/sdl/sdl_audio.hpp"

#include <string>

#include "platform/core/log.hpp"

namespace platform {

SdlAudio::SdlAudio() : AudioMixer(kFrequency, kChannels) {
  subsystem_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (subsystem_) {
    SDL_AudioSpec want{};
    want.freq = kFrequency;
    want.format = AUDIO_F32SYS;
    want.channels = kChannels;
    want.samples = kBufferFrames;
    want.callback = &SdlAudio::Fill;
    want.userdata = this;
    // No format changes allowed: SDL converts to the device, so the mixer's format holds.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  }
  if (device_ == 0) {
    Log::Warning(std::string("No audio output (") + SDL_GetError() + "); the game runs without sound");
    return;
  }
  SDL_PauseAudioDevice(device_, 0);
}

SdlAudio::~SdlAudio() {
  // Closing waits for the callback, which must not run into a half-destroyed mixer.
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::Fill(void* self, Uint8* stream, int bytes) {
  const auto frames = static_cast<std::size_t>(bytes) / (sizeof(float) * kChannels);
  static_cast<SdlAudio*>(self)->Mix(reinterpret_cast<float*>(stream), frames);
}

}  // namespace platform
