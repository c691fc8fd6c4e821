#include <gtest/gtest.h>

#include <optional>

#include "ads/ads_controller.hpp"
#include "app/boot.hpp"
#include "content/content.hpp"
#include "game/state/save_data.hpp"
#include "platform/device/device.hpp"
#include "platform/device/prefs.hpp"
#include "platform/device/temp_data_dir.hpp"
#include "platform/input/scripted_input.hpp"
#include "platform/sdk/consent.hpp"
#include "platform/sdk/mediation.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/ui_rect.hpp"

namespace {

// The game's real start from a fresh data folder, booted as the game boots (boot hook, boot
// scene), and a scripted finger that taps a button at its centre.
class BootFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(boot.ok()) << boot.error;
    ASSERT_TRUE(SaveData::Instance);
    ASSERT_TRUE(AdsController::Instance);
  }
  void Tap(const char* name) {
    const auto corners = world.Find(name)->GetComponent<platform::UiRect>()->GetWorldCorners();
    const platform::Vec3 centre = (corners[0] + corners[2]) * 0.5f;
    boot.scripted->At(world.time().frameCount() + 1).Tap(0, {centre.x, centre.y});
    world.StepFor(0.1f);
  }

  platform::TempDataDir data_dir;
  platform::World world;
  const app::BootedRun boot = app::Boot(world, {});
};

// The consent form answered, a tap on Accept, and the game scene 10 s later.
TEST_F(BootFlowTest, TheRealBootSceneAcceptsOnATapAndLoadsTheGameScene) {
  platform::SceneObject* panel = world.Find("PrivacyPanel");
  ASSERT_NE(panel, nullptr);  // a first run asks
  EXPECT_EQ(world.Find("VersionLabel")->GetComponent<platform::Text>()->text,
            "VERSION " + platform::Device::version());

  world.StepFor(0.1f);
  Tap("ConsentButton");  // the consent SDK's form is answered first: it covers the panel
  Tap("AcceptButton");
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(platform::Prefs::GetInt("Consent"), 1);
  EXPECT_NE(world.Find("LoadingPanel"), nullptr);

  world.StepFor(9.85f);  // accepted at 0.22 s: the load is due at 10.22 s
  EXPECT_EQ(world.activeSceneName(), content::kBootScene);
  world.StepFor(0.1f);
  EXPECT_EQ(world.activeSceneName(), content::kGameScene);
  EXPECT_EQ(world.sceneLoadCount(), 2);  // the boot scene, then the game scene
  EXPECT_TRUE(AdsController::Instance);  // the facade's object survived the load
  EXPECT_EQ(world.Find("PrivacyPanel"), nullptr);
}

// A first run: the consent SDK's form comes up over the privacy panel and the player answers
// it; the mediation SDK starts without consent, and learns it when the player accepts later.
TEST_F(BootFlowTest, TheConsentFormShowsAndALateAcceptReachesTheMediationSdk) {
  world.StepFor(0.5f);
  platform::sdk::ConsentSdk& form = platform::sdk::ConsentSdk::Of(world);
  ASSERT_TRUE(form.formShowing());
  Tap("ConsentButton");
  EXPECT_FALSE(form.formShowing());
  EXPECT_EQ(form.lastAnswer(), std::optional<bool>(true));

  world.StepFor(5.0f);
  platform::sdk::MediationSdk& mediation = platform::sdk::MediationSdk::Of(world);
  ASSERT_TRUE(mediation.IsInitialized());
  EXPECT_FALSE(mediation.hasUserConsent());
  Tap("AcceptButton");
  EXPECT_EQ(platform::Prefs::GetInt("Consent"), 1);
  EXPECT_TRUE(mediation.hasUserConsent());

  world.StepFor(10.0f);
  ASSERT_EQ(world.activeSceneName(), content::kGameScene);
  EXPECT_NE(world.Find("GDPR"), nullptr);  // kept across the load
  EXPECT_FALSE(form.formShowing());        // answered: a fresh form loads but is not shown
}

}  // namespace
