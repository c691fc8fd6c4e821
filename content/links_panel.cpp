// The links panel: the rate, share, privacy, more-games and social buttons and a rotating
// house-ad icon, for the game's menu or settings to place. Also the house-ad entries.
#include <memory>

#include "ads/offline_icon_ad.hpp"
#include "ads/social_sharing.hpp"
#include "content/content.hpp"
#include "content/ui_kit.hpp"
#include "platform/core/resources.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/ui_rect.hpp"

namespace content {
namespace {

using platform::Color;
using platform::Vec2;

// The icons are our own: named sprites of 192 px that the renderer draws from their names.
std::shared_ptr<platform::Sprite> Icon(const char* name) {
  const std::string path = std::string("HouseAds/") + name;
  if (auto found = platform::Resources::Load<platform::Sprite>(path)) return found;
  auto sprite = std::make_shared<platform::Sprite>(path, Vec2(192, 192));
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
