// Per-frame cost of the world's run-point dispatch against a plain loop of virtual calls that
// makes the same calls (OnPhysicsStep, OnFrame, OnLateFrame) on the same objects. The loop does
// not keep the game-time clock, check which behaviours are live, run first frames, time the
// stages or call the services' hooks: those are what the world adds.
#include <benchmark/benchmark.h>

#include <vector>

#include "alloc_counter.hpp"
#include "platform/core/world.hpp"

namespace {

class Empty : public platform::Behaviour {
 public:
  void OnFrame() override {}
  void OnLateFrame() override {}
  void OnPhysicsStep() override {}
};

constexpr int kBehaviours = 10000;
constexpr float kDt = 0.02f;  // one physics step per frame

struct Scene {
  platform::World world;
  std::vector<platform::Behaviour*> behaviours;
  Scene() {
    for (int i = 0; i < kBehaviours; ++i)
      behaviours.push_back(&world.CreateObject("b").AddComponent<Empty>());
    world.Step(kDt);  // first frames done, queues at their working size
    world.Step(kDt);
  }
};

void BM_WorldFrame(benchmark::State& state) {
  Scene scene;
  bench::RunCountingAllocations(state, [&] { scene.world.Step(kDt); });
  state.SetItemsProcessed(state.iterations() * kBehaviours);
}
BENCHMARK(BM_WorldFrame);

void BM_PlainVirtualLoop(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) {
    for (platform::Behaviour* b : scene.behaviours) b->OnPhysicsStep();
    for (platform::Behaviour* b : scene.behaviours) b->OnFrame();
    for (platform::Behaviour* b : scene.behaviours) b->OnLateFrame();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kBehaviours);
}
BENCHMARK(BM_PlainVirtualLoop);

}  // namespace

BENCHMARK_MAIN();
