// Frame cost of 1,000 animators, each playing a two-state controller (A and B hand over at the
// end of each clip) whose clips drive three curves of the object's local position. The baseline
// is a plain loop that keeps the same clock and state per object, evaluates the same curves and
// writes the same transforms. It does not resolve curve targets by path, blend or cross-fade,
// read parameters or transitions, fire clip events or skip animators that are not live.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "alloc_counter.hpp"
#include "platform/animation/animator.hpp"
#include "platform/core/world.hpp"

namespace {

using namespace platform;

constexpr int kAnimators = 1000;
constexpr float kDt = 0.02f;

std::shared_ptr<AnimationClip> Clip(float scale) {
  return AnimationClip::Make("clip", [&](AnimationClip& c) {
    c.length = 1.0f;
    const Property axes[] = {Property::PositionX, Property::PositionY, Property::PositionZ};
    for (int a = 0; a < 3; ++a) {
      const float s = scale * static_cast<float>(a + 1);
      c.AddCurve(CurveTarget::Of(axes[a]), {{0.0f, 0.0f, KeyMode::Smooth, 0.0f, 1.0f},
                                            {0.3f, s, KeyMode::Smooth, 2.0f, 2.0f},
                                            {0.7f, -s, KeyMode::Linear, 0.0f, 0.0f},
                                            {1.0f, 0.0f, KeyMode::Smooth, 1.0f, 0.0f}});
    }
  });
}

struct Scene {
  World world;
  std::shared_ptr<AnimationClip> a = Clip(1.0f);
  std::shared_ptr<AnimationClip> b = Clip(-2.0f);
  std::vector<Transform*> transforms;
  std::vector<Animator*> animators;

  Scene() {
    auto controller = AnimatorController::Make("two", [&](AnimatorController& ac) {
      AnimatorLayer& base = ac.AddLayer("Base");
      base.states.push_back({.name = "A", .clip = a});
      base.states.push_back({.name = "B", .clip = b});
      base.transitions.push_back({.from = "A", .to = "B", .hasExitTime = true, .exitTime = 1.0f});
      base.transitions.push_back({.from = "B", .to = "A", .hasExitTime = true, .exitTime = 1.0f});
    });
    for (int i = 0; i < kAnimators; ++i) {
      SceneObject& o = world.CreateObject("animated");
      Animator& anim = o.AddComponent<Animator>();
      anim.SetController(controller);
      anim.Play("A", 0, static_cast<float>(i) / kAnimators);  // out of step with each other
      transforms.push_back(&o.transform());
      animators.push_back(&anim);
    }
    for (int i = 0; i < 3; ++i) world.Step(kDt);  // bound, buffers at their working size
  }
};

void BM_AnimatorFrame(benchmark::State& state) {
  Scene scene;
  bench::RunCountingAllocations(state, [&] { scene.world.Step(kDt); });
  state.SetItemsProcessed(state.iterations() * kAnimators);
}
BENCHMARK(BM_AnimatorFrame)->Unit(benchmark::kMicrosecond);

// The animator stage alone, as World::Step runs it after OnFrame and the tweens.
void BM_AnimatorStage(benchmark::State& state) {
  Scene scene;
  AnimatorService& service = scene.world.Service<AnimatorService>();
  bench::RunCountingAllocations(state, [&] { service.Animate(); });
  state.SetItemsProcessed(state.iterations() * kAnimators);
}
BENCHMARK(BM_AnimatorStage)->Unit(benchmark::kMicrosecond);

// The same per-object clocks, hand-overs, curve evaluations and transform writes, no engine.
void BM_PlainCurveLoop(benchmark::State& state) {
  Scene scene;
  struct Clock {
    float time;
    bool onB;
  };
  std::vector<Clock> clocks;
  for (int i = 0; i < kAnimators; ++i) clocks.push_back({static_cast<float>(i) / kAnimators, false});
  const AnimationClip* clips[] = {scene.a.get(), scene.b.get()};
  for (auto _ : state) {
    for (std::size_t i = 0; i < clocks.size(); ++i) {
      Clock& c = clocks[i];
      c.time += kDt;
      const AnimationClip& clip = *clips[c.onB ? 1 : 0];
      if (c.time >= clip.length) {
        c.onB = !c.onB;
        c.time = 0.0f;
      }
      const AnimationClip& now = *clips[c.onB ? 1 : 0];
      const auto& curves = now.curves();
      scene.transforms[i]->SetLocalPosition(Vec3(EvaluateCurve(now.Keys(curves[0]), c.time),
                                                 EvaluateCurve(now.Keys(curves[1]), c.time),
                                                 EvaluateCurve(now.Keys(curves[2]), c.time)));
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kAnimators);
}
BENCHMARK(BM_PlainCurveLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
