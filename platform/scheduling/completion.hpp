#pragma once

#include <concepts>
#include <cstdint>
#include <vector>

namespace platform {

class Scheduler;

namespace detail {

// Carried by every coroutine the scheduler runs (routines and tasks): the scheduler and the fiber
// it runs on. A task awaited by another runs on its parent's fiber, so it inherits both.
struct FiberPromise {
  Scheduler* scheduler = nullptr;
  std::uint32_t fiber = 0;
};

template <class P>
concept FiberPromiseType = std::derived_from<P, FiberPromise>;

class CompletionState;

// One suspended fiber waiting on a completion. Lives inside the awaiter, in the coroutine frame,
// so a fiber that is stopped while waiting unregisters itself when its frame is destroyed.
struct WaitLink {
  Scheduler* scheduler = nullptr;
  std::uint32_t fiber = 0;
  std::uint64_t wait_id = 0;
  CompletionState* state = nullptr;  // set while registered
};

// A one-shot "has ended" flag that fibers can wait on: a tween's end, an external operation, a
// spawned task. Signalling queues the waiters; they resume in the scheduler's next pass.
class CompletionState {
 public:
  CompletionState() = default;
  CompletionState(const CompletionState&) = delete;
  CompletionState& operator=(const CompletionState&) = delete;
  ~CompletionState();

  bool done() const { return done_; }
  // Later calls do nothing.
  void Signal();

  void Add(WaitLink& link);
  void Remove(WaitLink& link);

 private:
  bool done_ = false;
  std::vector<WaitLink*> waiters_;
};

}  // namespace detail
}  // namespace platform
