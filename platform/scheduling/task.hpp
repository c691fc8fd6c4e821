#pragma once

#include <coroutine>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/scheduling/scheduler.hpp"
#include "platform/scheduling/waits.hpp"

namespace platform {

namespace detail {
template <class T>
struct TaskResult {
  std::optional<T> value;
  template <class U>
  void return_value(U&& v) {
    value.emplace(std::forward<U>(v));
  }
  // A failed task hands its awaiter a default value.
  T Take() { return value ? std::move(*value) : T{}; }
};
template <>
struct TaskResult<void> {
  void return_void() noexcept {}
  void Take() noexcept {}
};
}  // namespace detail

// An async task on the frame loop.
//
//   Task<> Burst() { for (...) { Spawn(); co_await Delay(0.01f); } co_await WhenAll(punches); }
//   Forget(world, Burst());            // fire and forget
//   int n = co_await CountCoins();     // from another task or a routine
//
// A task does nothing until it is awaited or handed to Forget. Awaited, it runs on its parent's
// fiber and the parent goes on when it ends. A failure (an exception) is logged and ends that
// task alone: a parent awaiting it is not told and goes on as if it had returned (a Task<T>
// then yields T{}). Tasks have no host: they run until they end, or until their world goes.
template <class T = void>
class [[nodiscard]] Task {
 public:
  struct promise_type : detail::FiberPromise, detail::TaskResult<T> {
    std::coroutine_handle<> continuation;

    Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct Final {
      bool await_ready() const noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) const noexcept {
        std::coroutine_handle<> next = h.promise().continuation;
        return next ? next : std::noop_coroutine();
      }
      void await_resume() const noexcept {}
    };
    Final final_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { detail::ReportFiberFailure(*this, "task"); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  Task(Task&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Task& operator=(Task&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() {
    if (h_) h_.destroy();
  }

  bool valid() const { return static_cast<bool>(h_); }
  // Gives up the coroutine (for the scheduler to own).
  Handle Release() { return std::exchange(h_, {}); }

  class Awaiter {
   public:
    explicit Awaiter(Handle h) : h_(h) {}
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    template <detail::FiberPromiseType P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
      promise_type& child = h_.promise();
      child.scheduler = parent.promise().scheduler;
      child.fiber = parent.promise().fiber;
      child.continuation = parent;
      return h_;
    }
    T await_resume() {
      if constexpr (std::is_void_v<T>) {
        return;
      } else {
        return h_ ? h_.promise().Take() : T{};
      }
    }

   private:
    Handle h_;
  };
  // The task stays owned by this object, which outlives the await in the parent's frame.
  Awaiter operator co_await() & noexcept { return Awaiter(h_); }
  Awaiter operator co_await() && noexcept { return Awaiter(h_); }

 private:
  explicit Task(Handle h) : h_(h) {}
  Handle h_;
};

// Starts a task without awaiting it: it runs at once up to its first wait, then the caller goes on.
template <class T>
void Forget(World& world, Task<T> task) {
  if (!task.valid()) return;
  auto h = task.Release();
  world.Service<Scheduler>().StartFiber(h, h.promise(), nullptr);
}

namespace detail {
// Turns one WhenAll item into a completion: things that already run (tweens, operations) give
// theirs; a task is started on a fiber of its own.
template <class Item>
std::shared_ptr<CompletionState> ToCompletion(Scheduler& scheduler, Item&& item) {
  if constexpr (requires { item.completion(); }) {
    return item.completion();
  } else {
    auto done = std::make_shared<CompletionState>();
    if (!item.valid()) {
      done->Signal();
    } else {
      auto h = item.Release();
      scheduler.StartFiber(h, h.promise(), nullptr, done);
    }
    return done;
  }
}
}  // namespace detail

// Ends when every item has ended. Items are tasks (started together, each on its own fiber, so
// one failing does not stop the others), tweens and operations.
template <class... Items>
Task<void> WhenAll(Items... items) {
  Scheduler& scheduler = co_await detail::CurrentScheduler{};
  std::vector<std::shared_ptr<detail::CompletionState>> all;
  all.reserve(sizeof...(Items));
  (all.push_back(detail::ToCompletion(scheduler, std::move(items))), ...);
  for (auto& done : all) co_await detail::CompletionAwaiter(done);
}

template <class Item>
Task<void> WhenAll(std::vector<Item> items) {
  Scheduler& scheduler = co_await detail::CurrentScheduler{};
  std::vector<std::shared_ptr<detail::CompletionState>> all;
  all.reserve(items.size());
  for (Item& item : items) all.push_back(detail::ToCompletion(scheduler, std::move(item)));
  for (auto& done : all) co_await detail::CompletionAwaiter(done);
}

}  // namespace platform
