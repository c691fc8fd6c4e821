#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/small_function.hpp"
#include "platform/core/world.hpp"
#include "platform/scheduling/waits.hpp"
#include "platform/tween/ease.hpp"

namespace platform {

namespace detail {
class TweenCore;
}

// A completion or sequence callback: small captures (a couple of Refs, a std::function) are
// kept inline, so starting a tween with one allocates nothing.
using TweenCallback = SmallFunction<void()>;

// A handle to a tween (copies share it; the default value is "none").
//
//   tween::Move(ball.transform(), target, 0.5f).SetEase(Ease::InBack).OnComplete([&] { Land(); });
//   co_await tween::PunchScale(icon, {0.5f, 0.5f, 0.5f}, 0.1f).SetEase(Ease::InOutElastic);
//
// Rules:
//  - Tweens run in game time (frozen at time scale 0) unless SetIgnoreTimeScale.
//  - A tween reads its start value when it starts, after its delay, not when it is made. One
//    made during a frame gets its first update in the next frame, so it ends `delay + duration`
//    of game time after it was made.
//  - At its end it sets the end value exactly, then runs OnComplete, then resolves its
//    completion (what co_await and WhenAll wait for).
//  - Its target destroyed or its target's object inactive at an update: the tween stops where
//    it is. OnComplete does NOT run (the tween did not complete; IsComplete() stays false), but
//    the completion resolves, so nobody awaiting it hangs. Kill(false) behaves the same way;
//    Kill(true) jumps to the end and completes normally.
//  - Several tweens on one target run side by side; nothing kills an older one automatically.
class Tween {
 public:
  Tween() = default;

  // Made and not yet ended (a delay still counts as running).
  bool IsRunning() const;
  // Ended by reaching its end (or by Kill(true)).
  bool IsComplete() const;
  void Kill(bool complete = false);

  Tween& OnComplete(TweenCallback callback);
  Tween& SetDelay(float seconds);
  Tween& SetEase(Ease ease);
  Tween& SetIgnoreTimeScale(bool ignore = true);

  float duration() const;
  explicit operator bool() const { return core_ != nullptr; }
  friend bool operator==(const Tween& a, const Tween& b) { return a.core_ == b.core_; }

  // Resolves when the tween ends in any way; null for "none".
  std::shared_ptr<detail::CompletionState> completion() const;
  detail::CompletionAwaiter operator co_await() const { return detail::CompletionAwaiter(completion()); }

  explicit Tween(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}
  detail::TweenCore* core() const { return core_.get(); }
  const std::shared_ptr<detail::TweenCore>& shared_core() const { return core_; }

 protected:
  std::shared_ptr<detail::TweenCore> core_;
};

// Tweens played one after another. Append starts a new step, Join adds to the last step (they
// run together; the step ends with its longest member), callbacks run when reached. The
// sequence drives its members on its own clock; a member stopped by its target's death just
// ends its part. Build it in the frame it is made: changes after it has started are refused.
class Sequence : public Tween {
 public:
  Sequence() = default;
  Sequence& Append(const Tween& tween);
  Sequence& Join(const Tween& tween);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(TweenCallback callback);

  explicit Sequence(std::shared_ptr<detail::TweenCore> core) : Tween(std::move(core)) {}
};

// The world's tween runner (AfterFrame, after the scheduler).
class TweenManager final : public WorldService {
 public:
  explicit TweenManager(World& world);
  ~TweenManager() override;
  int order() const override { return service_order::kTweens; }

  void AfterFrame() override;

  // Tweens updated by the manager itself (not counting sequence members).
  std::size_t runningCount() const;
  // Kills every running tween bound to `target` (an object or one of its components).
  void KillTweensOf(const Object& target, bool complete = false);

  void Add(std::shared_ptr<detail::TweenCore> tween);

  // Ended cores that nothing else held, kept for the factories to start again in place.
  struct Spares;
  Spares& spares() { return *spares_; }

 private:
  std::vector<std::shared_ptr<detail::TweenCore>> active_;
  std::unique_ptr<Spares> spares_;
};

namespace tween {

Tween Move(Transform& target, Vec3 to, float duration);
Tween LocalMove(Transform& target, Vec3 to, float duration);
// The local scale.
Tween Scale(Transform& target, Vec3 to, float duration);
Tween Scale(Transform& target, float to, float duration);
// Along the shortest arc.
Tween Rotate(Transform& target, Quat to, float duration);
Tween Rotate(Transform& target, Vec3 euler_degrees, float duration);
Tween LocalRotate(Transform& target, Quat to, float duration);
// Any float through a getter and a setter, bound to an owner for its lifetime (a UI image's
// alpha, a volume): the tween stops when the owner dies or its object goes inactive.
Tween Float(Component& owner, std::function<float()> get, std::function<void(float)> set, float to, float duration);
Tween Float(SceneObject& owner, std::function<float()> get, std::function<void(float)> set, float to,
            float duration);
// Punches shake the local position or local scale away from where it stands along `punch`
// and back: `vibrato` oscillations that die away over the duration; `elasticity` (0 to 1) is
// how far each swing back goes past the start (1: as far as forward, 0: not at all). They end
// exactly at the start value. The ease shapes the time axis.
Tween PunchPosition(Transform& target, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
Tween PunchScale(Transform& target, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
Sequence NewSequence(World& world);

// The punch's offset, as a fraction of `punch`, at eased time t.
float PunchCurve(float t, int vibrato, float elasticity);

}  // namespace tween
}  // namespace platform
