/*
 * Mirrors the voices a real output would be playing and logs each change to them as an event.
 * Commands update the mirrored voice first and then call Record, so an event carries the state
 * after the change. Commands for an id that is not playing leave both the list and the log alone.
 * Clips are kept by name, so the log does not hold them in memory.
 */
#include "platform/audio/audio_output.hpp"

#include <algorithm>

#include "platform/audio/audio_clip.hpp"

namespace platform {

AudioOutput::Voice* AudioOutput::Find(VoiceId id) {
  for (Voice& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}

// A null voice leaves the voice fields at their defaults, as pause and resume need.
void AudioOutput::Record(AudioEvent::Kind kind, const Voice* voice) {
  // Drops the older half in one go: at 65536 events the first 32768 are erased, so the cost of
  // shifting the rest is not paid on every later event. Indices into the log shift when this
  // happens.
  if (events_.size() >= kMaxEvents)
    events_.erase(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(kMaxEvents / 2));
  AudioEvent e;
  e.kind = kind;
  if (voice != nullptr) {
    e.voice = voice->id;
    e.clip = voice->clip;
    e.source = voice->source;
    e.volume = voice->volume;
    e.pitch = voice->pitch;
  }
  // Without a clock, events are stamped 0.
  e.time = clock_ ? clock_() : 0.0;
  events_.push_back(std::move(e));
}

void AudioOutput::StartVoice(const VoiceStart& start) {
  Voice v;
  v.id = start.id;
  v.clip = start.clip ? start.clip->name : std::string();
  v.source = start.source;
  v.volume = start.volume;
  v.pitch = start.pitch;
  v.loop = start.loop;
  v.oneShot = start.oneShot;
  voices_.push_back(v);
  Record(start.oneShot ? AudioEvent::Kind::OneShot : AudioEvent::Kind::Play, &v);
}

void AudioOutput::StopVoice(VoiceId id, VoiceEnd why) {
  const auto it = std::find_if(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
  if (it == voices_.end()) return;
  // Copied because the erase destroys the entry that Record still has to read.
  const Voice v = *it;
  voices_.erase(it);
  Record(why == VoiceEnd::Finished ? AudioEvent::Kind::End : AudioEvent::Kind::Stop, &v);
}

void AudioOutput::SetVoiceVolume(VoiceId id, float volume) {
  if (Voice* v = Find(id)) {
    v->volume = volume;
    Record(AudioEvent::Kind::Volume, v);
  }
}

void AudioOutput::SetVoicePitch(VoiceId id, float pitch) {
  if (Voice* v = Find(id)) {
    v->pitch = pitch;
    Record(AudioEvent::Kind::Pitch, v);
  }
}

void AudioOutput::SetVoiceLoop(VoiceId id, bool loop) {
  if (Voice* v = Find(id)) {
    v->loop = loop;
    Record(AudioEvent::Kind::Loop, v);
  }
}

void AudioOutput::SetPaused(bool paused) {
  // Repeating the current state logs nothing, so Pause and Resume events alternate.
  if (paused == paused_) return;
  paused_ = paused;
  Record(paused ? AudioEvent::Kind::Pause : AudioEvent::Kind::Resume, nullptr);
}

// Covers just the events still held, so starts that were cleared or dropped are absent.
std::vector<std::string> AudioOutput::Started() const {
  std::vector<std::string> out;
  for (const AudioEvent& e : events_)
    if (e.kind == AudioEvent::Kind::Play || e.kind == AudioEvent::Kind::OneShot) out.push_back(e.clip);
  return out;
}

std::vector<AudioOutput::Voice> AudioOutput::Audible() const {
  std::vector<Voice> out;
  if (paused_) return out;
  for (const Voice& v : voices_)
    if (v.volume > 0.0f) out.push_back(v);
  return out;
}

}  // namespace platform
