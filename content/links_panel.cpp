// The links panel: the rate, share, privacy, more-games and social buttons and a rotating
// house-ad icon, for the game's menu or settings to place. Also the house-ad entries.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "ads/offline_icon_ad.hpp"
#include "ads/social_sharing.hpp"
#include "content/content.hpp"
#include "content/ui_kit.hpp"
#include "platform/core/resources.hpp"
#include "platform/render/texture.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/ui_rect.hpp"

namespace content {
namespace {

using platform::Color;
using platform::Vec2;

constexpr int kIconSize = 192;

// A rounded tile in `back` with an emblem where `inside(x, y)` holds (x, y in 0..1, y up).
std::shared_ptr<platform::Texture2D> PaintIcon(const std::string& path, platform::Color32 back,
                                               platform::Color32 front, const std::function<bool(float, float)>& inside) {
  return platform::textures::Cached(path, [&] {
    auto t = std::make_shared<platform::Texture2D>(kIconSize, kIconSize, platform::Color32{0, 0, 0, 0});
    const float r = 36.0f;  // corner radius in pixels
    for (int y = 0; y < kIconSize; ++y)
      for (int x = 0; x < kIconSize; ++x) {
        const float cx = std::clamp(static_cast<float>(x) + 0.5f, r, kIconSize - r);
        const float cy = std::clamp(static_cast<float>(y) + 0.5f, r, kIconSize - r);
        if (std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy) > r) continue;
        const float u = (static_cast<float>(x) + 0.5f) / kIconSize, v = (static_cast<float>(y) + 0.5f) / kIconSize;
        t->SetPixel(x, y, inside(u, v) ? front : back);
      }
    t->name = path;
    t->Apply();
    return t;
  });
}

// The icons are our own, painted here; a sprite draws the texture of its name.
std::shared_ptr<platform::Sprite> Icon(const char* name) {
  const std::string path = std::string("HouseAds/") + name;
  if (auto found = platform::Resources::Load<platform::Sprite>(path)) return found;
  const std::string which = name;
  if (which == "MarbleDash") {  // a marble on a track
    PaintIcon(path, {60, 120, 230, 255}, {255, 210, 60, 255}, [](float u, float v) {
      return std::hypot(u - 0.5f, v - 0.58f) < 0.22f || (v > 0.2f && v < 0.28f && u > 0.15f && u < 0.85f);
    });
  } else if (which == "TinyTowers") {  // three stacked blocks
    PaintIcon(path, {240, 110, 80, 255}, {255, 245, 230, 255}, [](float u, float v) {
      return (v > 0.18f && v < 0.38f && u > 0.22f && u < 0.78f) || (v > 0.42f && v < 0.62f && u > 0.3f && u < 0.7f) ||
             (v > 0.66f && v < 0.84f && u > 0.38f && u < 0.62f);
    });
  } else {  // a paper boat on the water
    PaintIcon(path, {40, 170, 190, 255}, {250, 250, 250, 255}, [](float u, float v) {
      const bool hull = v > 0.3f && v < 0.45f && std::abs(u - 0.5f) < 0.35f - (0.45f - v);
      const bool sail = v >= 0.45f && v < 0.8f && u > 0.5f - (0.8f - v) * 0.8f && u < 0.52f;
      return hull || sail;
    });
  }
  auto sprite = std::make_shared<platform::Sprite>(path, Vec2(kIconSize, kIconSize));
  platform::Resources::Add(path, sprite);
  return sprite;
}

void Fill(platform::SceneObject& panel) {
  panel.GetComponent<platform::UiRect>()->Stretch();
  panel.AddComponent<platform::Image>().color = Color{0.06f, 0.08f, 0.16f, 0.94f};
  platform::Transform& t = panel.transform();
  Label(t, "Title", "More", 80, Vec2(0, 760), Vec2(900, 120));

  SocialSharing& links = panel.AddComponent<SocialSharing>();
  links.platform = Platform::Google;
  links.privacyPolicyUrl = "https://ballcourse.example/privacy";
  links.instagramUrl = "https://ballcourse.example/social/instagram";
  links.faceBookUrl = "https://ballcourse.example/social/facebook";
  links.youTubeUrl = "https://ballcourse.example/social/youtube";

  const Vec2 wide(700, 120);
  WireButton(t, "RateButton", "Rate us", Vec2(0, 560), wide, links, "RateUS");
  WireButton(t, "ShareButton", "Share", Vec2(0, 410), wide, links, "ShareAapp");
  WireButton(t, "MoreGamesButton", "More games", Vec2(0, 260), wide, links, "OnClickMoreGames");
  WireButton(t, "PrivacyButton", "Privacy policy", Vec2(0, 110), wide, links, "OpenPrivacyPolicy");
  const Vec2 small(300, 110);
  WireButton(t, "InstagramButton", "Instagram", Vec2(-330, -50), small, links, "OnClickInsta");
  WireButton(t, "FacebookButton", "Facebook", Vec2(0, -50), small, links, "OnClickFB");
  WireButton(t, "YouTubeButton", "YouTube", Vec2(330, -50), small, links, "OnClickYoutube");

  // The house ad: a tap on the icon opens the app it shows.
  platform::SceneObject& house = platform::CreateUiObject(t, "HouseAd");
  house.GetComponent<platform::UiRect>()->SetSize(Vec2(600, 360));
  house.GetComponent<platform::UiRect>()->SetAnchoredPosition(Vec2(0, -420));
  OfflineIconAd& ad = house.AddComponent<OfflineIconAd>();
  ad.adDetails = HouseAds();
  platform::SceneObject& icon = WireButton(house.transform(), "Icon", "", Vec2(0, 40), Vec2(192, 192), ad, "OpenUrl");
  platform::Image& image = *icon.GetComponent<platform::Image>();
  image.color = Color::White();  // the icon's own colours
  ad.iconImage = image;
  ad.appNameTxt = Label(house.transform(), "AppName", "", 44, Vec2(0, -120), Vec2(600, 70)).GetComponent<platform::Text>();
}

}  // namespace

std::vector<AdDetails> HouseAds() {
  return {
      {Icon("MarbleDash"), "Marble Dash", "https://ballcourse.example/apps/marble-dash"},
      {Icon("TinyTowers"), "Tiny Towers", "https://ballcourse.example/apps/tiny-towers"},
      {Icon("PaperBoats"), "Paper Boats", "https://ballcourse.example/apps/paper-boats"},
  };
}

platform::SceneObject& BuildLinksPanel(platform::Transform& parent) {
  // The house ad starts when its entries and widgets are set, not before.
  platform::World::ConstructionScope scope(parent.world());
  platform::SceneObject& panel = platform::CreateUiObject(parent, "LinksPanel");
  Fill(panel);
  return panel;
}

void RegisterLinksPanel() {
  platform::Resources::AddTemplate(kLinksPanel, [](platform::SceneObject& root) {
    root.AddComponent<platform::UiRect>();
    Fill(root);
  });
}

}  // namespace content
