#pragma once

#include <string>

#include "game/state/ad_services.hpp"
#include "platform/core/behaviour.hpp"
#include "platform/scheduling/routine.hpp"
#include "platform/sdk/analytics.hpp"

// The analytics front: once the SDK has confirmed its dependencies, named events go out with
// no parameters; events asked for before that are dropped.
class FirebaseAnalytic : public platform::Behaviour, public AnalyticsFacade {
 public:
  static platform::Ref<FirebaseAnalytic> Instance;

  platform::sdk::AnalyticsApp* app = nullptr;  // kept after a successful dependency check
  bool isAppReady = false;

  // Sends `log` when ready; otherwise does nothing (no queue, no retry).
  void LogEvent(const std::string& log) override;

  void OnCreated() override;
  void OnFirstFrame() override;

 private:
  platform::Routine CheckDependencies();
};
