#pragma once

#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

#include "platform/scheduling/waits.hpp"

namespace platform {

// An external operation that completes later, such as an SDK request: the SDK side keeps a copy
// and calls Complete; routines and tasks co_await it and get its result. Copies share one state.
// Awaiters resume in the scheduler's next pass after Complete (at once if already complete).
template <class T = void>
class Operation {
  using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;
  struct State : detail::CompletionState {
    std::optional<Stored> value;
  };

 public:
  Operation() : state_(std::make_shared<State>()) {}

  // Only the first completion counts.
  void Complete()
    requires std::is_void_v<T>
  {
    Finish(std::monostate{});
  }
  void Complete(Stored value)
    requires(!std::is_void_v<T>)
  {
    Finish(std::move(value));
  }

  bool IsDone() const { return state_->done(); }
  // The result; only valid once done.
  const Stored& Result() const { return *state_->value; }
  std::shared_ptr<detail::CompletionState> completion() const { return state_; }

  class Awaiter : public detail::CompletionAwaiter {
   public:
    explicit Awaiter(std::shared_ptr<State> s) : CompletionAwaiter(s), state_(std::move(s)) {}
    T await_resume() const {
      if constexpr (!std::is_void_v<T>) return *state_->value;
    }

   private:
    std::shared_ptr<State> state_;
  };
  Awaiter operator co_await() const { return Awaiter(state_); }

 private:
  void Finish(Stored value) {
    if (state_->done()) return;
    state_->value.emplace(std::move(value));
    state_->Signal();
  }

  std::shared_ptr<State> state_;
};

}  // namespace platform
