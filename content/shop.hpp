#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/world.hpp"
#include "platform/render/material.hpp"
#include "platform/render/texture.hpp"

class BallSkins;
class ShopManager;

// The shop's goods and its panel. Every picture is painted in code; the assets live in the
// resource store under "Shop/..." once RegisterShopAssets has run (the getters run it too).
namespace content {

// The shared road material: the shop sets its main texture, so every road piece built with it
// shows the selected road.
inline constexpr const char* kRoadMaterial = "Materials/Road";

// One item for sale, in card order; item 0 of each page is free.
struct ShopOffer {
  std::string name;
  int price = 0;
  int videosToUnlock = 0;
};
const std::vector<ShopOffer>& BallSkinOffers();
const std::vector<ShopOffer>& SkyBoxOffers();
const std::vector<ShopOffer>& RoadTextureOffers();

void RegisterShopAssets();
// By card index, which must lie inside the page's offers.
std::shared_ptr<platform::Material> BallSkinMaterial(std::size_t index);
std::shared_ptr<platform::Material> SkyBoxMaterial(std::size_t index);
std::shared_ptr<platform::Texture2D> RoadTexture(std::size_t index);
std::shared_ptr<platform::Material> RoadMaterial();
// The pictures on the cards: a shaded ball in the skin's pattern, a swatch of the sky.
std::shared_ptr<platform::Texture2D> BallSkinIcon(std::size_t index);
std::shared_ptr<platform::Texture2D> SkyBoxIcon(std::size_t index);

// One sphere per skin under `skin_root` (a child of the ball that carries its look), listed in
// card order by a BallSkins added to `ball`.
BallSkins& AddBallSkins(platform::SceneObject& ball, platform::Transform& skin_root);

// The shop under a canvas: an always-active "Shop" object holding the ShopManager, the hidden
// "ShopPanel" with its tabs and pages, and the hidden purchase window above it.
ShopManager& BuildShopPanel(platform::Transform& canvas);
// A menu button that opens the shop's panel.
platform::SceneObject& BuildShopButton(platform::Transform& parent, ShopManager& shop, platform::Vec2 position);

}  // namespace content
