/*
 * Builds the links panel in a bare world, clicks its buttons and reads the outcome from the
 * device's record of opened links and shared texts. It then instantiates the panel's template
 * beneath the first panel to check that this route gives the same contents.
 */
#include <gtest/gtest.h>

#include "ads/offline_icon_ad.hpp"
#include "ads/social_sharing.hpp"
#include "content/content.hpp"
#include "platform/core/resources.hpp"
#include "platform/device/device.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"

namespace {

TEST(LinksPanelTest, ItsButtonsReachTheLinksAndItsHouseAdShowsAnEntry) {
  content::RegisterAll();
  platform::World world;
  platform::SceneObject& canvas = platform::CreateCanvas(world, "Menu", 10);
  platform::SceneObject& panel = content::BuildLinksPanel(canvas.transform());

  OfflineIconAd* house = world.Find("HouseAd")->GetComponent<OfflineIconAd>();
  ASSERT_EQ(house->adDetails.size(), 3u);
  // The entry is read through currentAd, so the checks hold whichever of the three is showing.
  const AdDetails& shown = house->adDetails[static_cast<std::size_t>(house->currentAd)];
  EXPECT_EQ(house->iconImage->sprite, shown.adIcon);
  EXPECT_EQ(house->iconImage->sprite, platform::Resources::Load<platform::Sprite>(shown.adIcon->name));
  EXPECT_EQ(house->appNameTxt->text, shown.appName);

  // "Icon" has to stay last: the check after the loop expects the latest opened link to be the
  // shown ad's.
  for (const char* button : {"RateButton", "PrivacyButton", "MoreGamesButton", "InstagramButton", "FacebookButton",
                             "YouTubeButton", "Icon"}) {
    // The record keeps growing, so each click is measured against the count just before it.
    const std::size_t before = platform::Device::openedUrls().size();
    ASSERT_TRUE(world.Find(button)->GetComponent<platform::Button>()->Click()) << button;
    ASSERT_EQ(platform::Device::openedUrls().size(), before + 1) << button;
    EXPECT_TRUE(platform::Device::IsWebLink(platform::Device::openedUrls().back())) << button;
  }
  EXPECT_EQ(platform::Device::openedUrls().back(), shown.appUrl);
  ASSERT_TRUE(world.Find("ShareButton")->GetComponent<platform::Button>()->Click());
  EXPECT_EQ(platform::Device::sharedTexts().size(), 1u);

  // The template builds the same panel under whatever a menu gives it.
  auto tmpl = platform::Resources::Load<platform::Template>(content::kLinksPanel);
  ASSERT_NE(tmpl, nullptr);
  // There are now two objects named "HouseAd" in the world, so the check below searches from the
  // placed panel instead of from the world.
  platform::SceneObject& placed = world.Instantiate(*tmpl, panel.transform());
  EXPECT_NE(placed.GetComponent<SocialSharing>(), nullptr);
  EXPECT_EQ(placed.transform().Find("HouseAd")->gameObject().GetComponent<OfflineIconAd>()->adDetails.size(), 3u);
}

}  // namespace
