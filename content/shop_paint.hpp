#pragma once

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "platform/math/color.hpp"
#include "platform/render/texture.hpp"

// Small painting helpers for the pictures the shop draws in code.
namespace content::paint {

// A texture filled by `colour_at(u, v)` at each pixel centre, cached by name.
template <class F>
std::shared_ptr<platform::Texture2D> Painted(const std::string& name, int width, int height, F&& colour_at) {
  return platform::textures::Cached(name, [&] {
    auto t = std::make_shared<platform::Texture2D>(width, height);
    t->name = name;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        t->SetPixel(x, y,
                    platform::ToColor32(colour_at((static_cast<float>(x) + 0.5f) / static_cast<float>(width),
                                                  (static_cast<float>(y) + 0.5f) / static_cast<float>(height))));
    return t;
  });
}

// How much of a pixel a shape covers, from its signed distance (negative inside) in the
// texture's units and the pixels one unit spans: one pixel of soft edge.
inline float Coverage(float distance, float pixels_per_unit) {
  return std::clamp(0.5f - distance * pixels_per_unit, 0.0f, 1.0f);
}

// Signed distance to a box of half size (hx, hy) with corners of radius r, centred at the origin.
inline float RoundedBox(float x, float y, float hx, float hy, float r) {
  const float qx = std::abs(x) - (hx - r), qy = std::abs(y) - (hy - r);
  return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

// The texel under (u, v) in [0, 1], nearest, clamped at the edges.
inline platform::Color Sample(const platform::Texture2D& t, float u, float v) {
  const int x = std::clamp(static_cast<int>(u * static_cast<float>(t.width())), 0, t.width() - 1);
  const int y = std::clamp(static_cast<int>(v * static_cast<float>(t.height())), 0, t.height() - 1);
  return platform::ToColor(t.GetPixel(x, y));
}

inline platform::Color Mix(platform::Color a, platform::Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// `top` laid over `under` with the coverage `alpha`.
inline platform::Color Over(platform::Color under, platform::Color top, float alpha) {
  const float a = top.a * alpha;
  const float out = a + under.a * (1.0f - a);
  if (out <= 0.0f) return platform::Color::Clear();
  auto ch = [&](float t, float u) { return (t * a + u * under.a * (1.0f - a)) / out; };
  return {ch(top.r, under.r), ch(top.g, under.g), ch(top.b, under.b), out};
}

}  // namespace content::paint
