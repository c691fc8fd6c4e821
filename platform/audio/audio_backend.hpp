#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class AudioClip;

using VoiceId = std::uint32_t;

struct VoiceStart {
  VoiceId id = 0;
  std::shared_ptr<const AudioClip> clip;
  std::string source;   // name of the source's object
  float volume = 1.0f;  // effective: source volume x one-shot scale x listener volume, 0 muted
  float pitch = 1.0f;
  bool loop = false;
  bool oneShot = false;
};

enum class VoiceEnd { Stopped, Finished };

// Where sound goes. The audio service decides what plays and when it ends (it keeps the clock);
// a backend only turns voices on and off and follows their settings. A real output may keep
// mixing a voice a little past Finished; it must not start anything on its own.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual void StartVoice(const VoiceStart& start) = 0;
  virtual void StopVoice(VoiceId id, VoiceEnd why) = 0;
  virtual void SetVoiceVolume(VoiceId id, float volume) = 0;
  virtual void SetVoicePitch(VoiceId id, float pitch) = 0;
  virtual void SetVoiceLoop(VoiceId id, bool loop) = 0;
  // The listener's pause: every voice, started before or during it, holds its place.
  virtual void SetPaused(bool paused) = 0;
};

}  // namespace platform
