#include "platform/render/render_backend.hpp"

#include <stb_image_write.h>

#include <algorithm>

namespace platform {

bool WritePng(const std::string& path, const PixelImage& image) {
  if (image.width <= 0 || image.height <= 0) return false;
  stbi_flip_vertically_on_write(1);  // our rows run bottom to top
  return stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4) != 0;
}

void NullRenderBackend::DrawCamera(const CameraPass& pass, const SceneLighting& lighting) {
  ++counts.cameras;
  counts.batches += static_cast<int>(pass.batches.size());
  counts.instances += static_cast<int>(pass.items.size());
  lastPass = pass;
  lastLighting = lighting;
}

void NullRenderBackend::SetGlobalVector(int id, Vec4 value) {
  auto it = std::find_if(globals_.begin(), globals_.end(), [id](const auto& p) { return p.first == id; });
  if (it != globals_.end())
    it->second = value;
  else
    globals_.emplace_back(id, value);
}

Vec4 NullRenderBackend::GlobalVector(int id) const {
  auto it = std::find_if(globals_.begin(), globals_.end(), [id](const auto& p) { return p.first == id; });
  return it != globals_.end() ? it->second : Vec4(0.0f);
}

}  // namespace platform
