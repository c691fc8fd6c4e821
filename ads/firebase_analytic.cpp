/*
 * Holds events back until the analytics SDK is usable: two seconds after the first frame a routine
 * has it check its dependencies, and only the answer Available sets isAppReady, which LogEvent
 * tests. The first object created registers itself and persists.
 */
#include "ads/firebase_analytic.hpp"

#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/scheduling/waits.hpp"

platform::Ref<FirebaseAnalytic> FirebaseAnalytic::Instance;

void FirebaseAnalytic::OnCreated() {
  if (Instance) return;
  Instance = this;
  AnalyticsFacade::Instance = static_cast<AnalyticsFacade*>(this);
  gameObject().MarkPersistent();
}

void FirebaseAnalytic::OnFirstFrame() { platform::StartRoutine(*this, CheckDependencies()); }

platform::Routine FirebaseAnalytic::CheckDependencies() {
  co_await platform::WaitForSeconds(2.0f);
  // The check's result comes back on the main thread: the awaiting routine resumes there.
  const platform::sdk::DependencyStatus status =
      co_await platform::sdk::Analytics::CheckAndFixDependenciesAsync(world());
  if (status == platform::sdk::DependencyStatus::Available) {
    app = &platform::sdk::Analytics::DefaultApp();
    isAppReady = true;
  } else {
    // The check is not repeated, so isAppReady stays false and later events are dropped too.
    platform::Log::Error("Could not resolve all Firebase dependencies: " +
                         std::string(platform::sdk::ToString(status)));
  }
}

void FirebaseAnalytic::LogEvent(const std::string& log) {
  if (!isAppReady) return;
  platform::sdk::Analytics::LogEvent(log);
}
