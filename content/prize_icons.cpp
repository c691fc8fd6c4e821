#include "content/prize_icons.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/shop_paint.hpp"

namespace content {
namespace {

using platform::Color;

constexpr int kSize = 128;
constexpr float kPixels = kSize * 0.5f;  // pixels per unit of the -1..1 square

constexpr Color Rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f}; }

float Box(float x, float y, float cx, float cy, float hx, float hy, float r) {
  return paint::RoundedBox(x - cx, y - cy, hx, hy, r);
}
float Circle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }

// Lit from the upper left: lighter toward it, darker away.
Color Shade(Color c, float x, float y, float amount) {
  const float k = 1.0f + amount * (-x * 0.5f + y * 0.5f);
  return {std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k), c.a};
}

Color Paint(Picture p, float x, float y) {
  Color c = Color::Clear();
  auto lay = [&](float distance, Color colour) { c = paint::Over(c, colour, paint::Coverage(distance, kPixels)); };
  switch (p) {
    case Picture::Coin:
      lay(Circle(x, y, 0, 0, 0.92f), Shade(Rgb(214, 140, 16), x, y, 0.3f));
      lay(Circle(x, y, 0, 0, 0.78f), Shade(Rgb(255, 204, 40), x, y, 0.3f));
      lay(std::abs(Circle(x, y, 0, 0, 0.56f)) - 0.05f, Rgb(222, 150, 20));
      lay(Box(x, y, 0, 0, 0.1f, 0.34f, 0.05f), Rgb(222, 150, 20));
      lay(Box(x + y - 0.7f, 0, 0, 0, 0.08f, 1.0f, 0.0f) + std::max(0.0f, Circle(x, y, 0, 0, 0.74f)), Rgb(255, 250, 220));
      break;
    case Picture::Magnet: {
      // A horseshoe: a half ring on top, two legs, silver tips.
      const float ring = std::abs(Circle(x, y, 0, 0.1f, 0.55f)) - 0.24f;
      const float top = std::max(ring, -(y - 0.1f));
      const float legs = std::min(Box(x, y, -0.55f, -0.3f, 0.24f, 0.4f, 0.0f), Box(x, y, 0.55f, -0.3f, 0.24f, 0.4f, 0.0f));
      lay(std::min(top, legs), Shade(Rgb(230, 50, 60), x, y, 0.4f));
      lay(std::min(Box(x, y, -0.55f, -0.62f, 0.24f, 0.16f, 0.03f), Box(x, y, 0.55f, -0.62f, 0.24f, 0.16f, 0.03f)),
          Shade(Rgb(220, 226, 236), x, y, 0.3f));
      break;
    }
    case Picture::Key: {
      // A ring on the left, a shaft to the right, two teeth down.
      const Color gold = Shade(Rgb(255, 196, 40), x, y, 0.35f);
      lay(std::abs(Circle(x, y, -0.5f, 0.2f, 0.3f)) - 0.13f, gold);
      lay(Box(x, y, 0.25f, 0.2f, 0.55f, 0.1f, 0.03f), gold);
      lay(Box(x, y, 0.65f, -0.02f, 0.08f, 0.16f, 0.02f), gold);
      lay(Box(x, y, 0.42f, -0.0f, 0.07f, 0.12f, 0.02f), gold);
      break;
    }
    case Picture::Ball: {
      const float r2 = x * x + y * y;
      const float d = std::sqrt(r2) - 0.88f;
      const float z = std::sqrt(std::max(0.0f, 1.0f - r2 / (0.88f * 0.88f)));
      const float diffuse = std::max(0.0f, (-0.5f * x / 0.88f + 0.6f * y / 0.88f + 0.62f * z));
      const float light = 0.45f + 0.55f * diffuse + std::pow(diffuse, 24.0f) * 0.6f;
      lay(d, Color{std::min(1.0f, 0.9f * light), std::min(1.0f, 0.22f * light), std::min(1.0f, 0.28f * light), 1.0f});
      break;
    }
    case Picture::Chest: {
      // The box: dark inside at the top, planks, gold corner bands and a lock plate.
      lay(Box(x, y, 0, -0.05f, 0.96f, 0.9f, 0.1f), Rgb(96, 52, 24));
      lay(Box(x, y, 0, -0.15f, 0.88f, 0.72f, 0.06f), Shade(Rgb(168, 98, 44), x, y, 0.25f));
      for (float py : {0.25f, -0.2f, -0.6f}) lay(Box(x, y, 0, py, 0.88f, 0.012f, 0.0f), Rgb(120, 66, 30));
      lay(std::min(Box(x, y, -0.7f, -0.15f, 0.08f, 0.72f, 0.0f), Box(x, y, 0.7f, -0.15f, 0.08f, 0.72f, 0.0f)),
          Shade(Rgb(255, 200, 60), x, y, 0.3f));
      lay(Box(x, y, 0, 0.72f, 0.9f, 0.1f, 0.04f), Rgb(60, 30, 14));
      break;
    }
    case Picture::ChestLid: {
      // A rounded lid with a gold rim and the lock hanging from its front.
      lay(Box(x, y, 0, 0.1f, 0.98f, 0.6f, 0.45f), Rgb(96, 52, 24));
      lay(Box(x, y, 0, 0.12f, 0.9f, 0.52f, 0.4f), Shade(Rgb(186, 112, 52), x, y, 0.3f));
      lay(Box(x, y, 0, -0.42f, 0.98f, 0.1f, 0.03f), Shade(Rgb(255, 200, 60), x, y, 0.3f));
      lay(std::min(Box(x, y, -0.7f, 0.12f, 0.08f, 0.5f, 0.0f), Box(x, y, 0.7f, 0.12f, 0.08f, 0.5f, 0.0f)),
          Shade(Rgb(255, 200, 60), x, y, 0.3f));
      lay(Box(x, y, 0, -0.55f, 0.2f, 0.28f, 0.06f), Shade(Rgb(255, 214, 80), x, y, 0.4f));
      lay(std::min(Circle(x, y, 0, -0.5f, 0.07f), Box(x, y, 0, -0.62f, 0.03f, 0.1f, 0.0f)), Rgb(70, 40, 10));
      break;
    }
  }
  return c;
}

}  // namespace

std::shared_ptr<platform::Sprite> PictureSprite(Picture picture) {
  static const char* const kNames[] = {"UI/Prize/Coin", "UI/Prize/Magnet", "UI/Prize/Key",
                                       "UI/Prize/Ball", "UI/Chest/Box",    "UI/Chest/Lid"};
  const char* name = kNames[static_cast<int>(picture)];
  paint::Painted(name, kSize, kSize, [picture](float u, float v) { return Paint(picture, u * 2.0f - 1.0f, v * 2.0f - 1.0f); });
  return std::make_shared<platform::Sprite>(name, platform::Vec2(kSize), platform::Vec4(0));
}

}  // namespace content
