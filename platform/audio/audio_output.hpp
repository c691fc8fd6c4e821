#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/audio/audio_backend.hpp"

namespace platform {

struct AudioEvent {
  enum class Kind { Play, OneShot, Stop, End, Volume, Pitch, Loop, Pause, Resume };
  Kind kind = Kind::Play;
  VoiceId voice = 0;    // 0 for Pause and Resume
  std::string clip;
  std::string source;
  float volume = 0.0f;  // effective volume after the event
  float pitch = 1.0f;
  double time = 0.0;    // the world's real time
};

// The null output: plays nothing and records what would be heard. The default backend of every
// world; tests read it through AudioService::output().
class AudioOutput final : public AudioBackend {
 public:
  struct Voice {
    VoiceId id = 0;
    std::string clip;
    std::string source;
    float volume = 0.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool oneShot = false;
  };

  // Older events are dropped past this many, so a long run cannot grow without bound.
  static constexpr std::size_t kMaxEvents = 1 << 16;

  explicit AudioOutput(std::function<double()> clock = {}) : clock_(std::move(clock)) {}

  void StartVoice(const VoiceStart& start) override;
  void StopVoice(VoiceId id, VoiceEnd why) override;
  void SetVoiceVolume(VoiceId id, float volume) override;
  void SetVoicePitch(VoiceId id, float pitch) override;
  void SetVoiceLoop(VoiceId id, bool loop) override;
  void SetPaused(bool paused) override;

  const std::vector<AudioEvent>& events() const { return events_; }
  void ClearEvents() { events_.clear(); }
  // Clip names of the Play and OneShot events, in order.
  std::vector<std::string> Started() const;
  // Voices started and not yet stopped, in start order (paused ones included).
  const std::vector<Voice>& voices() const { return voices_; }
  bool paused() const { return paused_; }
  // What a listener hears now: no voice while paused, else the voices with volume above 0.
  std::vector<Voice> Audible() const;

 private:
  Voice* Find(VoiceId id);
  void Record(AudioEvent::Kind kind, const Voice* voice);

  std::function<double()> clock_;
  std::vector<AudioEvent> events_;
  std::vector<Voice> voices_;
  bool paused_ = false;
};

}  // namespace platform
