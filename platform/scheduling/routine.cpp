#include "platform/scheduling/routine.hpp"

#include <string>

#include "platform/core/log.hpp"

namespace platform {

RoutineHandle StartRoutine(Behaviour& host, Routine routine) {
  if (!routine.valid()) {
    Log::Error("Routine couldn't be started on " + host.ToString() + ": it is empty or already started.");
    return {};
  }
  // Checked through the flags rather than isActiveAndEnabled, so a behaviour can start one from
  // OnCreated, before it turns live.
  if (!host.enabled() || !host.gameObject().activeInHierarchy()) {
    Log::Error("Routine couldn't be started because " + host.ToString() + " is disabled or inactive.");
    return {};
  }
  auto h = std::exchange(routine.h_, {});
  return host.world().Service<Scheduler>().StartFiber(h, h.promise(), &host);
}

void StopRoutine(Behaviour& host, RoutineHandle handle) { host.world().Service<Scheduler>().Stop(handle); }

void StopAllRoutines(Behaviour& host) { host.world().Service<Scheduler>().StopAll(host); }

bool IsRoutineRunning(Behaviour& host, RoutineHandle handle) {
  return host.world().Service<Scheduler>().IsRunning(handle);
}

}  // namespace platform
