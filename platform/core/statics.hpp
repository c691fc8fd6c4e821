#pragma once

#include <functional>

namespace platform {

// Process-wide statics (singletons, hubs) register a reset here. Every world teardown runs them,
// so each test starts from a clean process state.
class Statics {
 public:
  static void OnReset(std::function<void()> reset);
  static void ResetAll();
};

// Registers a reset at static-initialisation time: `static platform::StaticReset r([]{...});`
class StaticReset {
 public:
  explicit StaticReset(std::function<void()> reset) { Statics::OnReset(std::move(reset)); }
};

}  // namespace platform
