/*
 * Keeps the analytics state in one process-wide object that the static methods read and write. A
 * dependency check returns its operation at once and a task completes it later, while events go to
 * a list and, if a path is set, to a file.
 */
#include "platform/sdk/analytics.hpp"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/statics.hpp"
#include "platform/sdk/complete_later.hpp"

namespace platform::sdk {
namespace {

struct State {
  DependencyStatus outcome = DependencyStatus::Available;
  float delay = 0.0f;
  int checks = 0;
  std::vector<std::string> events;
  std::string events_file;
  AnalyticsApp app;
};

// Built on first use, so it is ready whatever order static objects are initialised in.
State& S() {
  static State state;
  return state;
}

const StaticReset reset([] {
  // Moved out first, since replacing the whole state would clear the path.
  std::string keep_file = std::move(S().events_file);
  S() = State{};
  S().events_file = std::move(keep_file);  // an app setting, not test state
});

}  // namespace

std::string_view ToString(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  return "UnavailableOther";
}

Operation<DependencyStatus> Analytics::CheckAndFixDependenciesAsync(World& world) {
  Operation<DependencyStatus> op;
  ++S().checks;
  // Status and delay are read here, so a later SetCheckOutcome affects only later checks.
  if (S().delay >= 0.0f) Forget(world, detail::CompleteLater(op, S().outcome, S().delay));
  return op;
}

AnalyticsApp& Analytics::DefaultApp() { return S().app; }

void Analytics::LogEvent(std::string_view name) {
  S().events.emplace_back(name);
  if (!S().events_file.empty()) {
    // Opened in append mode and closed again for each event, so earlier lines stay and each one is
    // written out before the next.
    std::ofstream out(S().events_file, std::ios::app);
    // dump escapes quotes and line breaks, which keeps an event on one line; it throws if the name
    // is not valid UTF-8.
    out << nlohmann::json{{"event", name}}.dump() << '\n';
  }
}

void Analytics::SetCheckOutcome(DependencyStatus status, float checkDelay) {
  S().outcome = status;
  S().delay = checkDelay;
}

int Analytics::checksStarted() { return S().checks; }
// This is the live list: it grows with later events and is emptied by the reset.
const std::vector<std::string>& Analytics::events() { return S().events; }
void Analytics::SetEventsFile(std::string path) { S().events_file = std::move(path); }

}  // namespace platform::sdk
