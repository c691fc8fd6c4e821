/*
 * Runs timed changes of transforms and floats, alone or grouped in sequences. A factory makes a
 * core, binds it to its owner and adds it to the world's TweenManager; the returned handle shares
 * that core, so dropping the handle doesn't stop the tween. Each AfterFrame passes the frame's
 * time to the running cores through Advance, then takes ended ones off the list and keeps some as
 * spares. A core that joins a sequence leaves the manager's list and gets its time from the
 * sequence, which passes what one step leaves over to the next.
 */
#include "platform/tween/tween.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/core/guard.hpp"
#include "platform/core/log.hpp"

namespace platform {

namespace detail {

// One tween's state. Leaves move a value; a sequence drives other cores.
class TweenCore {
 public:
  // Running is left once, through End. An ended core isn't restarted: reuse builds a new object in
  // its storage.
  enum class State { Running, Completed, Killed };

  virtual ~TweenCore() = default;

  void Bind(Object& owner, SceneObject& object) {
    owner_ = owner;
    object_ = object;
    has_owner_ = true;
  }
  // Matches the owner or its scene object, so killing by scene object also reaches tweens launched
  // on its Transform. Sequences are unbound and match nothing.
  bool BoundTo(const Object& target) const {
    if (!has_owner_) return false;
    return owner_.get() == &target || object_.get() == &target;
  }
  bool Alive() const {
    // has_owner_ tells a core that was never bound, which counts as alive, from one whose owner
    // has gone. Sequences and intervals are unbound.
    if (!has_owner_) return true;
    const SceneObject* o = object_.get();
    // Deactivating the object, or a parent of it, ends the tween at its next update; it doesn't
    // pause it.
    return owner_.get() != nullptr && o != nullptr && o->activeInHierarchy();
  }

  // Moves the tween on by dt. Returns the part of dt left over once it has ended (all of dt
  // when it had already ended), or a negative value while it runs.
  double Advance(double dt) {
    if (state != State::Running) return dt;
    // Set even while a delay is still running, so from the first update on the tween can't be
    // given a new delay or join a sequence.
    stepped = true;
    if (!Alive()) {
      End(false);
      return dt;
    }
    if (delay_left > 0.0) {
      // With 0.05 of delay and updates of 0.02, the first two leave 0.03 and then 0.01. The third
      // uses up that 0.01 and goes on with the other 0.01 as movement, so a delay doesn't round up
      // to whole frames.
      if (dt + Time::kDueTolerance < delay_left) {
        delay_left -= dt;
        return -1.0;
      }
      dt = std::max(0.0, dt - delay_left);
      delay_left = 0.0;
    }
    // The start value is read here, after the delay, not when the tween is made. A second move in
    // a sequence thus starts from where the first one left the target.
    if (!begun_) {
      begun_ = true;
      Begin();
    }
    const double left = Progress(dt);
    // Progress can run user code that kills this tween. The state test then stops it from being
    // ended a second time, as completed.
    if (left >= 0.0 && state == State::Running) End(true);
    return left;
  }

  void Kill(bool complete) {
    if (state != State::Running) return;
    // Completing writes the end value through a plain target pointer, so it is done only while the
    // owner is alive. Otherwise the tween ends as killed, without its completion callback.
    if (complete && Alive()) {
      CompleteNow();
      End(true);
    } else {
      KillMembers();
      End(false);
    }
  }

  // Ends after a failure in an update.
  void Abort() {
    if (state == State::Running) End(false);
  }

  // Which spare list an ended core goes back to, or -1 for kinds that are not kept.
  virtual int spare_kind() const { return -1; }
  // Lets go of what an ended core still holds (a killed tween's callback, its owner), so that
  // keeping it as a spare keeps nothing else alive.
  void Vacate() {
    // Releasing a callback can destroy what it captured, and that destructor may itself make
    // tweens.
    on_complete = nullptr;
    owner_ = nullptr;
    object_ = nullptr;
    VacatePayload();
  }

  State state = State::Running;
  double duration = 0.0;
  double delay_left = 0.0;
  Ease ease = Ease::Linear;
  bool realtime = false;
  bool stepped = false;     // has had an update: too late to join a sequence
  // Set when the core is adopted. The manager then skips it and drops it from its list at the next
  // AfterFrame, leaving the sequence's steps to hold it.
  bool in_sequence = false;  // driven by a sequence, not by the manager
  std::int64_t born_frame = -1;  // the frame it was made in, or -1 when made between frames
  TweenCallback on_complete;
  CompletionState completion;

 protected:
  virtual void Begin() {}
  // A leaf's default: ease over the duration.
  virtual double Progress(double dt) {
    elapsed_ += dt;
    // A zero duration ends here on the first update, so the division below doesn't see a zero.
    if (elapsed_ + Time::kDueTolerance >= duration) {
      ApplyEnd();
      return std::max(0.0, elapsed_ - duration);
    }
    Apply(tween::Evaluate(ease, static_cast<float>(elapsed_ / duration)));
    return -1.0;
  }
  virtual void Apply(float /*eased*/) {}
  virtual void ApplyEnd() {}
  virtual void CompleteNow() {
    // A tween completed before its first step still has to read its start. Without this, a punch
    // would write its zero default as the target's position or scale.
    if (!begun_) {
      begun_ = true;
      Begin();
    }
    ApplyEnd();
  }
  virtual void KillMembers() {}
  virtual void VacatePayload() {}
  bool begun() const { return begun_; }

 private:
  void End(bool completed) {
    // The state changes before the callback runs, so a Kill from inside the callback returns at
    // once.
    state = completed ? State::Completed : State::Killed;
    if (completed && on_complete) {
      // Moved to a local so that the core lets go of it. A callback that captured its own tween's
      // handle would otherwise keep the core alive in a cycle.
      TweenCallback callback = std::move(on_complete);
      Guard(owner_.get(), "tween completion", callback);
    }
    // Signalled for killed tweens as well, and after the callback, so code waiting on completion
    // isn't left hanging by a kill.
    completion.Signal();
  }

  Ref<Object> owner_;
  Ref<SceneObject> object_;
  bool has_owner_ = false;
  bool begun_ = false;
  double elapsed_ = 0.0;
};

enum class Channel { Position, LocalPosition, LocalScale, Rotation, LocalRotation };

// The kinds of core kept as spares.
enum SpareKind : int { kSpareVec, kSpareRotation, kSpareFloat, kSparePunch, kSpareKinds };

// Must map each channel to the same property as WriteVec, or a tween would start from one property
// and write another. The factories pass Position, LocalPosition or LocalScale.
Vec3 ReadVec(const Transform& t, Channel c) {
  switch (c) {
    case Channel::Position: return t.position();
    case Channel::LocalPosition: return t.localPosition();
    default: return t.localScale();
  }
}

void WriteVec(Transform& t, Channel c, Vec3 v) {
  switch (c) {
    case Channel::Position: t.SetPosition(v); break;
    case Channel::LocalPosition: t.SetLocalPosition(v); break;
    default: t.SetLocalScale(v); break;
  }
}

class VecTween final : public TweenCore {
 public:
  static constexpr int kSpareKind = kSpareVec;
  VecTween(Transform& t, Channel c, Vec3 to) noexcept : target_(&t), channel_(c), to_(to) {}
  int spare_kind() const override { return kSpareKind; }

 protected:
  void Begin() override { from_ = ReadVec(*target_, channel_); }
  // From 2 to 6, an eased value of 0.25 gives 3. An overshooting ease may pass 1, and 1.1 gives
  // 6.4.
  void Apply(float e) override { WriteVec(*target_, channel_, from_ + (to_ - from_) * e); }
  // Writes the target value itself, so no rounding from the interpolation remains at the end.
  void ApplyEnd() override { WriteVec(*target_, channel_, to_); }

 private:
  Transform* target_;  // alive whenever Alive() holds: it is the bound owner
  Channel channel_;
  Vec3 from_{0.0f};
  Vec3 to_;
};

class RotationTween final : public TweenCore {
 public:
  static constexpr int kSpareKind = kSpareRotation;
  RotationTween(Transform& t, bool local, Quat to) noexcept : target_(&t), local_(local), to_(to) {}
  int spare_kind() const override { return kSpareKind; }

 protected:
  void Begin() override { from_ = local_ ? target_->localRotation() : target_->rotation(); }
  // slerp takes the short way round: from 0 to 270 degrees about an axis it turns 90 degrees
  // backwards.
  void Apply(float e) override { Write(glm::slerp(from_, to_, e)); }
  void ApplyEnd() override { Write(to_); }

 private:
  void Write(Quat q) {
    if (local_) {
      target_->SetLocalRotation(q);
    } else {
      target_->SetRotation(q);
    }
  }
  // Launched with this transform as the bound owner, so Advance and Kill check that it is alive
  // before it is used.
  Transform* target_;
  bool local_;
  Quat from_ = math::kIdentity;
  Quat to_;
};

class FloatTween final : public TweenCore {
 public:
  static constexpr int kSpareKind = kSpareFloat;
  FloatTween(std::function<float()> get, std::function<void(float)> set, float to) noexcept
      : get_(std::move(get)), set_(std::move(set)), to_(to) {}
  int spare_kind() const override { return kSpareKind; }

 protected:
  // Captures in these functions could keep other objects alive for as long as the core sits in the
  // spare list.
  void VacatePayload() override {
    get_ = nullptr;
    set_ = nullptr;
  }
  // Called at the first step, so changes made to the value during the delay are picked up.
  void Begin() override { from_ = get_ ? get_() : 0.0f; }
  void Apply(float e) override {
    if (set_) set_(from_ + (to_ - from_) * e);
  }
  void ApplyEnd() override {
    if (set_) set_(to_);
  }

 private:
  std::function<float()> get_;
  std::function<void(float)> set_;
  float from_ = 0.0f;
  float to_;
};

class PunchTween final : public TweenCore {
 public:
  static constexpr int kSpareKind = kSparePunch;
  PunchTween(Transform& t, Channel c, Vec3 punch, int vibrato, float elasticity) noexcept
      : target_(&t), channel_(c), punch_(punch), vibrato_(vibrato), elasticity_(elasticity) {}
  int spare_kind() const override { return kSpareKind; }

 protected:
  void Begin() override { start_ = ReadVec(*target_, channel_); }
  void Apply(float e) override {
    WriteVec(*target_, channel_, start_ + punch_ * tween::PunchCurve(e, vibrato_, elasticity_));
  }
  // A punch ends where it began. Anything else that moves this property meanwhile is overwritten
  // by the recorded start.
  void ApplyEnd() override { WriteVec(*target_, channel_, start_); }

 private:
  Transform* target_;
  Channel channel_;
  Vec3 punch_;
  int vibrato_;
  float elasticity_;
  Vec3 start_{0.0f};
};

// Holds time in a sequence.
class IntervalTween final : public TweenCore {};

class SequenceCore final : public TweenCore {
 public:
  // Holds either a callback or a group of members that run side by side. A step with a callback
  // has no members.
  struct Step {
    std::vector<std::shared_ptr<TweenCore>> members;
    TweenCallback callback;
  };
  std::vector<Step> steps;

 protected:
  // Runs as many steps as dt covers in one update. An empty sequence returns all of dt and so
  // completes on its first update.
  double Progress(double dt) override {
    while (next_ < steps.size()) {
      Step& step = steps[next_];
      if (step.callback) {
        TweenCallback callback = std::move(step.callback);
        // Advanced before the call, so if the callback completes this sequence, CompleteNow goes
        // on from the following step and doesn't repeat this one.
        ++next_;
        Guard(nullptr, "sequence callback", callback);
        if (state != State::Running) return dt;  // the callback killed the sequence
        continue;
      }
      bool ended = true;
      double left = dt;
      for (const auto& m : step.members) {
        const double l = m->Advance(dt);
        if (l < 0.0) {
          ended = false;
        } else {
          // The step lasts as long as its slowest member. With members of 0.3 and 0.5 and a dt of
          // 0.6, the leftovers are 0.3 and 0.1, and 0.1 goes to the next step. A member that had
          // already ended returns all of dt and doesn't lower the minimum.
          left = std::min(left, l);
        }
      }
      if (!ended) return -1.0;
      dt = left;
      ++next_;
    }
    return dt;
  }
  void CompleteNow() override {
    for (; next_ < steps.size(); ++next_) {
      Step& step = steps[next_];
      if (step.callback) {
        TweenCallback callback = std::move(step.callback);
        Guard(nullptr, "sequence callback", callback);
      }
      // Members that have already ended ignore this. The others jump to their end values in step
      // order, so a later step on the same property has the last word.
      for (const auto& m : step.members) m->Kill(true);
    }
  }
  void KillMembers() override {
    // Starts at the current step, as the members of earlier steps have ended.
    for (std::size_t i = next_; i < steps.size(); ++i)
      for (const auto& m : steps[i].members) m->Kill(false);
  }

 private:
  std::size_t next_ = 0;
};

}  // namespace detail

// ---- Handles -----------------------------------------------------------------------------------

bool Tween::IsRunning() const { return core_ && core_->state == detail::TweenCore::State::Running; }
bool Tween::IsComplete() const { return core_ && core_->state == detail::TweenCore::State::Completed; }
void Tween::Kill(bool complete) {
  if (core_) core_->Kill(complete);
}
Tween& Tween::OnComplete(TweenCallback callback) {
  if (core_) core_->on_complete = std::move(callback);
  return *this;
}
Tween& Tween::SetDelay(float seconds) {
  // Negative delays become zero. In a sequence the delay is part of the member's step: 0.2 of
  // delay and 0.5 of duration hold the step for 0.7.
  if (core_ && !core_->stepped) core_->delay_left = std::max(0.0f, seconds);
  return *this;
}
Tween& Tween::SetEase(Ease ease) {
  if (core_) core_->ease = ease;
  return *this;
}
Tween& Tween::SetIgnoreTimeScale(bool ignore) {
  // Read by AfterFrame for the tweens it drives itself. A member runs on the time its sequence
  // passes down, so set this on the sequence.
  if (core_) core_->realtime = ignore;
  return *this;
}
float Tween::duration() const { return core_ ? static_cast<float>(core_->duration) : 0.0f; }
std::shared_ptr<detail::CompletionState> Tween::completion() const {
  if (!core_) return nullptr;
  // Points at the field but shares ownership of the whole core. While someone holds it the core
  // stays alive, and its use count keeps it from being reused as a spare.
  return std::shared_ptr<detail::CompletionState>(core_, &core_->completion);
}

namespace {
detail::SequenceCore* Open(const Tween& seq) {
  // The cast is unchecked: pass only handles whose core is a SequenceCore, as the Sequence methods
  // do.
  auto* core = static_cast<detail::SequenceCore*>(seq.core());
  if (core == nullptr) return nullptr;
  if (core->stepped || core->state != detail::TweenCore::State::Running) {
    Log::Error("A sequence can't be changed once it has started.");
    return nullptr;
  }
  return core;
}

// Marks the member as taken, so call it only when the core is then stored in a step; once marked,
// the manager no longer drives it. The mark also stops a tween from joining two sequences.
bool Adopt(const Tween& member) {
  detail::TweenCore* m = member.core();
  if (m == nullptr) return false;
  if (m->stepped || m->in_sequence || m->state != detail::TweenCore::State::Running) {
    Log::Error("Only a fresh tween can join a sequence.");
    return false;
  }
  m->in_sequence = true;
  return true;
}
}  // namespace

Sequence& Sequence::Append(const Tween& tween) {
  detail::SequenceCore* seq = Open(*this);
  // Adopt comes last in the test because it changes the member. The comparison before it keeps a
  // sequence from holding itself.
  if (seq != nullptr && tween.core() != seq && Adopt(tween)) {
    seq->steps.push_back({});
    seq->steps.back().members.push_back(tween.shared_core());
  }
  return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
  detail::SequenceCore* seq = Open(*this);
  if (seq == nullptr || tween.core() == seq) return *this;
  // There is no group to join at the start or after a callback, so the tween opens a new step.
  // After an interval it runs alongside that interval.
  if (seq->steps.empty() || seq->steps.back().callback) return Append(tween);
  if (Adopt(tween)) seq->steps.back().members.push_back(tween.shared_core());
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  detail::SequenceCore* seq = Open(*this);
  if (seq != nullptr) {
    auto interval = std::make_shared<detail::IntervalTween>();
    interval->duration = std::max(0.0f, seconds);
    // Set by hand, since an interval goes straight into its step and isn't added to the manager.
    interval->in_sequence = true;
    seq->steps.push_back({});
    seq->steps.back().members.push_back(std::move(interval));
  }
  return *this;
}

Sequence& Sequence::AppendCallback(TweenCallback callback) {
  detail::SequenceCore* seq = Open(*this);
  // An empty callback adds no step; Progress tells the two kinds of step apart by whether the
  // callback is set.
  if (seq != nullptr && callback) seq->steps.push_back({{}, std::move(callback)});
  return *this;
}

// ---- Manager -----------------------------------------------------------------------------------

struct TweenManager::Spares {
  static constexpr std::size_t kPerKind = 32;
  std::array<std::vector<std::shared_ptr<detail::TweenCore>>, detail::kSpareKinds> of;

  Spares() {
    // Reserved in full so that storing a spare doesn't allocate during a frame.
    for (auto& list : of) list.reserve(kPerKind);
  }
  // An ended core that nobody else holds goes back to its list while there is room.
  void Keep(std::shared_ptr<detail::TweenCore> core) {
    const int kind = core->spare_kind();
    // Any other reference is a handle or a completion pointer. Reusing the core would make it
    // refer to an unrelated later tween.
    if (kind < 0 || core.use_count() != 1 || core->in_sequence || core->state == detail::TweenCore::State::Running)
      return;
    auto& list = of[static_cast<std::size_t>(kind)];
    if (list.size() >= kPerKind) return;
    core->Vacate();
    list.push_back(std::move(core));
  }
  // A core of kind Core made from `args`: a spare rebuilt in place when there is one.
  template <class Core, class... A>
  std::shared_ptr<Core> Make(A&&... args) {
    // A constructor that threw after destroy_at would leave the shared_ptr owning a dead object.
    static_assert(std::is_nothrow_constructible_v<Core, A...>, "a spare is rebuilt in place");
    // The static cast below holds because Keep files cores by spare_kind(), which returns the same
    // constant as kSpareKind.
    auto& list = of[Core::kSpareKind];
    if (list.empty()) return std::make_shared<Core>(std::forward<A>(args)...);
    std::shared_ptr<Core> core = std::static_pointer_cast<Core>(std::move(list.back()));
    list.pop_back();
    // A new object in the old storage: every field starts as it does in a fresh core.
    std::destroy_at(core.get());
    std::construct_at(core.get(), std::forward<A>(args)...);
    return core;
  }
};

TweenManager::TweenManager(World& world) : WorldService(world), spares_(std::make_unique<Spares>()) {
  // Completion callbacks make delayed calls and wake tasks; have the scheduler in place before
  // this service, so it is never first created in the middle of a frame's service loop.
  world.Service<Scheduler>();
}
// Defined here because destroying spares_ needs the full definition of Spares.
TweenManager::~TweenManager() = default;

void TweenManager::Add(std::shared_ptr<detail::TweenCore> tween) {
  const World& w = world();
  // A tween made during a frame waits for the next one, as AfterFrame skips its birth frame. One
  // made between frames gets -1 and moves in the first frame that follows.
  tween->born_frame = w.inFrame() ? w.time().frameCount() : -1;
  active_.push_back(std::move(tween));
}

void TweenManager::AfterFrame() {
  const Time& time = world().time();
  const std::int64_t frame = time.frameCount();
  const double dt = time.deltaTime();
  const double real_dt = time.unscaledDeltaTime();
  // Index loop: completion callbacks add tweens; those wait for the next frame.
  for (std::size_t i = 0; i < active_.size(); ++i) {
    // The plain pointer stays good if a callback grows active_: the vector moves its shared_ptrs,
    // not the cores.
    detail::TweenCore* t = active_[i].get();
    if (t->in_sequence || t->state != detail::TweenCore::State::Running || t->born_frame == frame) continue;
    const double step = t->realtime ? real_dt : dt;
    // A failed update ends the tween, so it isn't tried again in the next frame.
    if (!Guard(nullptr, "tween update", [&] { t->Advance(step); })) t->Abort();
  }
  // Dropping a core can run a capture's destructor, which may add tweens: take each one out
  // before letting go of it.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < active_.size(); ++i) {
    std::shared_ptr<detail::TweenCore> t = std::move(active_[i]);
    if (!t->in_sequence && t->state == detail::TweenCore::State::Running) {
      // kept is at most i, so this slot has already been emptied and the assignment destroys no
      // core. For running, ended, running, the third tween moves to slot 1 and the tail is erased.
      active_[kept++] = std::move(t);
    } else {
      spares_->Keep(std::move(t));
    }
  }
  active_.erase(active_.begin() + static_cast<std::ptrdiff_t>(kept), active_.end());
}

std::size_t TweenManager::runningCount() const {
  // Counted by state, since ended and adopted tweens stay listed until the next AfterFrame.
  return static_cast<std::size_t>(std::count_if(active_.begin(), active_.end(), [](const auto& t) {
    return !t->in_sequence && t->state == detail::TweenCore::State::Running;
  }));
}

void TweenManager::KillTweensOf(const Object& target, bool complete) {
  // Ended tweens stay in the list here and AfterFrame removes them. The size is read on each pass
  // because a completion callback can add tweens, which the loop then reaches too.
  for (std::size_t i = 0; i < active_.size(); ++i) {
    detail::TweenCore* t = active_[i].get();
    if (!t->in_sequence && t->BoundTo(target)) t->Kill(complete);
  }
}

// ---- Factories ---------------------------------------------------------------------------------

namespace tween {

namespace {

// A core of kind Core bound to `owner` and started by its world's manager.
template <class Core, class... A>
Tween Launch(Object& owner, SceneObject& object, float duration, A&&... args) {
  TweenManager& manager = object.world().Service<TweenManager>();
  std::shared_ptr<Core> core = manager.spares().Make<Core>(std::forward<A>(args)...);
  core->Bind(owner, object);
  core->duration = std::max(0.0f, duration);
  // Fixed at launch: a later SetDefaultEase leaves existing tweens as they are.
  core->ease = DefaultEase();
  manager.Add(core);
  return Tween(std::move(core));
}

Tween LaunchVec(Transform& t, detail::Channel c, Vec3 to, float duration) {
  return Launch<detail::VecTween>(t, t.gameObject(), duration, t, c, to);
}

Tween LaunchRotation(Transform& t, bool local, Quat to, float duration) {
  return Launch<detail::RotationTween>(t, t.gameObject(), duration, t, local, to);
}

Tween LaunchPunch(Transform& t, detail::Channel c, Vec3 punch, float duration, int vibrato, float elasticity) {
  return Launch<detail::PunchTween>(t, t.gameObject(), duration, t, c, punch, vibrato, elasticity);
}

}  // namespace

Tween Move(Transform& target, Vec3 to, float duration) {
  return LaunchVec(target, detail::Channel::Position, to, duration);
}
Tween LocalMove(Transform& target, Vec3 to, float duration) {
  return LaunchVec(target, detail::Channel::LocalPosition, to, duration);
}
Tween Scale(Transform& target, Vec3 to, float duration) {
  return LaunchVec(target, detail::Channel::LocalScale, to, duration);
}
Tween Scale(Transform& target, float to, float duration) { return Scale(target, Vec3(to), duration); }

Tween Rotate(Transform& target, Quat to, float duration) { return LaunchRotation(target, false, to, duration); }
Tween Rotate(Transform& target, Vec3 euler_degrees, float duration) {
  return Rotate(target, math::Euler(euler_degrees), duration);
}
Tween LocalRotate(Transform& target, Quat to, float duration) { return LaunchRotation(target, true, to, duration); }

Tween Float(Component& owner, std::function<float()> get, std::function<void(float)> set, float to, float duration) {
  return Launch<detail::FloatTween>(owner, owner.gameObject(), duration, std::move(get), std::move(set), to);
}
Tween Float(SceneObject& owner, std::function<float()> get, std::function<void(float)> set, float to,
            float duration) {
  return Launch<detail::FloatTween>(owner, owner, duration, std::move(get), std::move(set), to);
}

Tween PunchPosition(Transform& target, Vec3 punch, float duration, int vibrato, float elasticity) {
  return LaunchPunch(target, detail::Channel::LocalPosition, punch, duration, vibrato, elasticity);
}
Tween PunchScale(Transform& target, Vec3 punch, float duration, int vibrato, float elasticity) {
  return LaunchPunch(target, detail::Channel::LocalScale, punch, duration, vibrato, elasticity);
}

Sequence NewSequence(World& world) {
  // Made without an owner and not from the spares. It starts by itself, so its steps must be added
  // before its first update; after that Open refuses changes.
  auto core = std::make_shared<detail::SequenceCore>();
  world.Service<TweenManager>().Add(core);
  return Sequence(std::move(core));
}

float PunchCurve(float t, int vibrato, float elasticity) {
  const int n = std::max(1, vibrato);
  const float e = math::Clamp01(elasticity);
  // Overshooting eases (elastic, back) must not flip the envelope or push past the end.
  t = math::Clamp01(t);
  float s = std::sin(2.0f * math::kPi * static_cast<float>(n) * t);
  if (s < 0.0f) s *= e;
  return s * (1.0f - t);
}

}  // namespace tween
}  // namespace platform
