#pragma once

#include <vector>

#include "platform/render/render_backend.hpp"

namespace Tinplate::testing {

// A backend that keeps a copy of every command list it runs (the null backend only counts
// them), and the global vectors set on it.
class RecordingBackend final : public platform::RenderBackend {
 public:
  std::vector<platform::CommandBuffer> executed;

  void BeginFrame(platform::Vec2) override { platform::gpu_assets::TakeDead(); }
  void DrawCamera(const platform::CameraPass&, const platform::SceneLighting&) override {}
  void DrawUi(const platform::UiDrawList&) override {}
  void EndFrame() override {}
  void Execute(const platform::CommandBuffer& commands, const platform::SceneLighting&) override {
    executed.push_back(commands);
  }
  void SetGlobalVector(int id, platform::Vec4 value) override { globals_.Set(id, value); }
  bool ReadPixels(const platform::RenderTexture*, platform::PixelImage&) override { return false; }
  platform::Vec4 GlobalVector(int id) const {
    const platform::Vec4* v = globals_.Get(id);
    return v != nullptr ? *v : platform::Vec4(0.0f);
  }

 private:
  platform::PropertyList<platform::Vec4> globals_;
};

}  // namespace Tinplate::testing
