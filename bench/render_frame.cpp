// Preparing and submitting one frame's draws: 2,000 renderers (boxes and spheres over 20
// materials, all in view, lit by a shadowing sun) plus a full UI canvas, through the renderer into the null backend
// (so the time is the CPU side alone), against a plain loop that issues one draw per renderer
// and per UI element in the same run. The loop reads each renderer's world matrix, mesh and
// material and each element's corners; it does not cull, sort, batch, draw shadows, lay out text
// or build the command list. The moving pair does the same with every renderer's transform
// changed before each frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "alloc_counter.hpp"
#include "platform/render/camera.hpp"
#include "platform/core/world.hpp"
#include "platform/render/light.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/renderer.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/ui_rect.hpp"

namespace {

using namespace platform;

constexpr int kRenderers = 2000;
constexpr int kMaterials = 20;
constexpr int kButtons = 12;
constexpr int kImages = 40;
constexpr int kLabels = 24;

// Counts what reaches it, as a GPU submission would.
class CountingBackend final : public RenderBackend {
 public:
  long long draws = 0;
  void BeginFrame(Vec2) override {}
  void DrawCamera(const CameraPass& pass, const SceneLighting&) override {
    for (const DrawBatch& b : pass.batches) draws += b.count > 0 ? 1 : 0;
    benchmark::DoNotOptimize(pass.items.data());
  }
  void DrawUi(const UiDrawList& ui) override {
    draws += static_cast<long long>(ui.batches.size());
    benchmark::DoNotOptimize(ui.vertices.data());
  }
  void EndFrame() override {}
  void Execute(const CommandBuffer&, const SceneLighting&) override {}
  void SetGlobalVector(int, Vec4) override {}
  bool ReadPixels(const RenderTexture*, PixelImage&) override { return false; }
};

struct Scene {
  World world;
  std::vector<std::shared_ptr<Material>> materials;
  std::vector<MeshRenderer*> renderers;
  std::vector<Graphic*> graphics;
  CountingBackend* backend = nullptr;

  Scene() {
    backend = &Renderer::Of(world).SetBackend(std::make_unique<CountingBackend>());
    SceneObject& cam = world.CreateObject("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().SetPosition({0, 55, -90});
    cam.transform().LookAt(Vec3(0, 0, 0));
    cam.AddComponent<Camera>();
    SceneObject& sun = world.CreateObject("Sun");  // with shadows: casters are collected too
    sun.transform().SetEulerAngles({50, 30, 0});
    sun.AddComponent<Light>().shadowDistance = 150.0f;  // covers the whole field
    for (int m = 0; m < kMaterials; ++m)
      materials.push_back(Material::Lit(Color{0.05f * static_cast<float>(m), 0.5f, 0.5f, 1.0f}));
    for (int i = 0; i < kRenderers; ++i) {
      // Every material carries both meshes: 40 distinct pairs.
      const PrimitiveType type = (i / kMaterials) % 2 ? PrimitiveType::Sphere : PrimitiveType::Cube;
      SceneObject& o = CreatePrimitive(world, type, materials[static_cast<std::size_t>(i % kMaterials)]);
      o.transform().SetPosition({static_cast<float>(i % 50) - 25.0f, 0.0f, static_cast<float>(i / 50) - 20.0f});
      renderers.push_back(o.GetComponent<MeshRenderer>());
    }
    // A shop-like screen: a background, a grid of cards with labels, buttons with captions.
    SceneObject& canvas = CreateCanvas(world, "Canvas");
    auto element = [&](Transform& parent, Vec2 at, Vec2 size) -> SceneObject& {
      SceneObject& o = CreateUiObject(parent, "Element");
      UiRect& r = *o.GetComponent<UiRect>();
      r.SetSize(size);
      r.SetAnchoredPosition(at);
      return o;
    };
    SceneObject& back = element(canvas.transform(), {0, 0}, {1080, 1920});
    graphics.push_back(&back.AddComponent<Image>());
    for (int i = 0; i < kImages; ++i)
      graphics.push_back(&element(canvas.transform(), {static_cast<float>(i % 5) * 200 - 400, static_cast<float>(i / 5) * 200 - 700},
                                  {180, 180})
                              .AddComponent<Image>());
    for (int i = 0; i < kLabels; ++i) {
      Text& t = element(canvas.transform(), {static_cast<float>(i % 4) * 250 - 375, static_cast<float>(i / 4) * 60 + 600},
                        {240, 50})
                    .AddComponent<Text>();
      t.text = "Label";
      graphics.push_back(&t);
    }
    for (int i = 0; i < kButtons; ++i) {
      SceneObject& b = element(canvas.transform(), {static_cast<float>(i % 3) * 320 - 320, -850.0f + static_cast<float>(i / 3) * 10}, {300, 100});
      Image& face = b.AddComponent<Image>();
      b.AddComponent<Button>().targetGraphic = face;
      graphics.push_back(&face);
    }
  }
};

void BM_RendererFrame(benchmark::State& state) {
  Scene scene;
  Renderer& renderer = Renderer::Of(scene.world);
  renderer.Render();  // warm the reused lists
  bench::RunCountingAllocations(state, [&] { renderer.Render(); });
  const FrameStats& s = renderer.lastFrame();
  state.counters["draw_calls"] = s.drawCalls();
  state.counters["mesh_material_pairs"] = 2 * kMaterials;
  state.counters["ui_batches"] = s.uiBatches;
  state.counters["shadow_batches"] = s.shadowBatches;
  state.counters["renderers_drawn"] = s.renderersDrawn;
}
BENCHMARK(BM_RendererFrame)->Unit(benchmark::kMillisecond);

// Every renderer a little further along its own circle each frame: the renderer refreshes every
// world matrix and bound, as in a scene where everything moves.
void Move(Scene& scene, int frame) {
  const float t = static_cast<float>(frame) * 0.02f;
  for (std::size_t i = 0; i < scene.renderers.size(); ++i) {
    const float a = t + static_cast<float>(i) * 0.37f;
    const float x = static_cast<float>(i % 50) - 25.0f, z = static_cast<float>(i / 50) - 20.0f;
    scene.renderers[i]->transform().SetPositionAndRotation({x + 0.3f * std::cos(a), 0.2f * std::sin(a), z + 0.3f * std::sin(a)},
                                                           math::FromYaw(a * 30.0f));
  }
}

void BM_RendererFrameMoving(benchmark::State& state) {
  Scene scene;
  Renderer& renderer = Renderer::Of(scene.world);
  renderer.Render();
  int frame = 0;
  bench::RunCountingAllocations(state, [&] {
    Move(scene, ++frame);
    renderer.Render();
  });
  state.counters["renderers_drawn"] = renderer.lastFrame().renderersDrawn;
}
BENCHMARK(BM_RendererFrameMoving)->Unit(benchmark::kMillisecond);

// The baseline: walk every renderer and UI element and issue one draw each, with the same
// per-object work (world matrix, material and mesh lookups) and no sorting or batching.
void BM_PlainLoopOneDrawEach(benchmark::State& state) {
  Scene scene;
  struct Draw {
    const Mesh* mesh;
    const Material* material;
    Mat4 model;
  };
  std::vector<Draw> draws;
  draws.reserve(kRenderers);
  long long issued = 0;
  bench::RunCountingAllocations(state, [&] {
    draws.clear();
    for (MeshRenderer* r : scene.renderers) {
      if (!r->isActiveAndEnabled()) continue;
      draws.push_back({r->sharedMesh.get(), r->sharedMaterial.get(), r->transform().localToWorldMatrix()});
      ++issued;
    }
    for (Graphic* g : scene.graphics) {
      if (!g->isActiveAndEnabled()) continue;
      benchmark::DoNotOptimize(g->rectTransform()->GetWorldCorners());
      ++issued;
    }
    benchmark::DoNotOptimize(draws.data());
  });
  state.counters["draw_calls"] = static_cast<double>(kRenderers + scene.graphics.size());
  benchmark::DoNotOptimize(issued);
}
BENCHMARK(BM_PlainLoopOneDrawEach)->Unit(benchmark::kMillisecond);

// The moving scene's baseline: the same moves, then the plain loop's draws.
void BM_PlainLoopOneDrawEachMoving(benchmark::State& state) {
  Scene scene;
  std::vector<Mat4> models;
  models.reserve(kRenderers);
  int frame = 0;
  bench::RunCountingAllocations(state, [&] {
    Move(scene, ++frame);
    models.clear();
    for (MeshRenderer* r : scene.renderers)
      if (r->isActiveAndEnabled()) models.push_back(r->transform().localToWorldMatrix());
    benchmark::DoNotOptimize(models.data());
  });
}
BENCHMARK(BM_PlainLoopOneDrawEachMoving)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
