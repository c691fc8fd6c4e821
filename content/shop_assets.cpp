// The shop's goods: ball skins, sky boxes and road textures, with the pictures of their cards.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "content/shop.hpp"
#include "content/shop_paint.hpp"
#include "game/ball/ball_skins.hpp"
#include "platform/core/resources.hpp"
#include "platform/render/mesh_renderer.hpp"

namespace content {
namespace {

using platform::Color;
using platform::Material;
using platform::Texture2D;
namespace textures = platform::textures;

// A pattern painted in code: plain (colour a only), checker, stripes or noise between a and b.
enum class Pattern { Plain, Checker, Stripes, Noise };
// Plain reads neither b nor cells, so those may stay at their defaults.
struct Look {
  Pattern pattern;
  Color a;
  Color b;
  int cells = 0;  // checker cells, stripe pairs or noise cells across
};

// Offer and look sit in one entry, so the card index, the price and the picture cannot drift
// apart; the two structs below do the same for skies and roads.
struct BallSkinDef {
  ShopOffer offer;
  Look look;
};
struct SkyDef {
  ShopOffer offer;
  Color top, horizon, ground;
};
struct RoadDef {
  ShopOffer offer;
  Look look;
};

constexpr Color kInkBlack{0.12f, 0.12f, 0.16f, 1};

// The position in the table is the card index and also the number in the resource path, so
// inserting an entry in the middle renumbers those after it. Names must differ, as they key the
// painted patterns.
const std::vector<BallSkinDef>& BallSkinDefs() {
  static const std::vector<BallSkinDef> defs{
      {{"Cherry", 0, 0}, {Pattern::Plain, {0.92f, 0.2f, 0.24f, 1}, {}}},
      {{"Checker", 200, 2}, {Pattern::Checker, Color::White(), kInkBlack, 8}},
      {{"Ocean", 300, 2}, {Pattern::Stripes, {0.15f, 0.45f, 0.95f, 1}, Color::White(), 6}},
      {{"Lime", 400, 3}, {Pattern::Checker, {0.55f, 0.9f, 0.2f, 1}, {1.0f, 0.92f, 0.3f, 1}, 4}},
      {{"Lava", 600, 3}, {Pattern::Noise, {1.0f, 0.75f, 0.1f, 1}, {0.7f, 0.08f, 0.02f, 1}, 6}},
      {{"Galaxy", 900, 4}, {Pattern::Noise, {0.55f, 0.3f, 0.95f, 1}, {0.08f, 0.06f, 0.25f, 1}, 8}},
  };
  return defs;
}

// The colours of "Themed" are starting values for the sky material, which scenery::ApplySky
// overwrites. The card's picture goes on using the values here.
const std::vector<SkyDef>& SkyDefs() {
  static const std::vector<SkyDef> defs{
      // The level's own sky: each band of levels gives it its theme's colours.
      {{"Themed", 0, 0}, {0.32f, 0.6f, 0.95f, 1}, {0.78f, 0.9f, 1.0f, 1}, {0.55f, 0.62f, 0.7f, 1}},
      {{"Sunset", 300, 2}, {0.35f, 0.2f, 0.6f, 1}, {1.0f, 0.55f, 0.3f, 1}, {0.3f, 0.15f, 0.25f, 1}},
      {{"Night", 500, 3}, {0.02f, 0.03f, 0.12f, 1}, {0.15f, 0.22f, 0.45f, 1}, {0.02f, 0.02f, 0.05f, 1}},
      {{"Candy", 800, 4}, {1.0f, 0.55f, 0.8f, 1}, {1.0f, 0.9f, 0.75f, 1}, {0.7f, 0.55f, 0.9f, 1}},
  };
  return defs;
}

// No road may be Plain: Paint returns null for it, and RegisterShopAssets sets the filter mode on
// the result without a test.
const std::vector<RoadDef>& RoadDefs() {
  static const std::vector<RoadDef> defs{
      {{"Stone", 0, 0}, {Pattern::Checker, Color::Gray(0.78f), Color::Gray(0.62f), 4}},
      {{"Lanes", 250, 2}, {Pattern::Stripes, Color::Gray(0.25f), {1.0f, 0.85f, 0.2f, 1}, 4}},
      {{"Sand", 450, 3}, {Pattern::Noise, {0.95f, 0.85f, 0.6f, 1}, {0.8f, 0.62f, 0.38f, 1}, 8}},
      {{"Candy", 700, 4}, {Pattern::Checker, {1.0f, 0.45f, 0.6f, 1}, Color::White(), 4}},
  };
  return defs;
}

// Null for a plain look.
std::shared_ptr<Texture2D> Paint(const std::string& name, const Look& look) {
  constexpr int kSize = 64;
  switch (look.pattern) {
    case Pattern::Plain:
      return nullptr;
    case Pattern::Checker:
      return textures::Checker(name, kSize, look.cells, look.a, look.b);
    case Pattern::Stripes:
      return textures::Stripes(name, kSize, look.cells, look.a, look.b);
    case Pattern::Noise:
      // The cell count also feeds the next argument, times 7: 6 cells pass 42 and 8 pass 56. Looks
      // with equal counts, like Galaxy and Sand, therefore differ in their colours alone.
      return textures::Noise(name, kSize, static_cast<float>(look.cells), static_cast<std::uint32_t>(look.cells) * 7u,
                             look.a, look.b);
  }
  return nullptr;
}

// Works for any table whose entries have an offer, and keeps their order, so an offer's index is
// valid for the materials too.
template <class Def>
std::vector<ShopOffer> OffersOf(const std::vector<Def>& defs) {
  std::vector<ShopOffer> offers;
  for (const Def& d : defs) offers.push_back(d.offer);
  return offers;
}

// For example, kind "SkyBoxes" with index 2 gives "Shop/SkyBoxes/2". Registration and lookup both
// go through here, so their paths agree.
std::string PathOf(const char* kind, std::size_t index) {
  return std::string("Shop/") + kind + "/" + std::to_string(index);
}

// Registers first, so the getters can be called in any order. RegisterShopAssets itself must not
// come through here: entering its static again while it is being initialised is undefined
// behaviour.
template <class T>
std::shared_ptr<T> Registered(const char* kind, std::size_t index) {
  RegisterShopAssets();
  return platform::Resources::Load<T>(PathOf(kind, index));
}

// The lattice position of a point on the ball's face, as the sphere's UVs run.
platform::Vec2 SphereUv(platform::Vec3 n) {
  // Expects a unit vector. The point facing the viewer, (0, 0, -1), maps to (0.5, 0.5); (1, 0, 0)
  // gives u = 0.75, and the top, (0, 1, 0), gives v = 1.
  constexpr float kPi = 3.14159265f;
  return {0.5f + std::atan2(n.x, -n.z) / (2.0f * kPi), 0.5f + std::asin(n.y) / kPi};
}

}  // namespace

const std::vector<ShopOffer>& BallSkinOffers() {
  static const std::vector<ShopOffer> offers = OffersOf(BallSkinDefs());
  return offers;
}
const std::vector<ShopOffer>& SkyBoxOffers() {
  static const std::vector<ShopOffer> offers = OffersOf(SkyDefs());
  return offers;
}
const std::vector<ShopOffer>& RoadTextureOffers() {
  static const std::vector<ShopOffer> offers = OffersOf(RoadDefs());
  return offers;
}

void RegisterShopAssets() {
  // The static's initialiser runs the work on the first call, and later calls just pass over it.
  static const bool done = [] {
    for (std::size_t i = 0; i < BallSkinDefs().size(); ++i) {
      const BallSkinDef& d = BallSkinDefs()[i];
      auto pattern = Paint("Shop/BallPatterns/" + d.offer.name, d.look);
      // White leaves the pattern's own colours unchanged; a plain skin has no texture and carries
      // its colour in the material.
      auto material = pattern ? Material::Lit(Color::White(), pattern) : Material::Lit(d.look.a);
      material->name = "Ball " + d.offer.name;
      platform::Resources::Add(PathOf("BallSkins", i), material);
    }
    for (std::size_t i = 0; i < SkyDefs().size(); ++i) {
      const SkyDef& d = SkyDefs()[i];
      auto material = Material::GradientSky(d.top, d.horizon, d.ground);
      material->name = "Sky " + d.offer.name;
      platform::Resources::Add(PathOf("SkyBoxes", i), material);
    }
    for (std::size_t i = 0; i < RoadDefs().size(); ++i) {
      auto texture = Paint("Shop/RoadPatterns/" + RoadDefs()[i].offer.name, RoadDefs()[i].look);
      // Mipmapped: the course runs far into the distance, where point sampling shimmers.
      texture->filterMode = platform::FilterMode::Trilinear;
      platform::Resources::Add(PathOf("RoadTextures", i), texture);
    }
    // Has to follow the loop above, which registers the texture loaded here. It loads straight
    // from the store rather than through RoadTexture, which would call this function again.
    auto road = Material::Lit(Color::White(), platform::Resources::Load<Texture2D>(PathOf("RoadTextures", 0)));
    road->name = "Road";
    platform::Resources::Add(kRoadMaterial, road);
    return true;
  }();
  (void)done;
}

std::shared_ptr<Material> BallSkinMaterial(std::size_t index) { return Registered<Material>("BallSkins", index); }
std::shared_ptr<Material> SkyBoxMaterial(std::size_t index) { return Registered<Material>("SkyBoxes", index); }
std::shared_ptr<Texture2D> RoadTexture(std::size_t index) { return Registered<Texture2D>("RoadTextures", index); }
std::shared_ptr<Material> RoadMaterial() {
  RegisterShopAssets();
  return platform::Resources::Load<Material>(kRoadMaterial);
}

std::shared_ptr<Texture2D> BallSkinIcon(std::size_t index) {
  const std::shared_ptr<Material> skin = BallSkinMaterial(index);
  // Null for a plain skin, which is then drawn with the tint alone.
  const auto pattern = std::dynamic_pointer_cast<Texture2D>(skin->mainTexture);
  const Color tint = skin->color;
  return paint::Painted(PathOf("BallIcons", index), 256, 256, [&](float u, float v) {
    // Moves the pixel into a square from -1 to 1, where one unit spans 128 pixels; that is the 256
    // * 0.5 given to Coverage.
    const float x = u * 2.0f - 1.0f, y = v * 2.0f - 1.0f;
    const float r2 = x * x + y * y;
    const float alpha = paint::Coverage(std::sqrt(r2) - 0.96f, 256.0f * 0.5f);
    if (alpha <= 0.0f) return Color::Clear();
    // Lifts the flat point onto the half of a unit sphere that faces the viewer, towards negative
    // z. The max keeps rounding from putting a negative number under the root.
    const platform::Vec3 n{x, y, -std::sqrt(std::max(0.0f, 1.0f - r2))};
    Color c = tint;
    if (pattern) {
      const platform::Vec2 uv = SphereUv(n);
      c = c * paint::Sample(*pattern, uv.x, uv.y);
    }
    // Light from the upper left, with a soft highlight, so the flat icon reads as a ball.
    const platform::Vec3 light = glm::normalize(platform::Vec3{-0.5f, 0.6f, -0.62f});
    const float diffuse = std::max(0.0f, glm::dot(n, light));
    const float shade = 0.45f + 0.55f * diffuse;
    // The high power keeps the highlight small: at diffuse 1 it adds 0.6, at 0.9 only about 0.05.
    const float highlight = std::pow(diffuse, 24.0f) * 0.6f;
    return Color{c.r * shade + highlight, c.g * shade + highlight, c.b * shade + highlight, alpha};
  });
}

std::shared_ptr<Texture2D> SkyBoxIcon(std::size_t index) {
  // Read from the table, not from the material, so the card does not follow a recoloured themed
  // sky. An index past the end throws here.
  const SkyDef& d = SkyDefs().at(index);
  return paint::Painted(PathOf("SkyIcons", index), 64, 64, [&](float, float v) {
    constexpr float kHorizon = 0.3f;
    // The power holds the ground colour until close to the horizon: halfway up, at v = 0.15, the
    // mix is only 0.18 horizon.
    if (v < kHorizon) return paint::Mix(d.ground, d.horizon, std::pow(v / kHorizon, 2.5f));
    // The root does the reverse above the horizon: a quarter of the way up, at v = 0.475, the
    // colour is already half top.
    return paint::Mix(d.horizon, d.top, std::sqrt((v - kHorizon) / (1.0f - kHorizon)));
  });
}

BallSkins& AddBallSkins(platform::SceneObject& ball, platform::Transform& skin_root) {
  platform::World& world = ball.world();
  BallSkins& skins = ball.AddComponent<BallSkins>();
  // The list is filled in table order, so ballSkins[i] belongs to card i.
  for (std::size_t i = 0; i < BallSkinDefs().size(); ++i) {
    platform::SceneObject& skin = platform::CreatePrimitive(world, platform::PrimitiveType::Sphere, BallSkinMaterial(i),
                                                            "Skin " + BallSkinDefs()[i].offer.name);
    skin.transform().SetParent(&skin_root, false);
    skins.ballSkins.emplace_back(skin);
  }
  return skins;
}

}  // namespace content
