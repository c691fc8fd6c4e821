/*
 * Keeps the clock for the world's voices and tells the backend what changed. Start adds a voice
 * and announces it; Render then moves positions forward by real time and ends the voices that run
 * out. Source and listener changes go through Push, which compares against the values last sent.
 * Every removal goes through End, so the voice list and the backend stay in step.
 */
#include "platform/audio/audio_service.hpp"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_listener.hpp"
#include "platform/audio/audio_source.hpp"

namespace platform {
namespace detail {
std::vector<AudioService*>& AudioServices();
}

AudioService::AudioService(World& world) : WorldService(world) {
  // Must come first, since ListenerChanged talks to the backend.
  SetBackend(nullptr);
  ListenerChanged();  // a pause or volume set before this world's first sound
  detail::AudioServices().push_back(this);
}

AudioService::~AudioService() {
  auto& all = detail::AudioServices();
  // Listener changes are sent to every registered service, so a destroyed one must not stay in the
  // list.
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

double AudioService::Now() const { return world().time().unscaledTimeAsDouble(); }

void AudioService::SetBackend(std::unique_ptr<AudioBackend> backend) {
  while (!voices_.empty()) End(voices_.size() - 1, VoiceEnd::Stopped);
  if (backend) {
    recording_ = nullptr;
    backend_ = std::move(backend);
  } else {
    auto recording = std::make_unique<AudioOutput>([this] { return Now(); });
    // A plain pointer kept for output(); the backend pointer owns the object, so the two must be
    // replaced together.
    recording_ = recording.get();
    backend_ = std::move(recording);
  }
  // A new backend starts out unpaused and has to be told of a pause already in force.
  if (paused_sent_) backend_->SetPaused(true);
}

float AudioService::EffectiveVolume(const Voice& v) const {
  if (v.source->mute()) return 0.0f;
  // Source volume 0.8, one-shot scale 0.5 and listener volume 0.5 give 0.2. A negative product
  // counts as silence.
  return std::max(0.0f, v.source->volume() * v.scale * AudioListener::volume());
}

// One-shots play once even when their source is set to loop.
bool AudioService::Loops(const Voice& v) const { return !v.one_shot && v.source->loop(); }

VoiceId AudioService::Start(AudioSource& source, std::shared_ptr<AudioClip> clip, float scale,
                            bool one_shot) {
  Voice v;
  v.id = next_id_++;
  v.source = &source;
  v.clip = std::move(clip);
  v.scale = scale;
  v.one_shot = one_shot;
  v.stamp = Now();
  // The sent values record what StartVoice is about to deliver, so the next Push does not send
  // them again.
  v.sent_volume = EffectiveVolume(v);
  v.sent_pitch = source.pitch();
  v.sent_loop = Loops(v);
  voices_.push_back(v);

  VoiceStart start;
  start.id = v.id;
  start.clip = v.clip;
  start.source = source.GetName();
  start.volume = v.sent_volume;
  start.pitch = v.sent_pitch;
  start.loop = v.sent_loop;
  start.oneShot = one_shot;
  backend_->StartVoice(start);
  return v.id;
}

void AudioService::End(std::size_t index, VoiceEnd why) {
  const VoiceId id = voices_[index].id;
  // Erasing shifts later voices down, so indices and references at or past this one are no longer
  // good after End.
  voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(index));
  backend_->StopVoice(id, why);
}

void AudioService::Stop(VoiceId id) {
  for (std::size_t i = 0; i < voices_.size(); ++i)
    if (voices_[i].id == id) return End(i, VoiceEnd::Stopped);
}

void AudioService::StopAll(const AudioSource& source) {
  // Runs backwards because End erases: the voices that shift have already been checked.
  for (std::size_t i = voices_.size(); i-- > 0;)
    if (voices_[i].source == &source) End(i, VoiceEnd::Stopped);
}

bool AudioService::IsSounding(VoiceId id) const {
  return std::any_of(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
}

double AudioService::Position(VoiceId id) const {
  for (const Voice& v : voices_)
    if (v.id == id) return v.position;
  // An ended or unknown voice reads as 0, the same as one just started; IsSounding tells them
  // apart.
  return 0.0;
}

void AudioService::Push(Voice& v) {
  const float volume = EffectiveVolume(v);
  // Exact comparison is enough, since an unchanged source yields the same value again.
  if (volume != v.sent_volume) {
    v.sent_volume = volume;
    backend_->SetVoiceVolume(v.id, volume);
  }
  const float pitch = v.source->pitch();
  if (pitch != v.sent_pitch) {
    v.sent_pitch = pitch;
    backend_->SetVoicePitch(v.id, pitch);
  }
  const bool loop = Loops(v);
  if (loop != v.sent_loop) {
    v.sent_loop = loop;
    backend_->SetVoiceLoop(v.id, loop);
  }
}

void AudioService::SourceChanged(const AudioSource& source) {
  for (Voice& v : voices_)
    if (v.source == &source) Push(v);
}

void AudioService::ListenerChanged() {
  const bool paused = AudioListener::pause();
  if (paused != paused_sent_) {
    // Bring every voice up to now first, so the pause starts where the sound actually is.
    if (paused) Render();
    // Set after Render, which would skip the advance if the flag were already up.
    paused_sent_ = paused;
    const double now = Now();
    // On resume this discards the time spent paused, which would otherwise be added to every
    // position.
    for (Voice& v : voices_) v.stamp = now;
    backend_->SetPaused(paused);
  }
  for (Voice& v : voices_) Push(v);
}

void AudioService::Render() {
  const double now = Now();
  // Goes backwards so that ending a voice does not make the loop skip another.
  for (std::size_t i = voices_.size(); i-- > 0;) {
    Voice& v = voices_[i];
    const double elapsed = now - v.stamp;
    // Stamped even while paused, so held time never builds up.
    v.stamp = now;
    if (paused_sent_) continue;
    // A frame of 0.02 s at pitch -1.5 moves the voice 0.03 s forward. The current pitch is applied
    // to the whole interval.
    v.position += elapsed * std::fabs(static_cast<double>(v.source->pitch()));
    const double length = v.clip->length;
    if (Loops(v)) {
      // Position 2.3 in a 2 s clip wraps to 0.3. A looping clip of zero length is not wrapped and
      // does not finish.
      if (length > 0.0) v.position = std::fmod(v.position, length);
    } else if (v.position + Time::kDueTolerance >= length) {
      // The tolerance lets a voice finish on the frame that reaches its end even if summed frame
      // times fall a hair short. A zero-length clip that does not loop ends at its first Render.
      End(i, VoiceEnd::Finished);
    }
  }
}

void AudioService::BehaviourDisabled(Behaviour& behaviour) {
  // Voices hold a bare pointer to their source, so they must go before it does; one-shots are
  // stopped as well.
  if (auto* source = dynamic_cast<AudioSource*>(&behaviour)) StopAll(*source);
}

void AudioService::ObjectDestroying(Object& object) {
  if (auto* source = dynamic_cast<AudioSource*>(&object)) StopAll(*source);
}

}  // namespace platform
