/*
 * Makes, loads and caches textures whose pixels live in memory, and queues the ids of dead ones
 * for the backends. The pattern functions hand a colour function to Generate, which fills a square
 * texture inside Cached, so a name already in the cache wins and the other arguments are then
 * ignored. The cache shares ownership, which keeps a cached texture alive at least until
 * ClearCache. The id counter, dead list, cache and generation are process-wide and unsynchronised,
 * so these functions belong on one thread.
 */
#include "platform/render/texture.hpp"

#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "platform/core/log.hpp"
#include "platform/math/random.hpp"

namespace platform {
namespace {

// Ids start at 1 and are not handed out twice, so an id waiting in DeadList cannot belong to a
// texture made later.
std::uint64_t NextId() {
  static std::uint64_t next = 0;
  return ++next;
}

// Never destroyed: cached textures and built-in meshes die at exit after other statics.
std::vector<std::uint64_t>& DeadList() {
  static auto* dead = new std::vector<std::uint64_t>();
  return *dead;
}

// The transparent comparator std::less<> lets Find look up a string_view without building a
// string.
std::map<std::string, std::shared_ptr<Texture2D>, std::less<>>& Cache() {
  static std::map<std::string, std::shared_ptr<Texture2D>, std::less<>> cache;
  return cache;
}

std::uint64_t g_cache_generation = 1;

Color Mix(Color a, Color b, float t) {
  return {math::LerpUnclamped(a.r, b.r, t), math::LerpUnclamped(a.g, b.g, t), math::LerpUnclamped(a.b, b.b, t),
          math::LerpUnclamped(a.a, b.a, t)};
}

template <class F>
std::shared_ptr<Texture2D> Generate(const std::string& name, int size, F&& colour_at) {
  return textures::Cached(name, [&] {
    auto t = std::make_shared<Texture2D>(size, size);
    t->name = name;
    // Colours are taken at pixel centres: with size 4, u is 0.125, 0.375, 0.625 and 0.875, so it
    // never reaches 0 or 1.
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        t->SetPixel(x, y, ToColor32(colour_at((static_cast<float>(x) + 0.5f) / static_cast<float>(size),
                                              (static_cast<float>(y) + 0.5f) / static_cast<float>(size))));
    return t;
  });
}

}  // namespace

Color32 ToColor32(Color c) {
  // Clamping first keeps the rounded value inside a byte: 0.5 gives 127.5 and rounds to 128, while
  // 1.2 gives 255.
  auto b = [](float v) { return static_cast<std::uint8_t>(std::lround(math::Clamp01(v) * 255.0f)); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}
Color ToColor(Color32 c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}; }

void gpu_assets::Died(std::uint64_t id) { DeadList().push_back(id); }
std::vector<std::uint64_t> gpu_assets::TakeDead() { return std::exchange(DeadList(), {}); }

// A side is at least 1, which GetPixel needs for its clamp to 0..side - 1.
Texture::Texture(int width, int height) : width_(std::max(width, 1)), height_(std::max(height, 1)), id_(NextId()) {}
Texture::~Texture() { gpu_assets::Died(id_); }
// The id stays the same; only the version tells a backend that its copy is out of date.
void Texture::Resize(int width, int height) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  Touch();
}

Texture2D::Texture2D(int width, int height, Color32 fill) : Texture(width, height) {
  // Uses the clamped accessors, not the parameters, so a 0 x 0 request still gets its one pixel.
  pixels_.assign(static_cast<std::size_t>(this->width()) * static_cast<std::size_t>(this->height()), fill);
}

Color32 Texture2D::GetPixel(int x, int y) const {
  x = std::clamp(x, 0, width() - 1);
  y = std::clamp(y, 0, height() - 1);
  return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width()) + static_cast<std::size_t>(x)];
}

// Writes outside the picture are dropped, whereas GetPixel reads the nearest edge pixel. The
// version waits for Apply, so many writes count as one change.
void Texture2D::SetPixel(int x, int y, Color32 c) {
  if (x < 0 || y < 0 || x >= width() || y >= height()) return;
  pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width()) + static_cast<std::size_t>(x)] = c;
}

std::shared_ptr<Texture2D> Texture2D::LoadPng(const std::string& path) {
  int w = 0, h = 0, channels = 0;
  stbi_set_flip_vertically_on_load(1);  // our rows run bottom to top
  // The final 4 asks for four channels whatever the file holds, which the copy into Color32 below
  // relies on.
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (data == nullptr) {
    Log::Error("Could not load texture '" + path + "': " + stbi_failure_reason());
    return nullptr;
  }
  auto t = std::make_shared<Texture2D>(w, h);
  t->name = path;
  std::copy_n(reinterpret_cast<const Color32*>(data), static_cast<std::size_t>(w) * static_cast<std::size_t>(h),
              t->pixels_.begin());
  stbi_image_free(data);
  return t;
}

RenderTexture::RenderTexture(int width, int height, int depth_bits, RenderTextureFormat format)
    : Texture(width, height), depth_(depth_bits), format_(format) {}

void RenderTexture::SetSize(int width, int height) { Resize(width, height); }

namespace textures {

std::shared_ptr<Texture2D> Cached(const std::string& name, const std::function<std::shared_ptr<Texture2D>()>& make) {
  auto& cache = Cache();
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  std::shared_ptr<Texture2D> t = make();
  // A null result is not stored, so a failed make is tried again on the next request.
  if (t) {
    cache.emplace(name, t);
    ++g_cache_generation;
  }
  return t;
}

std::shared_ptr<Texture2D> Checker(const std::string& name, int size, int cells, Color a, Color b) {
  const float n = static_cast<float>(std::max(cells, 1));
  return Generate(name, size, [&](float u, float v) {
    // With 4 cells, u = 0.3 and v = 0.6 fall in cell (1, 2); the sum 3 is odd, so the pixel takes
    // b.
    const int cx = static_cast<int>(u * n), cy = static_cast<int>(v * n);
    return ((cx + cy) % 2 == 0) ? a : b;
  });
}

std::shared_ptr<Texture2D> Stripes(const std::string& name, int size, int count, Color a, Color b) {
  const float n = static_cast<float>(std::max(count, 1));
  return Generate(name, size, [&](float u, float) { return std::fmod(u * n, 1.0f) < 0.5f ? a : b; });
}

std::shared_ptr<Texture2D> VerticalGradient(const std::string& name, int size, Color a, Color b) {
  return Generate(name, size, [&](float, float v) { return Mix(a, b, v); });
}

std::shared_ptr<Texture2D> RadialGradient(const std::string& name, int size, Color a, Color b) {
  return Generate(name, size, [&](float u, float v) {
    // Doubling puts 1 at the middle of each side; a corner would reach about 1.41 and is capped to
    // b.
    const float d = std::min(1.0f, 2.0f * std::hypot(u - 0.5f, v - 0.5f));
    return Mix(a, b, d);
  });
}

std::shared_ptr<Texture2D> Noise(const std::string& name, int size, float cells, std::uint32_t seed, Color a,
                                 Color b) {
  // Value noise on a lattice that wraps, so the texture tiles.
  const int n = std::max(1, static_cast<int>(cells));
  Random random(seed);
  std::vector<float> lattice(static_cast<std::size_t>(n * n));
  for (float& v : lattice) v = random.Value();
  // Wraps both ways: with n = 4, index 4 reads 0 and -1 reads 3. The right and top neighbours of
  // the last cell therefore come from the first.
  auto at = [&](int x, int y) { return lattice[static_cast<std::size_t>(((y % n + n) % n) * n + ((x % n + n) % n))]; };
  return Generate(name, size, [&](float u, float v) {
    const float fx = u * static_cast<float>(n), fy = v * static_cast<float>(n);
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    // SmoothStep flattens the slope at lattice points, so the cell borders do not show as creases.
    const float tx = math::SmoothStep(0.0f, 1.0f, fx - static_cast<float>(x0));
    const float ty = math::SmoothStep(0.0f, 1.0f, fy - static_cast<float>(y0));
    const float top = math::LerpUnclamped(at(x0, y0 + 1), at(x0 + 1, y0 + 1), tx);
    const float bottom = math::LerpUnclamped(at(x0, y0), at(x0 + 1, y0), tx);
    return Mix(a, b, math::LerpUnclamped(bottom, top, ty));
  });
}

std::shared_ptr<Texture2D> RoundedRect(const std::string& name, int size, int radius) {
  const float s = static_cast<float>(size), r = static_cast<float>(std::clamp(radius, 1, size / 2));
  return Generate(name, size, [&](float u, float v) {
    // Distance outside the rounded box, in pixels; one pixel of edge blends to clear.
    const float x = std::abs(u * s - s * 0.5f) - (s * 0.5f - r);
    const float y = std::abs(v * s - s * 0.5f) - (s * 0.5f - r);
    // For size 32 and radius 8, the corner pixel gives hypot(7.5, 7.5) - 8, about 2.6, and is
    // clear; the middle of the left edge gives -0.5 and is fully opaque.
    const float outside = std::hypot(std::max(x, 0.0f), std::max(y, 0.0f)) + std::min(std::max(x, y), 0.0f) - r;
    return Color{1.0f, 1.0f, 1.0f, math::Clamp01(0.5f - outside)};
  });
}

std::shared_ptr<Texture2D> Find(std::string_view name) {
  auto& cache = Cache();
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  return nullptr;
}

std::shared_ptr<Texture2D> White() {
  return Cached("White", [] {
    auto t = std::make_shared<Texture2D>(1, 1);
    t->name = "White";
    return t;
  });
}

// Textures held elsewhere survive; the rest die here and report their ids. Raising the generation
// makes SpriteTexture drop raw pointers it got from Find.
void ClearCache() {
  Cache().clear();
  ++g_cache_generation;
}

std::uint64_t CacheGeneration() { return g_cache_generation; }

}  // namespace textures
}  // namespace platform
