#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/behaviour.hpp"
#include "platform/core/world.hpp"
#include "platform/render/command_buffer.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/render/render_backend.hpp"

namespace platform {

class Graphic;
class Light;
class MeshRenderer;
class ParticleSystem;
class ReflectionProbe;

// The scene's look: its sky, ambient light, fog and sun.
struct RenderSettings {
  std::shared_ptr<Material> skybox;  // null: the default gradient sky
  Color ambientLight{0.45f, 0.47f, 0.52f, 1.0f};
  bool fog = false;
  FogMode fogMode = FogMode::Linear;
  Color fogColor{0.75f, 0.82f, 0.9f, 1.0f};
  float fogDensity = 0.01f;
  float fogStartDistance = 30.0f;
  float fogEndDistance = 120.0f;
  Ref<Light> sun;  // unset: the first live light

  // The settings of the world's renderer.
  static RenderSettings& Of(World& world);
};

// Draw counts of the last frame.
struct FrameStats {
  int cameras = 0;
  int renderersSeen = 0;
  int renderersDrawn = 0;  // after frustum culling, summed over cameras
  int opaqueBatches = 0;
  int transparentBatches = 0;
  int uiBatches = 0;
  int shadowBatches = 0;  // the shadow map's own pass, one per mesh
  // Main-pass and UI draws (the sky and the shadow pass come on top).
  int drawCalls() const { return opaqueBatches + transparentBatches + uiBatches; }
};

// The render stage. Each frame it advances the particles, then for each enabled camera in
// ascending depth collects the live renderers in its view into a draw list (opaque sorted by
// material then mesh and batched, then transparent back to front), and then the UI in draw
// order, and hands each list to the backend. The null backend is the default.
class Renderer final : public WorldService {
 public:
  explicit Renderer(World& world);
  ~Renderer() override;
  int order() const override { return service_order::kRender; }
  static Renderer& Of(World& world) { return world.Service<Renderer>(); }

  void Render() override;

  RenderBackend& backend() { return *backend_; }
  // Takes the backend; returns it for convenience.
  template <class B>
  B& SetBackend(std::unique_ptr<B> b) {
    B& ref = *b;
    backend_ = std::move(b);
    return ref;
  }

  RenderSettings settings;
  const FrameStats& lastFrame() const { return stats_; }
  // The lighting the next pass will use (sun, ambient, fog, sky).
  SceneLighting CurrentLighting() const;

  // Builds the draw list of one view (the camera's frustum); also used by probes and tests.
  void CollectView(const ViewParams& view, CameraPass& out);
  // The UI of the world's root canvases in draw order.
  void CollectUi(UiDrawList& out);
  static ViewParams ViewOf(const Camera& camera);

  // Runs a command list at once, not attached to a camera.
  void Execute(const CommandBuffer& commands);
  void SetGlobalVector(int id, Vec4 value) { backend_->SetGlobalVector(id, value); }
  // Draws the six faces of a probe now.
  void RenderProbe(ReflectionProbe& probe);
  // Null target: the screen as last drawn.
  bool ReadPixels(const RenderTexture* target, PixelImage& out) { return backend_->ReadPixels(target, out); }

  // Registration by the components while they are live.
  void Add(MeshRenderer& r);
  void Remove(MeshRenderer& r);
  void Add(ParticleSystem& p);
  void Remove(ParticleSystem& p);
  void Add(Light& l);
  void Remove(Light& l);

 private:
  template <class T>
  struct Registry {
    std::vector<T*> items;
    void Add(T* t);
    void Remove(T* t);
  };
  void SortAndBatch(CameraPass& out);
  void BatchCasters(CameraPass& out);
  void AppendParticles(const ViewParams& view, CameraPass& out);

  std::unique_ptr<RenderBackend> backend_;
  Registry<MeshRenderer> renderers_;
  Registry<ParticleSystem> particles_;
  Registry<Light> lights_;
  FrameStats stats_;
  CameraPass pass_;  // reused every frame, so a steady frame allocates nothing
  UiDrawList ui_;
  std::vector<std::pair<std::uint64_t, std::uint32_t>> keys_;
  // Sorted copies, swapped with the pass lists; one per list, so each pair keeps the capacity it grew to.
  std::vector<DrawItem> sorted_items_;
  std::vector<DrawItem> sorted_casters_;
  // Live cameras in creation order, found again only when the world's structure changed.
  std::uint64_t cameras_version_ = 0;
  std::vector<Camera*> live_cameras_;
  std::vector<Camera*> cameras_;  // the same in drawing order
  std::shared_ptr<Material> default_sky_;
  std::shared_ptr<Material> default_particles_;
};

// Static helpers in the shape gameplay code calls them.
class Graphics {
 public:
  static void ExecuteCommandBuffer(World& world, const CommandBuffer& commands) {
    Renderer::Of(world).Execute(commands);
  }
  static void SetGlobalVector(World& world, int id, Vec4 value) { Renderer::Of(world).SetGlobalVector(id, value); }
};

// Captures the scene around its position into six square faces (+x, -x, +y, -y, +z, -z),
// each a render texture of `resolution` pixels, when asked.
class ReflectionProbe final : public Behaviour {
 public:
  int resolution = 64;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;

  // Re-renders the faces now; returns how many renders this probe has done.
  int RenderProbe();
  const std::array<std::shared_ptr<RenderTexture>, 6>& faces() const { return faces_; }
  int renderCount() const { return renders_; }

 private:
  friend class Renderer;
  std::array<std::shared_ptr<RenderTexture>, 6> faces_;
  int renders_ = 0;
};

}  // namespace platform
