#pragma once

// The engine's bare frame for a minute of game time: an empty world that only keeps its clock.
// The minute benchmarks run it beside their own minute, as the measure of what a scene adds.
#include <benchmark/benchmark.h>

#include "platform/core/world.hpp"

namespace bench {

inline constexpr float kMinuteDt = platform::Time::kDefaultFixedDeltaTime;
inline constexpr int kMinuteFrames = static_cast<int>(60.0f / kMinuteDt + 0.5f);

inline void BM_EmptyWorldMinute(benchmark::State& state) {
  platform::World world;
  world.Step(kMinuteDt);
  for ([[maybe_unused]] auto _ : state)
    for (int i = 0; i < kMinuteFrames; ++i) world.Step(kMinuteDt);
  state.counters["x_real_time"] =
      benchmark::Counter(60.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace bench
