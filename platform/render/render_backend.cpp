#include "platform/render/render_backend.hpp"

#include <algorithm>

#include <stb_image_write.h>

namespace platform {

bool WritePng(const std::string& path, const PixelImage& image) {
  if (image.width <= 0 || image.height <= 0) return false;
  stbi_flip_vertically_on_write(1);  // our rows run bottom to top
  return stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4) != 0;
}

namespace {
// A plain copy allocates exactly what each longer list needs, so a list that grows by one item
// a frame would allocate every frame; growing by doubling keeps that to a handful.
template <class T>
void CopyInto(std::vector<T>& to, const std::vector<T>& from) {
  if (to.capacity() < from.size()) to.reserve(std::max(from.size(), 2 * to.capacity()));
  to.assign(from.begin(), from.end());
}
}  // namespace

void NullRenderBackend::DrawCamera(const CameraPass& pass, const SceneLighting& lighting) {
  ++counts.cameras;
  counts.batches += static_cast<int>(pass.batches.size());
  counts.instances += static_cast<int>(pass.items.size());
  lastPass.view = pass.view;
  lastPass.opaqueBatches = pass.opaqueBatches;
  CopyInto(lastPass.items, pass.items);
  CopyInto(lastPass.batches, pass.batches);
  CopyInto(lastPass.casters, pass.casters);
  CopyInto(lastPass.casterBatches, pass.casterBatches);
  lastPass.debug = nullptr;  // valid for this call only
  if (pass.debug != nullptr) {
    counts.debugLines += static_cast<int>(pass.debug->lines.size());
    counts.debugSpheres += static_cast<int>(pass.debug->spheres.size());
  }
  lastLighting = lighting;
}

}  // namespace platform
