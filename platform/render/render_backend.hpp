#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/color.hpp"
#include "platform/math/math.hpp"
#include "platform/render/command_buffer.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/render/property_list.hpp"

namespace platform {

// Pixels read back from a target, rows bottom to top (so (x, y) is a screen pixel, y up).
struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<Color32> pixels;
  Color32 At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
  }
};

// Writes the image as a PNG (top row first, as image files are). False when it cannot.
bool WritePng(const std::string& path, const PixelImage& image);

// Draws what the renderer collects. The renderer calls, each frame: BeginFrame, DrawCamera for
// each enabled camera in depth order, DrawUi once, EndFrame. Command lists and probe views can
// come at any time, outside a frame too.
class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual void BeginFrame(Vec2 screen_size) = 0;
  virtual void DrawCamera(const CameraPass& pass, const SceneLighting& lighting) = 0;
  virtual void DrawUi(const UiDrawList& ui) = 0;
  virtual void EndFrame() = 0;
  virtual void Execute(const CommandBuffer& commands, const SceneLighting& lighting) = 0;
  virtual void SetGlobalVector(int id, Vec4 value) = 0;
  // Null target: the screen. False when the backend keeps no pixels.
  virtual bool ReadPixels(const RenderTexture* target, PixelImage& out) = 0;
};

// Draws nothing; counts what it was asked to do (tests and headless runs).
class NullRenderBackend final : public RenderBackend {
 public:
  struct Counts {
    int frames = 0;
    int cameras = 0;
    int batches = 0;
    int instances = 0;
    int uiBatches = 0;
    int commandLists = 0;
    int commands = 0;
    int debugLines = 0;  // the debug view's lines and spheres handed to cameras
    int debugSpheres = 0;
  };

  void BeginFrame(Vec2) override {
    ++counts.frames;
    gpu_assets::TakeDead();  // nothing to free, but the list must not grow
  }
  void DrawCamera(const CameraPass& pass, const SceneLighting& lighting) override;
  void DrawUi(const UiDrawList& ui) override { counts.uiBatches += static_cast<int>(ui.batches.size()); }
  void EndFrame() override {}
  void Execute(const CommandBuffer& commands, const SceneLighting&) override {
    ++counts.commandLists;
    counts.commands += static_cast<int>(commands.commands().size());
  }
  void SetGlobalVector(int id, Vec4 value) override { globals_.Set(id, value); }
  bool ReadPixels(const RenderTexture*, PixelImage&) override { return false; }
  Vec4 GlobalVector(int id) const {
    const Vec4* v = globals_.Get(id);
    return v != nullptr ? *v : Vec4(0.0f);
  }

  Counts counts;
  // The last camera pass and its lighting, kept for tests.
  CameraPass lastPass;
  SceneLighting lastLighting;

 private:
  PropertyList<Vec4> globals_;
};

}  // namespace platform
