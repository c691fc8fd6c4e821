// The boot scene: the privacy panel with its accept, policy and terms buttons, the loading
// panel, the version label, the consent manager, the quality picker and the consent SDK's form.
#include "ads/gdpr_script.hpp"
#include "content/content.hpp"
#include "content/ui_kit.hpp"
#include "game/boot/consent_manager.hpp"
#include "game/boot/quality_setting_adjuster.hpp"
#include "platform/render/camera.hpp"
#include "platform/core/world.hpp"

namespace content {
namespace {

using platform::Color;
using platform::Vec2;

// Creates the ConsentManager before the interface because the three buttons take a reference to
// it, then fills in its fields at the end, once the panels and the label they point to exist.
void Build(platform::World& world) {
  platform::SceneObject& camera = world.CreateObject("Main Camera");
  camera.tag = "MainCamera";
  camera.AddComponent<platform::Camera>();

  platform::SceneObject& manager = world.CreateObject("ConsentManager");
  ConsentManager& consent = manager.AddComponent<ConsentManager>();
  manager.AddComponent<QualitySettingAdjuster>();
  // The consent SDK's form, over everything; its object stays for the rest of the run.
  world.CreateObject("GDPR").AddComponent<GDPRScript>();

  platform::SceneObject& canvas = platform::CreateCanvas(world, "BootCanvas", 0);
  Panel(canvas.transform(), "Background", Color{0.12f, 0.16f, 0.28f, 1.0f});

  platform::SceneObject& privacy = Panel(canvas.transform(), "PrivacyPanel", Color{0.05f, 0.05f, 0.08f, 0.92f});
  Label(privacy.transform(), "Title", "Privacy", 80, Vec2(0, 420), Vec2(900, 120));
  Label(privacy.transform(), "Body",
        "We use your data to show ads and to understand how the game is played. "
        "Read our privacy policy and terms before you play.",
        40, Vec2(0, 160), Vec2(900, 300));
  // The button gets its handler as a string, which the compiler can't check against
  // ConsentManager, so renaming a handler there means changing the name here too.
  WireButton(privacy.transform(), "AcceptButton", "Accept", Vec2(0, -160), Vec2(600, 140), consent,
             "AcceptPrivacyBtn");
  // This button and the next have centres 460 apart (-230 and 230) and are 420 wide, which leaves
  // a gap of 40 between them.
  WireButton(privacy.transform(), "PolicyButton", "Privacy Policy", Vec2(-230, -360), Vec2(420, 110), consent,
             "OpenPolicyBtn");
  WireButton(privacy.transform(), "TermsButton", "Terms", Vec2(230, -360), Vec2(420, 110), consent, "OpenTerms");
  privacy.SetActive(false);

  // Fully opaque, unlike the privacy panel, whose 0.92 alpha lets a little of the background show
  // through.
  platform::SceneObject& loading = Panel(canvas.transform(), "LoadingPanel", Color{0.05f, 0.05f, 0.08f, 1.0f});
  Label(loading.transform(), "Text", "Loading...", 72, Vec2(0, 0), Vec2(800, 160));
  loading.SetActive(false);

  // Starts with empty text; the label's Text component is handed to the consent manager below.
  platform::SceneObject& version =
      Label(canvas.transform(), "VersionLabel", "", 32, Vec2(0, -900), Vec2(600, 60));

  consent.autoLoadNextScene = false;
  consent.NextScene = kGameScene;
  consent.ConsentPanel = privacy;
  consent.loadingPanel = loading;
  consent.appVersionText = version.GetComponent<platform::Text>();
  consent.useLogs = true;
  consent.PrivacyUrl = "https://ballcourse.example/privacy";
  consent.Terms_Condition = "https://ballcourse.example/terms";
}

}  // namespace

// Passes Build as a function without calling it, so registering creates no objects.
void RegisterBootScene() { platform::Scenes::Register(kBootScene, Build); }

}  // namespace content
