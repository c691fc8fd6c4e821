// Frame cost and heap allocations of the climbing character walking on flat ground (W held), from
// its template with the real figure: the hub, the mover with its foot rays and IK pass, the
// facade, the probes and the camera rig. The baseline is the figure alone in the same world on a
// body the benchmark moves at walking speed, animated by the clips' locomotion blend.
#include <benchmark/benchmark.h>

#include <memory>

#include "alloc_counter.hpp"
#include "content/climbing/climbing.hpp"
#include "content/content.hpp"
#include "content/figure/clips.hpp"
#include "content/figure/figure.hpp"
#include "platform/core/resources.hpp"
#include "platform/input/input.hpp"
#include "platform/input/scripted_input.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"

namespace {

using namespace platform;
constexpr float kDt = 0.02f;
constexpr int kLap = 2000;  // frames of walking (52 m) before the walker is put back

void BackToStart(SceneObject& walker) {
  Vec3 p = walker.transform().position();
  walker.transform().SetPosition({0.0f, p.y, 0.0f});
}

void Ground(World& world) {
  SceneObject& ground = world.CreateObject("Ground");
  ground.transform().SetPosition({0.0f, -0.5f, 0.0f});
  ground.AddComponent<BoxCollider>().SetSize({400.0f, 1.0f, 400.0f});
}

void BM_ClimbingCharacterWalkFrame(benchmark::State& state) {
  content::RegisterAll();
  World world;
  auto& script = Input::Of(world).SetBackend(std::make_unique<ScriptedInput>());
  SceneObject* character = nullptr;
  {
    World::ConstructionScope scope(world);
    Ground(world);
    SceneObject& rig = world.Instantiate(*Resources::Load<Template>(content::climbing::kCameraRig));
    character =
        &world.Instantiate(*Resources::Load<Template>(content::climbing::kCharacter), Vec3(0.0f), math::kIdentity);
    content::climbing::AttachCharacter(*character, rig);
  }
  script.At(2).KeyDown(KeyCode::W);
  for (int i = 0; i < 100; ++i) world.Step(kDt);  // walking at full speed, buffers at their size
  int frames = 0;
  bench::RunCountingAllocations(state, [&] {
    if (++frames % kLap == 0) BackToStart(*character);
    world.Step(kDt);
  });
}
BENCHMARK(BM_ClimbingCharacterWalkFrame)->Unit(benchmark::kMicrosecond);

void BM_FigureOnAMovedBodyFrame(benchmark::State& state) {
  World world;
  Ground(world);
  SceneObject& root = content::figure::BuildFigure(world);
  Animator& animator = content::figure::AddAnimator(root, content::figure::MakeClipController());
  animator.Play(content::figure::kLocomotionState);
  animator.SetFloat("Velocity", content::figure::kWalkSpeed);
  auto& body = root.AddComponent<Rigidbody>();
  body.SetConstraints(RigidbodyConstraints::FreezeRotation);
  auto& capsule = root.AddComponent<CapsuleCollider>();
  capsule.SetRadius(0.3f);
  capsule.SetHeight(1.8f);
  capsule.SetCenter({0.0f, 0.89f, 0.0f});
  for (int i = 0; i < 100; ++i) world.Step(kDt);
  int frames = 0;
  bench::RunCountingAllocations(state, [&] {
    if (++frames % kLap == 0) BackToStart(root);
    Vec3 v = body.velocity();
    body.SetVelocity({0.0f, v.y, content::figure::kWalkSpeed});
    world.Step(kDt);
  });
}
BENCHMARK(BM_FigureOnAMovedBodyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
