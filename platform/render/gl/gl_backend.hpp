#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/render_backend.hpp"

namespace platform {

class GlTextCache;
class Shader;

struct GlBackendDebugVertex {
  Vec3 position{0.0f};
  Color color = Color::White();
};

// The OpenGL 3.3 core backend. Needs a current context (GlWindow). Every frame is drawn into
// an offscreen target the size of the output (the window's drawable), which Present() copies
// to the window and ReadPixels reads back; the UI is laid out in the world's screen pixels and
// scaled to the output, so the canvas follows the window.
class GlBackend final : public RenderBackend {
 public:
  GlBackend();
  ~GlBackend() override;
  GlBackend(const GlBackend&) = delete;
  GlBackend& operator=(const GlBackend&) = delete;

  // Pixels of the output; 0 (the default) follows the world's screen size.
  void SetOutputSize(int width, int height);

  void BeginFrame(Vec2 screen_size) override;
  void DrawCamera(const CameraPass& pass, const SceneLighting& lighting) override;
  void DrawUi(const UiDrawList& ui) override;
  void EndFrame() override;
  void Execute(const CommandBuffer& commands, const SceneLighting& lighting) override;
  void SetGlobalVector(int id, Vec4 value) override;
  bool ReadPixels(const RenderTexture* target, PixelImage& out) override;
  // Copies the last frame to the window's framebuffer (then swap the window).
  void Present(int drawable_width, int drawable_height);

  int drawCallsLastFrame() const { return last_draw_calls_; }

 private:
  struct Program;
  struct GpuMesh;
  struct GpuTexture;
  struct Target;

  Program& ProgramFor(const Shader* shader);
  Program& BuiltIn(int which);
  GpuMesh& MeshFor(const Mesh& mesh);
  unsigned TextureFor(const Texture* texture);
  Target& RenderTarget(const RenderTexture& rt);
  Target& TemporaryTarget(int id, int w, int h, int depth, FilterMode filter);
  void EnsureMainTarget();
  void EnsureShadowMap();
  void FreeDead();

  struct DrawState {
    Mat4 view{1.0f};
    Mat4 projection{1.0f};
    Vec3 eye{0.0f};
    const SceneLighting* lighting = nullptr;
    bool shadows = false;
    Mat4 lightViewProj{1.0f};
  };
  void BindMaterial(Program& p, const Material& m, const DrawState& s, bool receive_shadows);
  void DrawBatches(const CameraPass& pass, std::size_t from, std::size_t to, const DrawState& s);
  // Puts the items' matrices and tints in the instance buffer; DrawInstances then draws
  // runs of them.
  void UploadInstances(const DrawItem* items, std::size_t count);
  void DrawInstances(const Mesh& mesh, const DrawItem* items, std::size_t count);
  void DrawDebug(const DebugDrawList& list, const DrawState& s);
  void DrawSky(const ViewParams& view, const SceneLighting& lighting);
  void RenderShadowMap(const CameraPass& pass, const LightData& light, DrawState& s);
  void FullScreenTriangle();
  void BlitTo(unsigned source_texture, unsigned dest_fbo, int w, int h, const Material* material);

  std::unordered_map<const Shader*, std::unique_ptr<Program>> programs_;
  std::unordered_map<const Shader*, std::unique_ptr<Program>> blit_programs_;
  std::vector<std::unique_ptr<Program>> builtins_;
  std::unordered_map<std::uint64_t, std::unique_ptr<GpuMesh>> meshes_;
  std::unordered_map<std::uint64_t, std::unique_ptr<GpuTexture>> textures_;
  std::unordered_map<std::uint64_t, std::unique_ptr<Target>> targets_;
  std::map<int, std::unique_ptr<Target>> temporaries_;
  PropertyList<Vec4> globals_;
  std::unique_ptr<Target> main_;
  std::unique_ptr<GlTextCache> text_;
  unsigned instance_buffer_ = 0;
  std::size_t instance_capacity_ = 0;
  unsigned empty_vao_ = 0;
  unsigned ui_vao_ = 0;
  unsigned ui_buffer_ = 0;
  unsigned debug_vao_ = 0;
  unsigned debug_buffer_ = 0;
  std::vector<GlBackendDebugVertex> debug_vertices_;
  unsigned shadow_fbo_ = 0;
  unsigned shadow_map_ = 0;
  unsigned white_ = 0;
  int output_w_ = 0;
  int output_h_ = 0;
  Vec2 screen_{1.0f};
  int draw_calls_ = 0;
  int last_draw_calls_ = 0;
  std::vector<float> instance_data_;
  const DrawItem* instance_base_ = nullptr;
  std::vector<UiVertex> ui_vertices_;
  struct UiDraw {
    unsigned texture;
    int first;
    int count;
  };
  std::vector<UiDraw> ui_draws_;
};

}  // namespace platform
