#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/scheduling/operation.hpp"

namespace platform {
class World;
}

// Stand-in for the analytics SDK: a dependency check that completes later with a status, a
// default app object, and bare named events. Tests set the outcome and read what was sent;
// the app can also have every event written to a file, one JSON object a line.
namespace platform::sdk {

enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdating,
  UnavailableUpdaterequired,
  UnavailableOther,
};
// The status's printable name ("Available", "UnavailableMissing", ...).
std::string_view ToString(DependencyStatus status);

struct AnalyticsApp {
  std::string name = "[DEFAULT]";
};

class Analytics {
 public:
  // Starts the check; it completes `checkDelay` real seconds later on the world's frame loop
  // with the configured status (a negative delay: it never completes).
  static Operation<DependencyStatus> CheckAndFixDependenciesAsync(World& world);
  static AnalyticsApp& DefaultApp();
  static void LogEvent(std::string_view name);

  // ---- Stand-in controls ---------------------------------------------------------------------
  static void SetCheckOutcome(DependencyStatus status, float checkDelay = 0.0f);
  static int checksStarted();
  static const std::vector<std::string>& events();
  // Also append every event to this file as {"event": name} lines; empty turns it off.
  static void SetEventsFile(std::string path);
};

}  // namespace platform::sdk
