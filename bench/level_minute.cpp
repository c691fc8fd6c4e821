// One minute of game time of a real course with the automatic player steering, headless, against
// the same minute of a bare world: what the game scene adds to the engine's own frame. The bare
// world only keeps its clock and runs the empty frame: no objects, physics, UI, sound, drawing
// or player.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "alloc_counter.hpp"
#include "bare_minute.hpp"
#include "app/auto_player.hpp"
#include "app/boot.hpp"
#include "content/content.hpp"
#include "game/state/save_data.hpp"
#include "game/ui/ui_controller.hpp"
#include "platform/core/statics.hpp"
#include "platform/core/world.hpp"
#include "platform/device/temp_data_dir.hpp"

namespace {

constexpr int kLevel = 9;  // the tenth course
constexpr float kDt = bench::kMinuteDt;
constexpr int kMinute = bench::kMinuteFrames;

// The game scene at the course, launched by the player and one second into the run, so every
// pool and queue has reached its working size before the minute starts.
struct LevelRun {
  platform::TempDataDir data;
  platform::StaticsOwner statics;
  platform::World world;
  // The game's own boot, straight into the game scene at the course. The run's log goes to a
  // file in the game; here it is dropped, not written to a file or the terminal.
  app::BootedRun boot = app::Boot(world, {.scene = content::kGameScene,
                                          .log = {.file = false, .console = false},
                                          .beforeScene = [](platform::World&) {
                                            SaveData::Instance->lastSelectedLevel = kLevel;
                                          }});
  app::AutoPlayer player{*boot.scripted};

  LevelRun() {
    for (int i = 0; i < 60 * 50 && world.Find("PlayButton") != nullptr; ++i) Frame();
    for (int i = 0; i < 50; ++i) Frame();
    world.profile().Reset();
  }
  void Frame() {
    player.BeforeFrame(world);
    world.Step(kDt);
  }
  bool playing() const { return UIController::Instance->gamePlayPanel->activeInHierarchy(); }
};

void BM_LevelTenMinute(benchmark::State& state) {
  content::RegisterAll();
  long long allocations = 0, frames = 0;
  long long play_allocations = 0, play_frames = 0;  // frames that start and end in play
  long long allocating_play_frames = 0;  // of those, the frames that allocate at all (pickups, ad loads)
  int finished = 0;
  for ([[maybe_unused]] auto _ : state) {
    state.PauseTiming();
    auto run = std::make_unique<LevelRun>();
    const long long before = bench::g_allocations.load();
    state.ResumeTiming();
    for (int i = 0; i < kMinute; ++i) {
      const bool was_playing = run->playing();
      const long long at = bench::g_allocations.load(std::memory_order_relaxed);
      run->Frame();
      if (was_playing && run->playing()) {
        const long long made = bench::g_allocations.load(std::memory_order_relaxed) - at;
        play_allocations += made;
        allocating_play_frames += made > 0 ? 1 : 0;
        ++play_frames;
      }
    }
    state.PauseTiming();
    allocations += bench::g_allocations.load() - before;
    frames += kMinute;
    finished += run->player.levelsFinished();
    if (std::getenv("BALLCOURSE_PROFILE") != nullptr) std::fprintf(stderr, "%s\n", run->world.profile().Table().c_str());
    run.reset();
    state.ResumeTiming();
  }
  state.counters["allocs_per_frame"] = frames > 0 ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
  state.counters["allocs_per_play_frame"] =
      play_frames > 0 ? static_cast<double>(play_allocations) / static_cast<double>(play_frames) : 0.0;
  state.counters["allocating_play_frames"] =
      play_frames > 0 ? static_cast<double>(allocating_play_frames) / static_cast<double>(play_frames) : 0.0;
  state.counters["levels_finished"] = static_cast<double>(finished) / static_cast<double>(state.iterations());
  state.counters["x_real_time"] =
      benchmark::Counter(60.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LevelTenMinute)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The engine's bare frame for the same minute.
using bench::BM_EmptyWorldMinute;
BENCHMARK(BM_EmptyWorldMinute)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
