#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/world.hpp"
#include "platform/scheduling/completion.hpp"

namespace platform {

// A started routine or task, as returned by StartRoutine. The default value is "none". A handle
// keeps naming its routine after the routine ends; ask the scheduler whether it still runs.
struct RoutineHandle {
  std::uint32_t slot = 0;
  std::uint64_t id = 0;  // 0: none

  friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;
  friend bool operator==(const RoutineHandle& h, std::nullptr_t) { return h.id == 0; }
};

// The world's scheduler: delayed calls by method name, the main-thread post queue, and the
// fibers that run routines and async tasks.
//
// When things run, within World::Step:
//  - FixedStep (each physics step, after OnPhysicsStep and before the physics library):
//    fibers waiting for the next physics step, i.e. for a scheduler physics pass that begins
//    after they suspended.
//  - AfterFrame (after OnFrame, before tweens), in this order: posted actions, delayed calls
//    that are due, game-time waits, real-time waits, next-frame waits, conditions, and last the
//    fibers whose awaited completion (tween, operation, task) was signalled, including ones
//    signalled earlier in this same pass.
// "Next frame" means the scheduler pass of the first World::Step that begins after the
// suspension (or the post): a fiber suspended during frame k resumes in frame k + 1, whether it
// suspended in OnFrame, in a delayed call or between frames.
// Deadlines count as due within Time::kDueTolerance. Things scheduled during a pass with a
// deadline that is already due wait for the next pass, so nothing loops within one frame.
class Scheduler final : public WorldService {
 public:
  explicit Scheduler(World& world);
  ~Scheduler() override;

  int order() const override { return service_order::kScheduler; }

  // ---- Delayed calls ---------------------------------------------------------------------
  // Runs the target's method `method` (from its MethodTable) once, `delay` s of game time from
  // now. Only destroying the target or cancelling stops it: it still runs while the object is
  // inactive or the behaviour disabled. An unknown name logs an error and schedules nothing.
  void Invoke(Behaviour& target, std::string_view method, float delay);
  // First after `delay`, then every `interval` s (at most once per frame; after a frame longer
  // than the interval the next run is counted from now). The interval must be positive.
  void InvokeRepeating(Behaviour& target, std::string_view method, float delay, float interval);
  void CancelInvoke(const Behaviour& target, std::string_view method);
  void CancelInvoke(const Behaviour& target);
  // A repeated call counts as pending while it runs; a one-shot call does not.
  bool IsInvoking(const Behaviour& target, std::string_view method) const;
  bool IsInvoking(const Behaviour& target) const;

  // ---- Main-thread post queue -------------------------------------------------------------
  // Runs `action` in the next frame's pass. An empty action is skipped.
  void Post(std::function<void()> action);

  // ---- Fibers -----------------------------------------------------------------------------
  // Takes ownership of a coroutine that has not run yet and runs it at once up to its first
  // suspension. With a host, it is a routine: it ends when the host stops being live or is
  // destroyed. `done` (optional) is signalled when the fiber ends in any way.
  RoutineHandle StartFiber(std::coroutine_handle<> root, detail::FiberPromise& promise, Behaviour* host,
                           std::shared_ptr<detail::CompletionState> done = {});
  // Ends a fiber: its frame is destroyed at once, or, when it is running right now, as soon
  // as it next suspends. Unknown or ended handles are ignored.
  void Stop(RoutineHandle handle);
  void StopAll(const Behaviour& host);
  bool IsRunning(RoutineHandle handle) const;
  std::size_t fiberCount() const { return live_fibers_; }
  std::size_t pendingCallCount() const;

  // ---- Waits (called by the awaiters in waits.hpp) ---------------------------------------
  void WaitTime(std::uint32_t fiber, std::coroutine_handle<> h, float seconds, bool realtime);
  void WaitFrame(std::uint32_t fiber, std::coroutine_handle<> h);
  void WaitPhysicsStep(std::uint32_t fiber, std::coroutine_handle<> h);
  // `condition` lives in the awaiter, in the suspended frame; it is read only while the fiber
  // is still waiting on it.
  void WaitCondition(std::uint32_t fiber, std::coroutine_handle<> h, const std::function<bool()>* condition);
  // Suspends the fiber on a completion; returns the wait id for the WaitLink.
  std::uint64_t WaitCompletion(std::uint32_t fiber, std::coroutine_handle<> h);
  // Queues a waiting fiber to resume (ignored unless it is still in that wait).
  void MakeReady(std::uint32_t fiber, std::uint64_t wait_id);
  // The host of a routine, for failure logs (null for tasks).
  const Object* HostOf(std::uint32_t fiber) const;

  // ---- Frame hooks ------------------------------------------------------------------------
  void FixedStep(float fixed_dt) override;
  void AfterFrame() override;
  void BehaviourDisabled(Behaviour& behaviour) override;
  void ObjectDestroying(Object& object) override;

 private:
  static constexpr std::uint32_t kNone = 0xffffffffu;

  struct Call {
    double due;
    std::uint64_t seq;
    Ref<Behaviour> target;
    const MethodTable::Invoker* invoke;
    std::string method;
    float interval;  // 0: once
    bool cancelled;
  };
  struct Fiber {
    std::coroutine_handle<> root;
    std::coroutine_handle<> current;  // the innermost suspended frame
    Ref<Behaviour> host;
    const Object* host_key = nullptr;
    std::shared_ptr<detail::CompletionState> done;
    std::uint64_t id = 0;  // 0: free slot
    std::uint64_t wait_id = 0;
    std::uint32_t prev = kNone;
    std::uint32_t next = kNone;
    bool linked = false;
    bool running = false;
    bool stop = false;
  };
  struct TimeWait {
    double due;
    std::uint64_t wait_id;  // also the order of equal deadlines
    std::uint32_t fiber;
  };
  struct StampedWait {
    std::int64_t stamp;
    std::uint64_t wait_id;
    std::uint32_t fiber;
  };
  struct ConditionWait {
    const std::function<bool()>* condition;
    std::uint64_t wait_id;
    std::uint32_t fiber;
  };
  struct ReadyWait {
    std::uint64_t wait_id;
    std::uint32_t fiber;
  };
  struct Posted {
    std::int64_t stamp;
    std::function<void()> action;
  };

  void Schedule(Behaviour& target, std::string_view method, float delay, float interval);
  void RunCalls();
  void RunTimeWaits(std::vector<TimeWait>& heap, double now, std::uint64_t cutoff);
  void RunConditions();
  void DrainReady();
  std::uint64_t Suspend(std::uint32_t fiber, std::coroutine_handle<> h);
  bool Waiting(std::uint32_t fiber, std::uint64_t wait_id) const;
  void Resume(std::uint32_t fiber);
  void Release(std::uint32_t fiber);
  void Link(std::uint32_t fiber);
  void Unlink(std::uint32_t fiber);
  void StopHost(const Object* key);
  std::int64_t FrameStamp() const;

  std::vector<Call> calls_;  // min-heap on (due, seq)
  std::vector<Call> deferred_calls_;
  Call* running_call_ = nullptr;
  std::uint64_t next_call_seq_ = 1;

  std::vector<Posted> posts_;
  std::vector<Posted> posts_scratch_;

  std::vector<Fiber> fibers_;
  std::vector<std::uint32_t> free_fibers_;
  std::unordered_map<const Object*, std::uint32_t> host_fibers_;  // host -> first fiber of its list
  std::size_t live_fibers_ = 0;
  std::uint64_t next_fiber_id_ = 1;
  std::uint64_t next_wait_id_ = 1;

  std::vector<TimeWait> game_waits_;  // min-heaps on (due, wait_id)
  std::vector<TimeWait> real_waits_;
  std::vector<TimeWait> deferred_waits_;
  std::vector<StampedWait> frame_waits_;
  std::vector<StampedWait> physics_waits_;
  std::vector<StampedWait> stamped_scratch_;
  std::vector<ConditionWait> conditions_;
  std::vector<ConditionWait> conditions_scratch_;
  std::vector<ReadyWait> ready_;
  std::int64_t physics_steps_ = 0;
  bool tearing_down_ = false;
};

// ---- Game-facing delayed calls -----------------------------------------------------------
void Invoke(Behaviour& target, std::string_view method, float delay);
void InvokeRepeating(Behaviour& target, std::string_view method, float delay, float interval);
void CancelInvoke(const Behaviour& target, std::string_view method);
void CancelInvoke(const Behaviour& target);
bool IsInvoking(const Behaviour& target, std::string_view method);
bool IsInvoking(const Behaviour& target);

namespace detail {
// Logs the exception being handled as a failure of a routine or task step.
void ReportFiberFailure(const FiberPromise& promise, const char* what) noexcept;
}  // namespace detail

}  // namespace platform
