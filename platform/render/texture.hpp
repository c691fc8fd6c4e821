#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/resources.hpp"
#include "platform/math/color.hpp"
#include "platform/math/math.hpp"

namespace platform {

enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Repeat, Clamp };

// Base of every picture the renderer samples. Each texture has a process-unique id (the
// backends key their GPU copies by it) and a version that changes with its contents.
class Texture : public Asset {
 public:
  Texture(int width, int height);
  ~Texture() override;
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  std::uint64_t id() const { return id_; }
  std::uint64_t version() const { return version_; }
  FilterMode filterMode = FilterMode::Bilinear;
  TextureWrapMode wrapMode = TextureWrapMode::Repeat;

 protected:
  void Touch() { ++version_; }
  void Resize(int width, int height);

 private:
  int width_;
  int height_;
  std::uint64_t id_;
  std::uint64_t version_ = 1;
};

// A texture whose pixels live in memory (RGBA8, rows bottom to top): loaded from a PNG or
// made in code. Apply() after SetPixel makes the change visible to the renderer.
class Texture2D final : public Texture {
 public:
  Texture2D(int width, int height, Color32 fill = {255, 255, 255, 255});

  // Null (and an error logged) when the file is missing or not an image.
  static std::shared_ptr<Texture2D> LoadPng(const std::string& path);

  Color32 GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color32 c);
  void Apply() { Touch(); }
  const std::vector<Color32>& pixels() const { return pixels_; }

 private:
  std::vector<Color32> pixels_;
};

enum class RenderTextureFormat { ARGB32 };

// A texture the GPU draws into. Its pixels live on the backend; read them back through the
// renderer. Depth is 0 (none), 16 or 24 bits.
class RenderTexture final : public Texture {
 public:
  RenderTexture(int width, int height, int depth_bits = 0, RenderTextureFormat format = RenderTextureFormat::ARGB32);
  int depth() const { return depth_; }
  RenderTextureFormat format() const { return format_; }
  // Changing the size drops the old contents.
  void SetSize(int width, int height);

 private:
  int depth_;
  RenderTextureFormat format_;
};

// Textures made in code, cached by name: asking again for a name returns the same texture.
// Colours run from a to b.
namespace textures {
std::shared_ptr<Texture2D> Cached(const std::string& name, const std::function<std::shared_ptr<Texture2D>()>& make);
std::shared_ptr<Texture2D> Checker(const std::string& name, int size, int cells, Color a, Color b);
// Stripes across x (vertical bars), `count` pairs.
std::shared_ptr<Texture2D> Stripes(const std::string& name, int size, int count, Color a, Color b);
// Bottom (a) to top (b).
std::shared_ptr<Texture2D> VerticalGradient(const std::string& name, int size, Color a, Color b);
// Centre (a) to the rim (b); outside the circle stays b.
std::shared_ptr<Texture2D> RadialGradient(const std::string& name, int size, Color a, Color b);
// Smooth value noise between a and b, the same for the same seed.
std::shared_ptr<Texture2D> Noise(const std::string& name, int size, float cells, std::uint32_t seed, Color a, Color b);
// White with alpha: a rounded rectangle filling the square, corners of `radius` pixels with
// smooth edges (the face of sliced buttons and cards).
std::shared_ptr<Texture2D> RoundedRect(const std::string& name, int size, int radius);
// A texture made or loaded under this name before (sprites resolve through it); null if none.
std::shared_ptr<Texture2D> Find(std::string_view name);
// White; the stand-in for "no texture".
std::shared_ptr<Texture2D> White();
void ClearCache();
// Changes whenever a name is added to the cache or the cache is cleared: a lookup by name
// done under the same generation still holds.
std::uint64_t CacheGeneration();
}  // namespace textures

Color32 ToColor32(Color c);
Color ToColor(Color32 c);

// GPU copies of textures and meshes are keyed by id; backends collect the ids of assets that
// died, to free their copies.
namespace gpu_assets {
void Died(std::uint64_t id);
// Moves out what died since the last call.
std::vector<std::uint64_t> TakeDead();
}  // namespace gpu_assets

}  // namespace platform
