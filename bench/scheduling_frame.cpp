// Frame cost of the scheduler and the tweens with 10,000 pending delayed calls, 10,000 suspended
// routines and 1,000 running tweens, of which `due` calls and `due` routines come due every
// frame. The baseline does the same work with no engine: a binary heap of std::function calls,
// a binary heap of bare coroutine handles, and a raw loop over the same tweens' ease math. It
// does not check the owners' live state, cancel anything, keep game and real time apart or
// release finished tweens.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <coroutine>
#include <functional>
#include <memory>
#include <vector>

#include "alloc_counter.hpp"
#include "platform/core/world.hpp"
#include "platform/scheduling/scheduling.hpp"
#include "platform/tween/tween.hpp"

namespace {

using namespace platform;

constexpr int kCalls = 10000;
constexpr int kRoutines = 10000;
constexpr int kTweens = 1000;
constexpr int kHosts = 100;
constexpr float kDt = 0.02f;
// At 0.02 s a frame, an entry set this far ahead needs about 50 million frames to come due.
constexpr float kFar = 1.0e6f;  // never due while measured

class Host : public Behaviour {
 public:
  long long ticks = 0;
  void Tick() { ++ticks; }
  // Invoke and InvokeRepeating are given "Tick" as text, so the name has to appear here. The table
  // is a function-local static: built once, shared by all hosts, and still valid after the call
  // returns.
  const MethodTable* Methods() const override {
    static const MethodTable table{{"Tick", Bind(&Host::Tick)}};
    return &table;
  }
  // The loop has no exit, so a routine that came due suspends again and the number of pending
  // routines stays constant. One wait object serves every round.
  Routine Loop(float period) {
    WaitForSeconds wait(period);
    while (true) {
      co_await wait;
      ++ticks;
    }
  }
};

struct Scene {
  World world;
  std::vector<Host*> hosts;
  // `due` has to lie between 0 and 10,000: the counters report 2 * due, but only that many calls
  // and routines exist. Taking i % kHosts spreads the load evenly, so with due = 1000 each of the
  // 100 hosts gets 10 due calls and 10 due routines.
  explicit Scene(int due) {
    for (int i = 0; i < kHosts; ++i) hosts.push_back(&world.CreateObject("host").AddComponent<Host>());
    for (int i = 0; i < kCalls; ++i) {
      Host& h = *hosts[static_cast<std::size_t>(i % kHosts)];
      // Due calls repeat so that every frame has the same number of them; a single Invoke would be
      // used up in the first frame.
      if (i < due) {
        InvokeRepeating(h, "Tick", kDt, kDt);
      } else {
        Invoke(h, "Tick", kFar);
      }
    }
    for (int i = 0; i < kRoutines; ++i) {
      Host& h = *hosts[static_cast<std::size_t>(i % kHosts)];
      StartRoutine(h, h.Loop(i < due ? kDt : kFar));
    }
    for (int i = 0; i < kTweens; ++i) {
      Transform& t = world.CreateObject("tweened").transform();
      tween::LocalMove(t, {1.0f, 2.0f, 3.0f}, kFar);
    }
    // Queues and heaps reach their working size.
    for (int i = 0; i < 3; ++i) world.Step(kDt);
  }
};

void BM_SchedulingFrame(benchmark::State& state) {
  const int due = static_cast<int>(state.range(0));
  Scene scene(due);
  bench::RunCountingAllocations(state, [&] { scene.world.Step(kDt); });
  state.counters["due_per_frame"] = 2.0 * due;
  state.SetItemsProcessed(state.iterations() * 2 * due);
}
BENCHMARK(BM_SchedulingFrame)->Arg(0)->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// ---- Baseline --------------------------------------------------------------------------------

struct Bare {
  // The body does not run until the first resume, because the initial suspension is unconditional.
  // Bare has no destructor, so whoever holds the handle must destroy the frame.
  struct promise_type {
    Bare get_return_object() { return Bare{std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept {}
  };
  std::coroutine_handle<promise_type> h;
};

Bare BareLoop(long long* ticks) {
  while (true) {
    co_await std::suspend_always{};
    ++*ticks;
  }
}

struct Timed {
  double due;
  std::function<void()> call;
};
struct TimedHandle {
  double due;
  std::coroutine_handle<> h;
};
// The standard heaps keep the greatest element at the front. Comparing with > reverses that, so of
// entries due at 0.02 and 1,000,000 the one at 0.02 is in front.
template <class E>
bool Later(const E& a, const E& b) {
  return a.due > b.due;
}

void BM_BaselineHeapsAndEaseLoop(benchmark::State& state) {
  const int due = static_cast<int>(state.range(0));
  long long ticks = 0;
  double now = 0.0;
  std::vector<Timed> calls;
  std::vector<TimedHandle> routines;
  std::vector<Bare> frames;
  for (int i = 0; i < kCalls; ++i) calls.push_back({i < due ? kDt : kFar, [&ticks] { ++ticks; }});
  std::make_heap(calls.begin(), calls.end(), Later<Timed>);
  for (int i = 0; i < kRoutines; ++i) {
    frames.push_back(BareLoop(&ticks));
    // This resume only carries the routine from its initial suspension to the co_await inside the
    // loop. Without it, the first due resume would stop there and count no tick.
    frames.back().h.resume();
    routines.push_back({i < due ? kDt : kFar, frames.back().h});
  }
  std::make_heap(routines.begin(), routines.end(), Later<TimedHandle>);
  World world;  // only to hold the tweened transforms
  std::vector<Transform*> targets;
  for (int i = 0; i < kTweens; ++i) targets.push_back(&world.CreateObject("tweened").transform());
  double elapsed = 0.0;

  // Read after the setup, so the heaps, coroutine frames and transforms built above stay out of
  // the allocations per frame.
  const long long before = bench::g_allocations.load();
  long long iterations = 0;
  for (auto _ : state) {
    now += kDt;
    // A rescheduled entry is due at now + 0.02, beyond the 0.00001 tolerance, so it waits for the
    // next frame and this loop ends.
    while (!calls.empty() && calls.front().due <= now + 1e-5) {
      // pop_heap moves the earliest entry to the back without shrinking the vector. Its time may
      // change there, outside the heap order, before push_heap sifts it in again; the reference
      // stays valid because the vector's size never changes.
      std::pop_heap(calls.begin(), calls.end(), Later<Timed>);
      Timed& c = calls.back();
      c.call();
      c.due = now + kDt;
      std::push_heap(calls.begin(), calls.end(), Later<Timed>);
    }
    while (!routines.empty() && routines.front().due <= now + 1e-5) {
      std::pop_heap(routines.begin(), routines.end(), Later<TimedHandle>);
      TimedHandle& r = routines.back();
      r.h.resume();
      r.due = now + kDt;
      std::push_heap(routines.begin(), routines.end(), Later<TimedHandle>);
    }
    elapsed += kDt;
    // All the tweens share one start and one length, so one eased value serves every target.
    // Scaling the end position by it equals a blend from zero.
    const float eased = tween::Evaluate(Ease::OutQuad, static_cast<float>(elapsed / kFar));
    for (Transform* t : targets) t->SetLocalPosition(Vec3(1.0f, 2.0f, 3.0f) * eased);
    ++iterations;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::g_allocations.load() - before) / static_cast<double>(iterations);
  state.counters["due_per_frame"] = 2.0 * due;
  state.SetItemsProcessed(state.iterations() * 2 * due);
  benchmark::DoNotOptimize(ticks);
  // `routines` holds copies of these same handles, so each frame is destroyed through this list
  // only, after the last resume.
  for (Bare& b : frames) b.h.destroy();
}
BENCHMARK(BM_BaselineHeapsAndEaseLoop)->Arg(0)->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
