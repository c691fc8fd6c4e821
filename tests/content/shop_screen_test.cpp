// The shop's look in the window, drawn by the GL backend (under Xvfb; skipped without a display).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "content/shop.hpp"
#include "game/economy/shop_manager.hpp"
#include "game/state/save_data.hpp"
#include "platform/ui/canvas.hpp"
#include "tests/platform/render/gl_fixture.hpp"

namespace {

using platform::Vec3;

int Difference(platform::Color32 a, platform::Color32 b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// A road strip under the sky, built with the shared road material, and the shop on a canvas.
struct GlShopScreen : platform::testing::GlFixture {
  platform::Camera* camera = nullptr;
  ShopManager* shop = nullptr;

  void SetUp() override {
    GlFixture::SetUp();
    if (!world) return;
    SaveData::Instance = std::make_shared<SaveData>();
    camera = &MainCamera({0.0f, 2.0f, -4.0f}, {0.0f, 0.0f, 4.0f});
    Sun({50.0f, 30.0f, 0.0f}).shadows = platform::LightShadows::None;  // nothing here casts one
    platform::SceneObject& road =
        platform::CreatePrimitive(*world, platform::PrimitiveType::Plane, content::RoadMaterial(), "Road");
    road.transform().SetLocalScale({0.3f, 1.0f, 2.0f});
    road.transform().SetPosition({0.0f, 0.0f, 6.0f});
    platform::SceneObject& canvas = platform::CreateCanvas(*world, "Canvas");
    shop = &content::BuildShopPanel(canvas.transform());
  }
};

TEST_F(GlShopScreen, SelectingAnotherSkyAndRoadChangesThePixelsWhereTheyAreDrawn) {
  const platform::PixelImage before = Frame();
  const Vec3 road = camera->WorldToScreenPoint({0.0f, 0.0f, 3.0f});
  const int rx = static_cast<int>(road.x), ry = static_cast<int>(road.y);
  const int sx = kWidth / 2, sy = kHeight - 4;

  SaveData& save = *SaveData::Instance;
  (*save.skyBoxes)[2].isUnlocked = true;
  (*save.roadTextures)[1].isUnlocked = true;
  shop->OnClickSkyBoxCard(2);
  shop->OnClickRoadTextureCard(1);
  const platform::PixelImage after = Frame();
  EXPECT_GT(Difference(before.At(sx, sy), after.At(sx, sy)), 120) << before.At(sx, sy) << " vs " << after.At(sx, sy);
  EXPECT_GT(Difference(before.At(rx, ry), after.At(rx, ry)), 60) << before.At(rx, ry) << " vs " << after.At(rx, ry);

  // The next level brings the saved pair back, and with it the first picture.
  save.lastSelectedSkyBoxTextures = 0;
  save.lastSelectedRoadTextures = 0;
  shop->LoadShop();
  const platform::PixelImage again = Frame();
  EXPECT_LT(Difference(before.At(sx, sy), again.At(sx, sy)), 6);
  EXPECT_LT(Difference(before.At(rx, ry), again.At(rx, ry)), 6);
}

}  // namespace
