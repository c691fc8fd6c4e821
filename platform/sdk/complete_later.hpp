#pragma once

#include <utility>

#include "platform/scheduling/operation.hpp"
#include "platform/scheduling/task.hpp"
#include "platform/scheduling/waits.hpp"

namespace platform::sdk::detail {

// How the stand-ins answer "later": the operation completes after `delay` real seconds, on the
// frame loop, as a real SDK's callback posted to the main thread would.
template <class T>
Task<> CompleteLater(Operation<T> op, T value, float delay) {
  co_await WaitForSecondsRealtime(delay);
  op.Complete(std::move(value));
}

}  // namespace platform::sdk::detail
