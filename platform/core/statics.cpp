/*
 * Holds reset callbacks in one list and runs them in registration order; they stay registered, so
 * each ResetAll repeats them.
 */
#include "platform/core/statics.hpp"

#include <vector>

namespace platform {
namespace {
std::vector<std::function<void()>>& Resets() {
  static std::vector<std::function<void()>> resets;
  return resets;
}
}  // namespace

void Statics::OnReset(std::function<void()> reset) { Resets().push_back(std::move(reset)); }

void Statics::ResetAll() {
  for (std::size_t i = 0; i < Resets().size(); ++i) Resets()[i]();
}

}  // namespace platform
