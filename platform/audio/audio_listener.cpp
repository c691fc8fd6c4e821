#include "platform/audio/audio_listener.hpp"

#include <algorithm>
#include <vector>

#include "platform/audio/audio_service.hpp"
#include "platform/core/statics.hpp"

namespace platform {
namespace detail {
// Every live audio service, so listener changes reach all worlds at once.
std::vector<AudioService*>& AudioServices() {
  static std::vector<AudioService*> services;
  return services;
}
}  // namespace detail

namespace {
struct ListenerState {
  float volume = 1.0f;
  bool pause = false;
};

ListenerState& State() {
  static ListenerState state;
  return state;
}

const StaticReset reset_listener([] { State() = ListenerState{}; });

void Notify() {
  const std::vector<AudioService*> services = detail::AudioServices();
  for (AudioService* s : services) s->ListenerChanged();
}
}  // namespace

float AudioListener::volume() { return State().volume; }

void AudioListener::SetVolume(float volume) {
  // NaN counts as silence rather than poisoning every voice's volume.
  State().volume = volume >= 0.0f ? std::min(volume, 1.0f) : 0.0f;
  Notify();
}

bool AudioListener::pause() { return State().pause; }

void AudioListener::SetPause(bool paused) {
  State().pause = paused;
  Notify();
}

}  // namespace platform
