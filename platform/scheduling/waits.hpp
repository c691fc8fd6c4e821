#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <utility>

#include "platform/scheduling/scheduler.hpp"

// What a routine or a task can co_await. Every wait learns its scheduler and fiber from the
// awaiting coroutine's promise, so none of them needs a world passed in.
namespace platform {

// Game seconds: frozen at time scale 0. One object can be awaited again and again; each await
// counts from its own start.
class WaitForSeconds {
 public:
  explicit WaitForSeconds(float seconds) : seconds(seconds) {}
  float seconds;

  bool await_ready() const noexcept { return false; }
  template <detail::FiberPromiseType P>
  void await_suspend(std::coroutine_handle<P> h) const {
    h.promise().scheduler->WaitTime(h.promise().fiber, h, seconds, false);
  }
  void await_resume() const noexcept {}
};

// Real seconds: keeps running at time scale 0.
class WaitForSecondsRealtime {
 public:
  explicit WaitForSecondsRealtime(float seconds) : seconds(seconds) {}
  float seconds;

  bool await_ready() const noexcept { return false; }
  template <detail::FiberPromiseType P>
  void await_suspend(std::coroutine_handle<P> h) const {
    h.promise().scheduler->WaitTime(h.promise().fiber, h, seconds, true);
  }
  void await_resume() const noexcept {}
};

// A task's game-time delay; the same wait as WaitForSeconds.
inline WaitForSeconds Delay(float seconds) { return WaitForSeconds(seconds); }

// Resumes in the scheduler pass of the next frame (see Scheduler).
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  template <detail::FiberPromiseType P>
  void await_suspend(std::coroutine_handle<P> h) const {
    h.promise().scheduler->WaitFrame(h.promise().fiber, h);
  }
  void await_resume() const noexcept {}
};

// Resumes in the next physics step, after OnPhysicsStep and before the physics library steps.
struct NextPhysicsStep {
  bool await_ready() const noexcept { return false; }
  template <detail::FiberPromiseType P>
  void await_suspend(std::coroutine_handle<P> h) const {
    h.promise().scheduler->WaitPhysicsStep(h.promise().fiber, h);
  }
  void await_resume() const noexcept {}
};

// Goes on at once when the condition already holds; otherwise it is tested in every frame's
// scheduler pass. A condition that throws ends the routine (logged).
class WaitUntil {
 public:
  explicit WaitUntil(std::function<bool()> condition) : condition_(std::move(condition)) {}

  bool await_ready() const { return !condition_ || condition_(); }
  template <detail::FiberPromiseType P>
  void await_suspend(std::coroutine_handle<P> h) const {
    h.promise().scheduler->WaitCondition(h.promise().fiber, h, &condition_);
  }
  void await_resume() const noexcept {}

 private:
  std::function<bool()> condition_;
};

namespace detail {

// Awaits a CompletionState (a tween's end, an operation, a spawned task). Null means "already
// done". It sits in the suspended frame, so it unregisters itself if that frame is destroyed.
class CompletionAwaiter {
 public:
  explicit CompletionAwaiter(std::shared_ptr<CompletionState> state) : state_(std::move(state)) {}
  CompletionAwaiter(const CompletionAwaiter&) = delete;
  CompletionAwaiter& operator=(const CompletionAwaiter&) = delete;
  ~CompletionAwaiter() {
    if (link_.state != nullptr) link_.state->Remove(link_);
  }

  bool await_ready() const noexcept { return state_ == nullptr || state_->done(); }
  template <FiberPromiseType P>
  void await_suspend(std::coroutine_handle<P> h) {
    FiberPromise& p = h.promise();
    link_.scheduler = p.scheduler;
    link_.fiber = p.fiber;
    link_.wait_id = p.scheduler->WaitCompletion(p.fiber, h);
    state_->Add(link_);
  }
  void await_resume() const noexcept {}

 protected:
  const std::shared_ptr<CompletionState>& state() const { return state_; }

 private:
  std::shared_ptr<CompletionState> state_;
  WaitLink link_;
};

// Hands a coroutine its own fiber's scheduler without suspending.
struct CurrentScheduler {
  Scheduler* scheduler = nullptr;
  bool await_ready() const noexcept { return false; }
  template <FiberPromiseType P>
  bool await_suspend(std::coroutine_handle<P> h) noexcept {
    scheduler = h.promise().scheduler;
    return false;
  }
  Scheduler& await_resume() const noexcept { return *scheduler; }
};

}  // namespace detail
}  // namespace platform
