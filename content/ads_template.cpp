// The packed template "AdsController": the facade, both network adapters, the analytics front and
// the review system on the root, and a small UI layer for the facade's three screen objects, all
// under the root so that marking the root persistent keeps them across scene loads. The boot
// makes it before the first scene, so the services live for the whole run. The adapters' keys
// and ad units are settings.
#include "ads/ad_settings.hpp"
#include "ads/ads_controller.hpp"
#include "ads/firebase_analytic.hpp"
#include "ads/in_game_review_system.hpp"
#include "content/content.hpp"
#include "content/ui_kit.hpp"
#include "platform/core/resources.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/ui_rect.hpp"

namespace content {
namespace {

using platform::Color;
using platform::Vec2;

void Build(platform::SceneObject& root) {
  platform::World& world = root.world();
  AdsController& ads = root.AddComponent<AdsController>();
  ApplovinAd& applovin = root.AddComponent<ApplovinAd>();
  GAMAdController& gam = root.AddComponent<GAMAdController>();
  const AdSettings settings = LoadAdSettings();
  settings.ApplyTo(applovin);
  settings.ApplyTo(gam);
  ads.applovinAd = applovin;
  ads.gamAds = gam;
  applovin.events = static_cast<AdEvents*>(&ads);
  gam.events = static_cast<AdEvents*>(&ads);
  root.AddComponent<FirebaseAnalytic>();
  root.AddComponent<InGameReviewSystem>();

  // Above the game's own screens: the overlay must cover them.
  platform::SceneObject& canvas = platform::CreateCanvas(world, "AdsCanvas", 100);
  canvas.transform().SetParent(&root.transform(), false);

  // Room for the banner at the bottom of the screen.
  platform::SceneObject& safe_area = platform::CreateUiObject(canvas.transform(), "BannerSafeArea");
  auto* safe_rect = safe_area.GetComponent<platform::UiRect>();
  safe_rect->SetAnchors(Vec2(0, 0), Vec2(1, 0));
  safe_rect->SetPivot(Vec2(0.5f, 0));
  safe_rect->SetSizeDelta(Vec2(0, 170));
  safe_rect->SetAnchoredPosition(Vec2(0, 0));
  platform::Image& safe_image = safe_area.AddComponent<platform::Image>();
  safe_image.color = Color{0.08f, 0.08f, 0.1f, 1.0f};
  safe_image.raycastTarget = false;
  safe_area.SetActive(false);

  platform::SceneObject& no_internet = Panel(canvas.transform(), "NoInternetPanel", Color{0, 0, 0, 0.85f});
  Label(no_internet.transform(), "Text", "No internet connection", 64, Vec2(0, 0), Vec2(900, 200));
  no_internet.SetActive(false);

  // Full screen, so it also blocks taps on the screens beneath while an ad starts.
  platform::SceneObject& loading = Panel(canvas.transform(), "AdLoadingImage", Color{0, 0, 0, 0.7f});
  Label(loading.transform(), "Text", "Loading...", 72, Vec2(0, 0), Vec2(800, 160));
  loading.SetActive(false);

  ads.bannerSafeArea = safe_area;
  ads.noInternetPanel = no_internet;
  ads.adLoadingImage = loading;
}

}  // namespace

void RegisterAdsTemplate() { platform::Resources::AddTemplate("AdsController", Build); }

}  // namespace content
