#include "content/prize_icons.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/shop_paint.hpp"
#include "platform/math/math.hpp"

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
// Distance to the segment from a to b, less half its width.
float Segment(float x, float y, float ax, float ay, float bx, float by, float width) {
  const float dx = bx - ax, dy = by - ay;
  const float t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
  return std::hypot(x - ax - dx * t, y - ay - dy * t) - width * 0.5f;
}

// Inside a triangle with corners a, b, c in anticlockwise order: the largest edge distance.
float Triangle(float x, float y, const float (&corners)[3][2]) {
  float d = -1e9f;
  for (int i = 0; i < 3; ++i) {
    const float* p = corners[i];
    const float* q = corners[(i + 1) % 3];
    const float ex = q[0] - p[0], ey = q[1] - p[1];
    d = std::max(d, ((x - p[0]) * ey - (y - p[1]) * ex) / std::hypot(ex, ey));
  }
  return d;
}

// Four heart-shaped leaves on the diagonals, each two round lobes, and a stem down to the left.
float Clover(float x, float y) {
  float d = Segment(x, y, 0.0f, 0.0f, -0.3f, -0.82f, 0.1f);
  for (int k = 0; k < 4; ++k) {
    const float a = glm::radians(45.0f + 90.0f * static_cast<float>(k));
    const float ux = std::cos(a), uy = std::sin(a);
    for (float side : {-1.0f, 1.0f})
      d = std::min(d, Circle(x, y, ux * 0.4f - uy * 0.15f * side, uy * 0.4f + ux * 0.15f * side, 0.24f));
    d = std::min(d, Segment(x, y, 0.0f, 0.0f, ux * 0.3f, uy * 0.3f, 0.2f));
  }
  return d;
}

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
    case Picture::LuckyLevel: {
      // A white edge keeps the green leaves clear of any ground; a vein runs down each leaf. A
      // play badge says the prize is a level to play.
      const float d = Clover(x, y);
      lay(d - 0.08f, Rgb(255, 255, 255));
      lay(d, Shade(Rgb(60, 190, 70), x, y, 0.45f));
      for (int k = 0; k < 4; ++k) {
        const float a = glm::radians(45.0f + 90.0f * static_cast<float>(k));
        lay(Segment(x, y, std::cos(a) * 0.12f, std::sin(a) * 0.12f, std::cos(a) * 0.5f, std::sin(a) * 0.5f, 0.04f),
            Rgb(30, 120, 40));
      }
      lay(Circle(x, y, 0.56f, -0.56f, 0.36f), Rgb(40, 40, 70));
      lay(Circle(x, y, 0.56f, -0.56f, 0.3f), Rgb(255, 255, 255));
      lay(Triangle(x, y, {{0.47f, -0.4f}, {0.47f, -0.72f}, {0.74f, -0.56f}}), Rgb(235, 60, 60));
      break;
    }
  }
  return c;
}

// The face in the -1..1 square; angles run anticlockwise from straight up, as the needle's do.
Color PaintWheelFace(float x, float y, float firstSector, const std::array<Color, 8>& colours, float pixels) {
  const float r = std::hypot(x, y);
  const float angle = std::fmod(glm::degrees(std::atan2(-x, y)) - firstSector + 720.0f, 360.0f);
  const int sector = std::min(7, static_cast<int>(angle / 45.0f));
  Color c = Color::Clear();
  auto lay = [&](float distance, Color colour) { c = paint::Over(c, colour, paint::Coverage(distance, pixels)); };
  constexpr float kFace = 0.9f;
  lay(r - 1.0f, Rgb(150, 80, 10));
  lay(r - 0.975f, Shade(Rgb(255, 186, 40), x, y, 0.35f));
  // Lighter toward the hub, so the sectors read as a bowl under the light.
  const Color sectorColour = colours[static_cast<std::size_t>(sector)];
  lay(r - kFace, paint::Mix(sectorColour, Color::White(), 0.18f * (1.0f - r / kFace)));
  // The line between two sectors is the nearer boundary's ray.
  const float within = std::fmod(angle, 45.0f);
  const float toLine = glm::radians(std::min(within, 45.0f - within));
  lay(std::max(r * std::sin(toLine) - 0.008f, r - kFace), Color{1.0f, 1.0f, 1.0f, 0.95f});
  lay(std::max(std::abs(r - kFace) - 0.012f, -r), Rgb(130, 70, 10));
  // A light on the rim at each boundary and between them.
  for (int k = 0; k < 16; ++k) {
    const float a = glm::radians(firstSector + 22.5f * static_cast<float>(k));
    const float lx = -std::sin(a) * 0.9375f, ly = std::cos(a) * 0.9375f;
    lay(Circle(x, y, lx, ly, 0.03f), k % 2 == 0 ? Rgb(255, 255, 240) : Rgb(255, 236, 150));
  }
  return c;
}

}  // namespace

std::shared_ptr<platform::Sprite> PictureSprite(Picture picture) {
  static const char* const kNames[] = {"UI/Prize/Coin", "UI/Prize/Magnet", "UI/Prize/Key",  "UI/Prize/Ball",
                                       "UI/Chest/Box",  "UI/Chest/Lid",    "UI/Prize/Clover"};
  const char* name = kNames[static_cast<int>(picture)];
  paint::Painted(name, kSize, kSize, [picture](float u, float v) { return Paint(picture, u * 2.0f - 1.0f, v * 2.0f - 1.0f); });
  return std::make_shared<platform::Sprite>(name, platform::Vec2(kSize), platform::Vec4(0));
}

std::shared_ptr<platform::Sprite> WheelFaceSprite(float firstSector, const std::array<Color, 8>& colours) {
  constexpr int kFaceSize = 384;
  constexpr const char* kName = "UI/Wheel/Face";
  paint::Painted(kName, kFaceSize, kFaceSize, [&](float u, float v) {
    return PaintWheelFace(u * 2.0f - 1.0f, v * 2.0f - 1.0f, firstSector, colours, kFaceSize * 0.5f);
  });
  return std::make_shared<platform::Sprite>(kName, platform::Vec2(kFaceSize), platform::Vec4(0));
}

}  // namespace content
