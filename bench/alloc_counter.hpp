#pragma once

// Counts heap allocations made by the benchmark process, so a benchmark can report how many a
// steady-state frame makes. Include from exactly one translation unit per benchmark binary.
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace bench {
inline std::atomic<long long> g_allocations{0};

// Heap allocations per call of `frame` over the benchmark's loop, reported as the counter
// "allocs_per_frame".
template <class State, class F>
void RunCountingAllocations(State& state, F&& frame) {
  const long long before = g_allocations.load();
  long long frames = 0;
  for ([[maybe_unused]] auto _ : state) {
    frame();
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      frames > 0 ? static_cast<double>(g_allocations.load() - before) / static_cast<double>(frames) : 0.0;
}
}  // namespace bench

// The replacements pair malloc with free; GCC cannot see that new and delete are both ours.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
  bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

#pragma GCC diagnostic pop
