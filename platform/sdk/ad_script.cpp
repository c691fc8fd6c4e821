/*
 * Hands out the scripted ad outcomes and runs callbacks after a delay. Each request takes the
 * front of its format's queue, or a copy of the default once the queue is empty, and DeliverLater
 * turns a delay into a coroutine on the world's frame loop.
 */
#include "platform/sdk/ad_script.hpp"

#include <utility>

#include "platform/scheduling/task.hpp"
#include "platform/scheduling/waits.hpp"

namespace platform::sdk {

std::string_view ToString(AdFormat format) {
  switch (format) {
    case AdFormat::Banner: return "Banner";
    case AdFormat::Interstitial: return "Interstitial";
    case AdFormat::Rewarded: return "Rewarded";
    case AdFormat::AppOpen: return "AppOpen";
  }
  // Reached only by a value outside the enum.
  return "Unknown";
}

void AdScript::QueueLoads(AdFormat format, std::initializer_list<LoadOutcome> outcomes) {
  for (const LoadOutcome& o : outcomes) At(format).loads_queued.push_back(o);
}

void AdScript::SetDefaultLoad(AdFormat format, LoadOutcome outcome) { At(format).load_default = std::move(outcome); }

void AdScript::QueueShows(AdFormat format, std::initializer_list<ShowOutcome> outcomes) {
  for (const ShowOutcome& o : outcomes) At(format).shows_queued.push_back(o);
}

void AdScript::SetDefaultShow(AdFormat format, ShowOutcome outcome) { At(format).show_default = std::move(outcome); }

LoadOutcome AdScript::NextLoad(AdFormat format, std::string_view ad_unit) {
  PerFormat& f = At(format);
  // Counted whichever source answers. With one Failed queued, the first load fails and the second
  // gets the default, which is Loaded unless changed.
  ++f.loads;
  f.last_unit = std::string(ad_unit);
  if (f.loads_queued.empty()) return f.load_default;
  LoadOutcome next = std::move(f.loads_queued.front());
  f.loads_queued.pop_front();
  return next;
}

ShowOutcome AdScript::NextShow(AdFormat format) {
  PerFormat& f = At(format);
  ++f.shows;
  if (f.shows_queued.empty()) return f.show_default;
  ShowOutcome next = std::move(f.shows_queued.front());
  f.shows_queued.pop_front();
  return next;
}

namespace detail {
namespace {
// Both parameters are taken by value because the coroutine outlives the call that starts it;
// references would dangle after the wait.
Task<> Later(float delay, std::function<void()> action) {
  co_await WaitForSecondsRealtime(delay);
  action();
}
}  // namespace

void DeliverLater(World& world, float delay, std::function<void()> action) {
  Forget(world, Later(delay, std::move(action)));
}
}  // namespace detail

}  // namespace platform::sdk
