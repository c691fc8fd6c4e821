// The lucky wheel's face: what each sector shows against what a stop there pays.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "app/boot.hpp"
#include "content/content.hpp"
#include "content/prize_icons.hpp"
#include "game/economy/lucky_wheel.hpp"
#include "game/state/game_manager.hpp"
#include "platform/device/temp_data_dir.hpp"
#include "platform/input/scripted_input.hpp"
#include "platform/math/math.hpp"
#include "platform/render/texture.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/ui_rect.hpp"

namespace {

using platform::Transform;
using platform::Vec2;

// The heading of a child of the wheel, in degrees anticlockwise from straight up, as the
// needle's angle runs.
float HeadingOf(const Transform& child) {
  const Vec2 at = child.GetComponent<platform::UiRect>()->anchoredPosition();
  return glm::degrees(std::atan2(-at.x, at.y));
}

// How much of a painted picture is covered, 0 to 1.
float Covered(const std::string& texture) {
  const auto t = platform::textures::Find(texture);
  if (!t) return 0.0f;
  int opaque = 0;
  for (int y = 0; y < t->height(); ++y)
    for (int x = 0; x < t->width(); ++x) opaque += t->GetPixel(x, y).a > 128 ? 1 : 0;
  return static_cast<float>(opaque) / static_cast<float>(t->width() * t->height());
}

// The face's colour at `degrees` (anticlockwise from straight up), `radius` of the way out.
platform::Color32 FaceAt(const platform::Texture2D& face, float degrees, float radius) {
  const float a = glm::radians(degrees);
  const int x = static_cast<int>((0.5f - 0.5f * radius * std::sin(a)) * static_cast<float>(face.width()));
  const int y = static_cast<int>((0.5f + 0.5f * radius * std::cos(a)) * static_cast<float>(face.height()));
  return face.GetPixel(x, y);
}

// The same colour, but for the face's slight shading toward the hub.
bool Alike(platform::Color32 a, platform::Color32 b) {
  return std::abs(a.r - b.r) <= 3 && std::abs(a.g - b.g) <= 3 && std::abs(a.b - b.b) <= 3;
}

class WheelScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    boot = app::Boot(world, {.scene = content::kGameScene});
    ASSERT_TRUE(boot.ok()) << boot.error;
    world.Step(0.02f);
    const Transform* panel = world.Find("GameCanvas")->transform().Find("WheelPanel");
    ASSERT_NE(panel, nullptr);
    wheel = panel->gameObject().GetComponentInChildren<LuckyWheel>(true);
    ASSERT_NE(wheel, nullptr);
    disc = panel->Find("Card/Wheel");
    ASSERT_NE(disc, nullptr);
  }

  platform::TempDataDir data;
  platform::World world;
  app::BootedRun boot;
  LuckyWheel* wheel = nullptr;
  const Transform* disc = nullptr;
};

// Every sector shows one painted picture of its own prize, a coin or the lucky level's clover,
// and a coin sector its amount beside it; the face under them is painted too.
TEST_F(WheelScreenTest, EachSectorShowsThePictureOfWhatAStopThereWins) {
  std::set<int> shown;
  int amounts = 0;
  for (const Transform* child : disc->children()) {
    if (child->gameObject().name != "Prize") continue;
    const int sector = LuckyWheel::SectorAt(HeadingOf(*child), wheel->rotOffset);
    EXPECT_TRUE(shown.insert(sector).second) << "two pictures in sector " << sector;
    const LuckyWheel::Prize prize = LuckyWheel::PrizeOf(sector);
    const auto* image = child->GetComponent<platform::Image>();
    ASSERT_TRUE(image != nullptr && image->sprite != nullptr) << "sector " << sector;
    const auto expected =
        content::PictureSprite(prize.luckyLevel ? content::Picture::LuckyLevel : content::Picture::Coin);
    EXPECT_EQ(image->sprite->name, expected->name) << "sector " << sector;
    EXPECT_GT(Covered(image->sprite->name), 0.25f) << image->sprite->name;
    if (prize.luckyLevel) continue;
    // The amount is the label on the picture's own heading.
    for (const Transform* label : disc->children()) {
      if (label->gameObject().name != "Amount" || std::abs(HeadingOf(*label) - HeadingOf(*child)) > 1.0f) continue;
      EXPECT_EQ(label->GetComponent<platform::Text>()->text, std::to_string(prize.value)) << "sector " << sector;
      ++amounts;
    }
  }
  EXPECT_EQ(shown.size(), 8u);
  EXPECT_EQ(amounts, 4);
  const auto* face = disc->GetComponent<platform::Image>();
  ASSERT_TRUE(face != nullptr && face->sprite != nullptr);
  EXPECT_GT(Covered(face->sprite->name), 0.7f);
}

// A sector's colour spans exactly its stretch of needle angles, so a needle near either end of
// the stretch rests on the colour of the prize it wins, and the next stretch has another.
TEST_F(WheelScreenTest, EachSectorsColourSpansTheNeedleAnglesThatWinIt) {
  const auto face = platform::textures::Find(disc->GetComponent<platform::Image>()->sprite->name);
  ASSERT_NE(face, nullptr);
  for (int k = 0; k < 8; ++k) {
    const float middle = wheel->rotOffset + 22.5f + 45.0f * static_cast<float>(k);
    const platform::Color32 colour = FaceAt(*face, middle, 0.6f);
    for (float end : {-19.0f, 19.0f}) {
      ASSERT_EQ(LuckyWheel::SectorAt(middle + end, wheel->rotOffset), LuckyWheel::SectorAt(middle, wheel->rotOffset));
      EXPECT_TRUE(Alike(FaceAt(*face, middle + end, 0.6f), colour)) << "sector stretch " << k << " at " << end;
    }
    EXPECT_FALSE(Alike(FaceAt(*face, middle + 26.0f, 0.6f), colour)) << "sector stretch " << k;
  }
}

// As a player meets the wheel: the menu's button opens it, a tap at Spin's place spins it, and a
// tap at the close button's place leaves it; the larger face covers none of them.
TEST_F(WheelScreenTest, TapsAtTheButtonsPlacesOpenSpinAndLeaveIt) {
  const Transform& panel = *disc->parent()->parent();  // WheelPanel/Card/Wheel
  const auto tapAt = [&](const Transform& button) {
    const auto corners = button.GetComponent<platform::UiRect>()->GetWorldCorners();
    const platform::Vec3 c = (corners[0] + corners[2]) * 0.5f;
    boot.scripted->At(world.time().frameCount() + 1).Tap(0, {c.x, c.y});
    world.StepFor(0.2f);
  };
  world.StepFor(0.5f);
  const platform::SceneObject* open = world.Find("WheelButton");
  ASSERT_NE(open, nullptr);
  tapAt(open->transform());
  ASSERT_TRUE(panel.gameObject().activeInHierarchy());
  ASSERT_FALSE(GameManager::Instance().videoAdForSpinButton);
  tapAt(*panel.Find("Card/SpinButton"));
  EXPECT_TRUE(GameManager::Instance().videoAdForSpinButton);  // the free spin was taken
  world.StepFor(10.0f);  // the needle comes to rest
  tapAt(*panel.Find("Card/PanelCloseButton"));
  EXPECT_FALSE(panel.gameObject().activeInHierarchy());
}

}  // namespace
