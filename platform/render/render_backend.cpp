#include "platform/render/render_backend.hpp"

#include <stb_image_write.h>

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

}  // namespace platform
