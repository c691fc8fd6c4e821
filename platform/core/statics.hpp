#pragma once

#include <functional>

namespace platform {

// Process-wide statics (singletons, hubs) register a reset here. The owner of the run resets
// them (the app when it ends, the test runner after each test), never a world: destroying one
// world must not wipe what another live world uses.
class Statics {
 public:
  static void OnReset(std::function<void()> reset);
  static void ResetAll();
};

// Resets the statics when it goes out of scope; the owner of a run declares it before its worlds.
class StaticsOwner {
 public:
  StaticsOwner() = default;
  ~StaticsOwner() { Statics::ResetAll(); }
  StaticsOwner(const StaticsOwner&) = delete;
  StaticsOwner& operator=(const StaticsOwner&) = delete;
};

// Registers a reset at static-initialisation time: `static platform::StaticReset r([]{...});`
class StaticReset {
 public:
  explicit StaticReset(std::function<void()> reset) { Statics::OnReset(std::move(reset)); }
};

}  // namespace platform
