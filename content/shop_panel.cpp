// The shop panel: a sheet with a title ribbon, three tabs (balls, skies, roads), a page of cards
// under each, and the purchase window that offers videos for a locked item.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/shop.hpp"
#include "content/shop_paint.hpp"
#include "content/ui_kit.hpp"
#include "game/economy/shop_manager.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/ui_rect.hpp"

namespace content {
namespace {

using platform::Color;
using platform::SceneObject;
using platform::Sprite;
using platform::Transform;
using platform::Vec2;

constexpr Color kInk{0.2f, 0.22f, 0.34f, 1.0f};
constexpr Color kOrange{1.0f, 0.62f, 0.16f, 1.0f};
constexpr int kFace = 96, kCorner = 30;  // painted faces; the corners keep their size when sliced

// A rounded face with a border, as a sliced sprite.
std::shared_ptr<Sprite> Face(const std::string& name, Color face, Color border, float border_px) {
  // The returned texture is dropped on purpose: Painted has cached it by name, and the sprite is
  // given that name. A name used again keeps the first picture, whatever colours are passed.
  paint::Painted(name, kFace, kFace, [&](float u, float v) {
    const float half = kFace * 0.5f;
    const float d = paint::RoundedBox(u * kFace - half, v * kFace - half, half, half, kCorner);
    const float alpha = paint::Coverage(d, 1.0f);
    // Adding the border width moves the edge inwards. With a border of 6, a pixel 3 inside the
    // outline gives 0 and takes the border colour, while one 10 inside gives 1 and takes the face
    // colour.
    const float inner = paint::Coverage(d + border_px, 1.0f);
    Color c = paint::Mix(border, face, inner);
    c.a = alpha;
    return c;
  });
  // The slice border is 34 pixels, the corner radius of 30 and a margin, which leaves 28 in the
  // middle to stretch.
  return std::make_shared<Sprite>(name, Vec2(kFace), platform::Vec4(kCorner + 4));
}

// A copy of `source` with rounded corners.
std::shared_ptr<Sprite> Rounded(const std::string& name, const platform::Texture2D& source, int size, float corner) {
  // The alpha is multiplied, so transparent parts of the source stay so. The sprite gets no slice
  // border, and Picture then scales it as a whole.
  paint::Painted(name, size, size, [&](float u, float v) {
    const float s = static_cast<float>(size), half = s * 0.5f;
    Color c = paint::Sample(source, u, v);
    c.a *= paint::Coverage(paint::RoundedBox(u * s - half, v * s - half, half, half, corner), 1.0f);
    return c;
  });
  return std::make_shared<Sprite>(name, Vec2(static_cast<float>(size)));
}

// Shapes are measured in fractions of the texture, so one unit is 96 pixels for Coverage.
std::shared_ptr<Sprite> Padlock() {
  const char* name = "Shop/UI/Padlock";
  paint::Painted(name, 96, 96, [](float u, float v) {
    const float x = u - 0.5f;
    const float body = paint::RoundedBox(x, v - 0.3f, 0.3f, 0.22f, 0.07f);
    // The distance to a circle of radius 0.18, less half the band's width, gives a ring 0.11
    // thick.
    const float ring = std::abs(std::hypot(x, v - 0.55f) - 0.18f) - 0.055f;
    // Below the middle, the max with 1 removes the part of the ring between the two legs, and the
    // max with -1 leaves the legs as they are.
    const float shackle = v > 0.5f ? ring : std::max(ring, std::abs(x) > 0.12f ? -1.0f : 1.0f);
    const float hole = std::hypot(x, v - 0.32f) - 0.06f;
    Color c = Color::Clear();
    // The order is back to front: the body hides the lower end of the shackle, and the keyhole
    // lies on the body.
    c = paint::Over(c, Color{0.93f, 0.94f, 1.0f, 1}, paint::Coverage(shackle, 96.0f));
    c = paint::Over(c, Color{1.0f, 0.8f, 0.25f, 1}, paint::Coverage(body, 96.0f));
    c = paint::Over(c, Color{0.45f, 0.3f, 0.05f, 1}, paint::Coverage(hole, 96.0f));
    return c;
  });
  return std::make_shared<Sprite>(name, Vec2(96));
}

std::shared_ptr<Sprite> CoinIcon() {
  const char* name = "Shop/UI/Coin";
  paint::Painted(name, 64, 64, [](float u, float v) {
    const float r = std::hypot(u - 0.5f, v - 0.5f);
    // The darker disc shows as a rim of about 7 pixels, (0.47 - 0.36) * 64, around the lighter one
    // painted next.
    Color c = paint::Over(Color::Clear(), Color{0.85f, 0.55f, 0.05f, 1}, paint::Coverage(r - 0.47f, 64.0f));
    c = paint::Over(c, Color{1.0f, 0.82f, 0.2f, 1}, paint::Coverage(r - 0.36f, 64.0f));
    return paint::Over(c, Color{1.0f, 0.93f, 0.55f, 1}, paint::Coverage(std::hypot(u - 0.42f, v - 0.6f) - 0.1f, 64.0f));
  });
  return std::make_shared<Sprite>(name, Vec2(64));
}

std::shared_ptr<Sprite> VideoIcon() {
  const char* name = "Shop/UI/Video";
  paint::Painted(name, 64, 64, [](float u, float v) {
    Color c = paint::Over(Color::Clear(), Color{0.95f, 0.3f, 0.35f, 1},
                          paint::Coverage(paint::RoundedBox(u - 0.5f, v - 0.5f, 0.46f, 0.36f, 0.12f), 64.0f));
    // A play triangle pointing right: its left edge and its two slanted edges.
    const float x = u - 0.5f, y = std::abs(v - 0.5f);
    // The max keeps what is inside all the edges. Folding v about the centre lets one slanted edge
    // stand for two; it runs from half height 0.17 at x = -0.11 to the tip at x = 0.156. Dividing
    // by 1.19, the length of (0.64, 1), makes it a true distance, so the edge is as soft as the
    // others.
    const float tri = std::max(-0.11f - x, (y + 0.64f * x + 0.07f - 0.17f) / 1.19f);
    return paint::Over(c, Color::White(), paint::Coverage(tri, 64.0f));
  });
  return std::make_shared<Sprite>(name, Vec2(64));
}

SceneObject& Ui(Transform& parent, std::string name, Vec2 position, Vec2 size) {
  SceneObject& o = platform::CreateUiObject(parent, std::move(name));
  auto* rect = o.GetComponent<platform::UiRect>();
  rect->SetSize(size);
  rect->SetAnchoredPosition(position);
  return o;
}

platform::Image& Picture(Transform& parent, std::string name, Vec2 position, Vec2 size, std::shared_ptr<Sprite> sprite,
                         Color color = Color::White()) {
  platform::Image& image = Ui(parent, std::move(name), position, size).AddComponent<platform::Image>();
  image.sprite = std::move(sprite);
  image.color = color;
  // Pictures lie on top of buttons and cards, and must let the tap through to them.
  image.raycastTarget = false;
  // Faces carry a slice border and stretch with their corners kept; icons have none and stay
  // simple.
  if (image.sprite && image.sprite->border != platform::Vec4(0.0f)) image.type = platform::Image::Type::Sliced;
  return image;
}

// Builds on Label and then sets colour and alignment over whatever Label chose.
platform::Text& Caption(Transform& parent, std::string name, std::string text, int font_size, Vec2 position, Vec2 size,
                        Color color, platform::TextAnchor alignment = platform::TextAnchor::MiddleCenter) {
  platform::Text& label =
      *Label(parent, std::move(name), std::move(text), font_size, position, size).GetComponent<platform::Text>();
  label.color = color;
  label.alignment = alignment;
  return label;
}

// A button with a sprite face and a caption; the caller wires its clicks.
platform::Button& FaceButton(Transform& parent, std::string name, const std::string& caption, Vec2 position, Vec2 size,
                             std::shared_ptr<Sprite> face, int font_size) {
  SceneObject& o = Ui(parent, std::move(name), position, size);
  platform::Image& image = o.AddComponent<platform::Image>();
  image.sprite = std::move(face);
  // Set without a test, unlike in Picture, so the face passed in should be a sprite with a slice
  // border.
  image.type = platform::Image::Type::Sliced;
  platform::Button& button = o.AddComponent<platform::Button>();
  button.targetGraphic = image;
  // An empty caption makes no text object; the watch button uses this to place its own caption
  // beside an icon.
  if (!caption.empty()) Caption(o.transform(), "Caption", caption, font_size, Vec2(0), size, Color::White());
  return button;
}

// Making one of these paints the whole set, or finds it in the cache. The images share the sprites
// by pointer, so the struct itself may go once the panel is built.
struct Sprites {
  std::shared_ptr<Sprite> selected = Face("Shop/UI/CardSelected", Color::White(), Color{0.3f, 0.8f, 0.42f, 1}, 9.0f);
  std::shared_ptr<Sprite> owned = Face("Shop/UI/CardOwned", Color::White(), Color{0.84f, 0.86f, 0.93f, 1}, 4.0f);
  std::shared_ptr<Sprite> locked =
      Face("Shop/UI/CardLocked", Color{0.88f, 0.9f, 0.97f, 1}, Color{0.76f, 0.79f, 0.9f, 1}, 4.0f);
  std::shared_ptr<Sprite> tabOn = Face("Shop/UI/TabOn", kOrange, Color{0.92f, 0.48f, 0.08f, 1}, 6.0f);
  std::shared_ptr<Sprite> tabOff =
      Face("Shop/UI/TabOff", Color{0.66f, 0.7f, 0.88f, 1}, Color{0.58f, 0.62f, 0.82f, 1}, 6.0f);
  std::shared_ptr<Sprite> sheet = Face("Shop/UI/Sheet", Color{0.96f, 0.96f, 1.0f, 1}, Color::White(), 6.0f);
  std::shared_ptr<Sprite> ribbon =
      Face("Shop/UI/Ribbon", Color{0.4f, 0.45f, 0.98f, 1}, Color{0.3f, 0.34f, 0.85f, 1}, 7.0f);
  std::shared_ptr<Sprite> band =
      Face("Shop/UI/Band", Color{0.32f, 0.35f, 0.55f, 1}, Color{0.32f, 0.35f, 0.55f, 1}, 0.0f);
  std::shared_ptr<Sprite> red = Face("Shop/UI/Red", Color{0.96f, 0.33f, 0.36f, 1}, Color{0.8f, 0.2f, 0.25f, 1}, 6.0f);
  std::shared_ptr<Sprite> grey =
      Face("Shop/UI/Grey", Color{0.62f, 0.65f, 0.76f, 1}, Color{0.55f, 0.58f, 0.7f, 1}, 5.0f);
  std::shared_ptr<Sprite> orange = Face("Shop/UI/Orange", kOrange, Color{0.92f, 0.48f, 0.08f, 1}, 6.0f);
  std::shared_ptr<Sprite> padlock = Padlock();
  std::shared_ptr<Sprite> coin = CoinIcon();
  std::shared_ptr<Sprite> video = VideoIcon();
};

// How a page lays out its cards.
struct Grid {
  int columns;
  Vec2 card;
  // Side of the square picture, in the same units as the card.
  float picture;
  float top;  // y of the first row's centre, from the page's centre
};

// What one card shows and does: its offer, picture, tap handler and item kind.
struct CardEntry {
  // A reference, so the offer must outlive the entry; the offer lists are function statics and do.
  const ShopOffer& offer;
  std::shared_ptr<Sprite> picture;
  // The name of a ShopManager method as text, which the compiler does not check: renaming the
  // method means changing the string too.
  const char* tap;
  ShopItemType type;
};

// Builds one card from its index: place in the grid, tap call, the data ItemCard needs, then the
// picture, name and lock on top.
ItemCard& BuildCard(Transform& page, const Sprites& s, const Grid& g, int index, const CardEntry& entry,
                    ShopManager& shop) {
  const int column = index % g.columns, row = index / g.columns;
  const float gap = 30.0f;
  // Centres the columns on the page. On the ball grid, index 4 is column 1 of row 1, so x = 0 and
  // y = -20 - 360 = -380; index 0 lies at x = -320, y = -20.
  const float x = (static_cast<float>(column) - static_cast<float>(g.columns - 1) * 0.5f) * (g.card.x + gap);
  const float y = g.top - static_cast<float>(row) * (g.card.y + gap);
  SceneObject& o = Ui(page, "Card " + entry.offer.name, Vec2(x, y), g.card);
  platform::Image& face = o.AddComponent<platform::Image>();
  face.sprite = s.owned;
  face.type = platform::Image::Type::Sliced;
  platform::Button& button = o.AddComponent<platform::Button>();
  button.targetGraphic = face;
  // The index goes along with the call, so one handler serves all the cards of a page.
  button.onClick.AddCall(shop, entry.tap, index);
  ItemCard& card = o.AddComponent<ItemCard>();
  card.cardImage = face;
  card.itemType = entry.type;
  card.price = entry.offer.price;
  card.videosToUnlock = entry.offer.videosToUnlock;

  Transform& t = o.transform();
  // The picture hangs 24 below the card's top edge and the band sits 58 above its bottom; on a
  // ball card that gives 51 and -107.
  const float pictureY = g.card.y * 0.5f - 24.0f - g.picture * 0.5f;
  const float bandY = -g.card.y * 0.5f + 58.0f;
  Picture(t, "Picture", Vec2(0, pictureY), Vec2(g.picture), entry.picture);
  Caption(t, "Name", entry.offer.name, 40, Vec2(0, bandY), Vec2(g.card.x - 20, 70), kInk);

  // The lock: a veil over the picture with a padlock, and the price and videos over the name.
  SceneObject& lock = Ui(t, "Lock", Vec2(0), g.card);
  Picture(lock.transform(), "Veil", Vec2(0, pictureY), Vec2(g.picture), s.band, Color{1, 1, 1, 0.45f});
  Picture(lock.transform(), "Padlock", Vec2(0, pictureY), Vec2(g.picture * 0.5f), s.padlock);
  const float bandW = g.card.x - 36.0f;
  Picture(lock.transform(), "Band", Vec2(0, bandY), Vec2(bandW, 78), s.band);
  const float coinX = -bandW * 0.5f + 30.0f, videoX = bandW * 0.11f + 8.0f;
  // The price gets the space between the two icons. On a ball card the band is 254 wide, the coin
  // is at -97 and the video icon at about 36, which leaves about 83 for the digits.
  const float priceW = videoX - 24.0f - (coinX + 26.0f);
  Picture(lock.transform(), "CoinIcon", Vec2(coinX, bandY), Vec2(42), s.coin);
  card.ballPriceText = Caption(lock.transform(), "Price", std::to_string(entry.offer.price), 34,
                               Vec2(coinX + 26.0f + priceW * 0.5f, bandY), Vec2(priceW, 60), Color::White(),
                               platform::TextAnchor::MiddleLeft)
                           .GetComponent<platform::Text>();
  Picture(lock.transform(), "VideoIcon", Vec2(videoX, bandY), Vec2(42), s.video);
  card.videoCountText =
      Caption(lock.transform(), "Videos", std::to_string(entry.offer.videosToUnlock), 34, Vec2(videoX + 56.0f, bandY),
              Vec2(60, 60), Color::White(), platform::TextAnchor::MiddleLeft)
          .GetComponent<platform::Text>();
  card.lockImage = lock;
  return card;
}

// The three pages take the same rectangle, so they overlap unless just one is active.
SceneObject& Page(Transform& sheet, const char* name) { return Ui(sheet, name, Vec2(0, -150), Vec2(980, 1220)); }

}  // namespace

ShopManager& BuildShopPanel(Transform& canvas) {
  // Stays open until the function returns, so it covers the whole assembly: ShopManager is added
  // before its sprites, buttons and cards are assigned.
  platform::World::ConstructionScope scope(canvas.world());
  const Sprites s;
  SceneObject& root = platform::CreateUiObject(canvas, "Shop");
  root.GetComponent<platform::UiRect>()->Stretch();
  // Sits on the root rather than on the panel, so hiding the panel does not deactivate the
  // manager.
  ShopManager& shop = root.AddComponent<ShopManager>();
  shop.selectedCardSprite = s.selected;
  shop.unSelectedCardSprite = s.owned;
  shop.lockedCardSprite = s.locked;
  shop.selectedBtnSprite = s.tabOn;
  shop.unSelectedBtnSprite = s.tabOff;

  SceneObject& panel = Panel(root.transform(), "ShopPanel", Color{0.05f, 0.06f, 0.14f, 0.6f});
  SceneObject& sheet = Ui(panel.transform(), "Sheet", Vec2(0, -30), Vec2(980, 1560));
  // The face stops 20 px above the banner's safe area (170 px) instead of running under it.
  Picture(sheet.transform(), "Face", Vec2(0, 20), Vec2(980, 1520), s.sheet);
  Transform& st = sheet.transform();
  Picture(st, "Ribbon", Vec2(0, 780), Vec2(620, 160), s.ribbon);
  Caption(st, "Title", "SHOP", 90, Vec2(0, 782), Vec2(600, 140), Color::White());
  platform::Button& close = FaceButton(st, "CloseButton", "X", Vec2(440, 740), Vec2(120, 120), s.red, 60);
  // Hides the panel alone; the root with its components stays active.
  close.onClick.AddCall(panel, "SetActive", false);

  // The order must match offerPanels below, since each tab passes its position to
  // OnClickOfferButton.
  const char* tabs[] = {"Balls", "Skies", "Roads"};
  for (int i = 0; i < 3; ++i) {
    // Centres at -310, 0 and 310 with a width of 290 leave gaps of 20. All the tabs start with the
    // unselected face.
    platform::Button& tab = FaceButton(st, std::string("Tab ") + tabs[i], tabs[i],
                                       Vec2(static_cast<float>(i - 1) * 310.0f, 580), Vec2(290, 110), s.tabOff, 48);
    tab.onClick.AddCall(shop, "OnClickOfferButton", i);
    shop.shopButtons.emplace_back(&tab);
  }

  // Balls: the selected (or previewed) skin large at the top, the cards below.
  SceneObject& balls = Page(st, "BallsPage");
  Picture(
      balls.transform(), "Spotlight", Vec2(0, 390), Vec2(420),
      std::make_shared<Sprite>(platform::textures::RadialGradient(
                                   "Shop/UI/Spotlight", 128, Color{0.75f, 0.82f, 1.0f, 1}, Color{0.96f, 0.96f, 1.0f, 0})
                                   ->name));
  // Six skins fill two rows. A third row would be centred at y = -740, past the page's lower edge
  // at -610, so more skins need a smaller card or another layout.
  const Grid ballGrid{3, Vec2(290, 330), 180, -20};
  for (std::size_t i = 0; i < BallSkinOffers().size(); ++i) {
    // BallSkinIcon paints and caches the picture as it is called, and the sprite then refers to it
    // by name.
    auto icon = std::make_shared<Sprite>(BallSkinIcon(i)->name, Vec2(256));
    ItemCard& card = BuildCard(balls.transform(), s, ballGrid, static_cast<int>(i),
                               {BallSkinOffers()[i], icon, "OnClickBalls", ShopItemType::Balls}, shop);
    // The large previews are stacked on one spot, and each card holds its own, so one can be shown
    // while the rest are hidden.
    card.ball =
        Picture(balls.transform(), "Model " + BallSkinOffers()[i].name, Vec2(0, 390), Vec2(340), icon).gameObject();
    shop.ballCards.emplace_back(&card);
  }

  // Two rows of two hold the four skies and the four roads. A fifth item would start a row centred
  // at y = -730, outside the page.
  const Grid wideGrid{2, Vec2(440, 500), 320, 330};
  SceneObject& skies = Page(st, "SkiesPage");
  for (std::size_t i = 0; i < SkyBoxOffers().size(); ++i) {
    auto picture = Rounded("Shop/SkyCards/" + std::to_string(i), *SkyBoxIcon(i), 160, 22.0f);
    ItemCard& card = BuildCard(skies.transform(), s, wideGrid, static_cast<int>(i),
                               {SkyBoxOffers()[i], picture, "OnClickSkyBoxCard", ShopItemType::SkyBox}, shop);
    // For card 0 this is the material that scenery::ApplySky recolours, so selecting it shows the
    // current level's theme.
    card.skyBoxMaterial = SkyBoxMaterial(i);
    shop.skyBoxTextureCards.emplace_back(&card);
  }

  SceneObject& roads = Page(st, "RoadsPage");
  for (std::size_t i = 0; i < RoadTextureOffers().size(); ++i) {
    auto picture = Rounded("Shop/RoadCards/" + std::to_string(i), *RoadTexture(i), 160, 22.0f);
    ItemCard& card = BuildCard(roads.transform(), s, wideGrid, static_cast<int>(i),
                               {RoadTextureOffers()[i], picture, "OnClickRoadTextureCard", ShopItemType::Road}, shop);
    // The road cards share one material and differ in roadTexture.
    card.roadMaterial = RoadMaterial();
    card.roadTexture = RoadTexture(i);
    shop.roadTextureCards.emplace_back(&card);
  }
  shop.offerPanels = {balls, skies, roads};
  panel.SetActive(false);

  // The purchase window, above the shop; only its own close button hides it.
  PurchaseWindow& window = root.AddComponent<PurchaseWindow>();
  // Created after the shop panel so that it lies above it. The PurchaseWindow component is on the
  // root, so it stays active while this object is hidden.
  SceneObject& blocker = Panel(root.transform(), "PurchaseWindow", Color{0.03f, 0.04f, 0.1f, 0.65f});
  SceneObject& dialog = Ui(blocker.transform(), "Dialog", Vec2(0, 0), Vec2(860, 660));
  Transform& dt = dialog.transform();
  Picture(dt, "Face", Vec2(0), Vec2(860, 660), s.sheet);
  Picture(dt, "Ribbon", Vec2(0, 330), Vec2(520, 130), s.ribbon);
  Caption(dt, "Title", "UNLOCK", 70, Vec2(0, 332), Vec2(500, 120), Color::White());
  // Starts empty; the window holds the text component through labelText to fill it in.
  window.labelText = Caption(dt, "Label", "", 46, Vec2(0, 110), Vec2(740, 220), kInk).GetComponent<platform::Text>();
  platform::Button& watch = FaceButton(dt, "WatchButton", "", Vec2(0, -110), Vec2(560, 140), s.orange, 54);
  Picture(watch.transform(), "VideoIcon", Vec2(-200, 0), Vec2(76), s.video);
  // Shifted right by 45 to make room for the icon at -200.
  Caption(watch.transform(), "Caption", "Watch video", 54, Vec2(45, 0), Vec2(430, 140), Color::White());
  watch.onClick.AddCall(window, "OnClickWatchVideo");
  platform::Button& closeWindow = FaceButton(dt, "CloseButton", "Close", Vec2(0, -250), Vec2(320, 100), s.grey, 44);
  closeWindow.onClick.AddCall(blocker, "SetActive", false);
  window.purchaseWindow = blocker;
  blocker.SetActive(false);
  shop.purchaseWindow = &window;
  return shop;
}

platform::SceneObject& BuildShopButton(Transform& parent, ShopManager& shop, Vec2 position) {
  // The name must match the one given in BuildShopPanel. If it is not found, the button is still
  // made but a tap does nothing.
  platform::Transform* panel = shop.transform().Find("ShopPanel");
  // Uses the same name and colours as the orange face in Sprites, so the cached picture serves
  // both.
  platform::Button& button = FaceButton(parent, "ShopButton", "Shop", position, Vec2(300, 130),
                                        Face("Shop/UI/Orange", kOrange, Color{0.92f, 0.48f, 0.08f, 1}, 6.0f), 56);
  if (panel != nullptr) button.onClick.AddCall(panel->gameObject(), "SetActive", true);
  return button.gameObject();
}

}  // namespace content
