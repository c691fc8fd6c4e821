#pragma once

#include <coroutine>
#include <utility>

#include "platform/scheduling/scheduler.hpp"
#include "platform/scheduling/waits.hpp"

namespace platform {

// A timed routine: a coroutine hosted by a behaviour.
//
//   Routine Blink(float period) {
//     WaitForSeconds wait(period);
//     while (true) { Toggle(); co_await wait; }
//   }
//   RoutineHandle h = StartRoutine(*this, Blink(0.5f));
//
// Calling the function only creates the routine; nothing runs until StartRoutine, which may
// name any behaviour as the host. The routine then runs at once up to its first wait. It ends
// when its body returns or throws (logged), when it is stopped, and when its host stops being
// live (disabled, deactivated) or is destroyed: its frame is destroyed there and then, or, if it
// is the routine that is running, at its next wait. A routine body that outlives an object it
// captured (a routine of A hosted by B) must not touch A after A is gone.
class [[nodiscard]] Routine {
 public:
  struct promise_type : detail::FiberPromise {
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { detail::ReportFiberFailure(*this, "routine"); }
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }

  // Holds a routine that has not been started.
  bool valid() const { return static_cast<bool>(h_); }

 private:
  explicit Routine(std::coroutine_handle<promise_type> h) : h_(h) {}
  friend RoutineHandle StartRoutine(Behaviour& host, Routine routine);

  std::coroutine_handle<promise_type> h_;
};

// Starts `routine` on `host`. Refused (error logged, "none" returned) when the host is disabled
// or its object inactive, or when the routine is empty.
RoutineHandle StartRoutine(Behaviour& host, Routine routine);
void StopRoutine(Behaviour& host, RoutineHandle handle);
void StopAllRoutines(Behaviour& host);
bool IsRoutineRunning(Behaviour& host, RoutineHandle handle);

}  // namespace platform
