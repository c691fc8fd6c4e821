// A minute of game time of the climbing course's automatic run, headless, against the same
// minute of a bare world: what the course, the character (figure, IK, probes, vaults), its
// camera rig and the run's own hands add to the engine's frame. The minute starts 10 s into the
// run, once the ad layer that every boot brings up has made its first loads (its allocations are
// not the course's), so what still allocates is a buffer growing to a new high (the draw lists
// as more of the course comes into view) or the ad layer's next load.
#include <benchmark/benchmark.h>

#include <memory>

#include "alloc_counter.hpp"
#include "app/boot.hpp"
#include "app/climbing_pilot.hpp"
#include "bare_minute.hpp"
#include "content/climbing/climbing.hpp"
#include "platform/core/statics.hpp"
#include "platform/device/temp_data_dir.hpp"

namespace {

struct CourseRun {
  platform::TempDataDir data;
  platform::StaticsOwner statics;
  platform::World world;
  app::BootedRun boot = app::Boot(world, {.scene = content::climbing::kScene,
                                          .log = {.file = false, .console = false}});
  app::ClimbingPilot pilot{*boot.scripted, {}};

  CourseRun() {
    for (int i = 0; i < 10 * 50; ++i) Frame();
  }
  void Frame() {
    pilot.BeforeFrame(world);
    world.Step(bench::kMinuteDt);
  }
};

void BM_ClimbingCourseMinute(benchmark::State& state) {
  content::RegisterAll();
  long long allocations = 0, frames = 0, allocating_frames = 0;
  double stops = 0.0, failed = 0.0;
  for ([[maybe_unused]] auto _ : state) {
    state.PauseTiming();
    auto run = std::make_unique<CourseRun>();
    state.ResumeTiming();
    for (int i = 0; i < bench::kMinuteFrames; ++i) {
      const long long at = bench::g_allocations.load(std::memory_order_relaxed);
      run->Frame();
      const long long made = bench::g_allocations.load(std::memory_order_relaxed) - at;
      allocations += made;
      allocating_frames += made > 0 ? 1 : 0;
    }
    state.PauseTiming();
    frames += bench::kMinuteFrames;
    stops += static_cast<double>(run->pilot.stopsDone());
    failed += run->pilot.failed() ? 1.0 : 0.0;
    run.reset();
    state.ResumeTiming();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["allocs_per_frame"] = frames > 0 ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
  state.counters["allocating_frames"] = static_cast<double>(allocating_frames);
  state.counters["stops_done"] = stops / n;
  state.counters["runs_failed"] = failed;
  state.counters["x_real_time"] = benchmark::Counter(60.0 * n, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ClimbingCourseMinute)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

using bench::BM_EmptyWorldMinute;
BENCHMARK(BM_EmptyWorldMinute)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
