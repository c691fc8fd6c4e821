#include <gtest/gtest.h>

#include "ads/ads_controller.hpp"
#include "app/boot.hpp"
#include "content/content.hpp"
#include "game/state/save_data.hpp"
#include "platform/device/device.hpp"
#include "platform/device/prefs.hpp"
#include "platform/device/temp_data_dir.hpp"
#include "platform/input/scripted_input.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/ui_rect.hpp"

namespace {

// The game's real start: boot hook, boot scene, a tap on Accept, and the game scene 10 s later.
TEST(BootFlowTest, TheRealBootSceneAcceptsOnATapAndLoadsTheGameScene) {
  platform::TempDataDir data_dir;
  platform::World world;
  const app::BootedRun boot = app::Boot(world, {});
  ASSERT_TRUE(boot.ok()) << boot.error;
  platform::ScriptedInput& player = *boot.scripted;
  ASSERT_TRUE(SaveData::Instance);
  ASSERT_TRUE(AdsController::Instance);

  platform::SceneObject* panel = world.Find("PrivacyPanel");
  ASSERT_NE(panel, nullptr);  // a first run asks
  EXPECT_EQ(world.Find("VersionLabel")->GetComponent<platform::Text>()->text,
            "VERSION " + platform::Device::version());

  const auto corners = world.Find("AcceptButton")->GetComponent<platform::UiRect>()->GetWorldCorners();
  const platform::Vec3 centre = (corners[0] + corners[2]) * 0.5f;
  player.At(3).Tap(0, {centre.x, centre.y});
  world.StepFor(0.1f);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(platform::Prefs::GetInt("Consent"), 1);
  EXPECT_NE(world.Find("LoadingPanel"), nullptr);

  world.StepFor(9.9f);  // accepted at 0.06 s: the load is due at 10.06 s
  EXPECT_EQ(world.activeSceneName(), content::kBootScene);
  world.StepFor(0.1f);
  EXPECT_EQ(world.activeSceneName(), content::kGameScene);
  EXPECT_EQ(world.sceneLoadCount(), 2);  // the boot scene, then the game scene
  EXPECT_TRUE(AdsController::Instance);  // the facade's object survived the load
  EXPECT_EQ(world.Find("PrivacyPanel"), nullptr);
}

}  // namespace
