// The game scene's screens: the controller object, the menu with the launch control beside it,
// the play display, the revive, pause, settings and exit panels, and the fader above them all.
#include "content/content.hpp"
#include "content/scene_parts.hpp"
#include "content/screens.hpp"
#include "content/shop.hpp"
#include "content/sounds.hpp"
#include "content/ui_kit.hpp"
#include "game/ball/ball.hpp"
#include "game/ball/basic_swipe.hpp"
#include "game/economy/coin.hpp"
#include "game/economy/collecting_coin.hpp"
#include "game/economy/key_bar.hpp"
#include "game/economy/magnet_bar.hpp"
#include "game/state/launch_control.hpp"
#include "game/state/game_manager.hpp"
#include "game/ui/autohide.hpp"
#include "game/ui/screen_fader.hpp"
#include "game/ui/ui_controller.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/resources.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/ui/slider.hpp"

namespace content {
namespace screens {

using platform::Color;
using platform::SceneObject;
using platform::Transform;
using platform::Vec2;
using palette::kBlue;
using palette::kGold;
using palette::kGreen;
using palette::kGrey;
using palette::kRed;

namespace {

// The layer covers its whole parent, so children pinned to its edges or corners line up with the
// parent's. A display built under one layer is shown or hidden as a whole by switching that one
// object.
SceneObject& Layer(Transform& parent, const char* name) {
  SceneObject& o = platform::CreateUiObject(parent, name);
  o.GetComponent<platform::UiRect>()->Stretch();
  return o;
}

// The component is dereferenced without a check, so the object must already carry a Text, as the
// ones made by Label here do.
platform::Text& TextOf(SceneObject& o) { return *o.GetComponent<platform::Text>(); }

// A rounded bar with a coin and the saved total; its CoinBar keeps the number current.
SceneObject& CoinCounter(Transform& parent, const char* name) {
  // The bar is made at a zero offset because each display places it afterwards with Pin.
  SceneObject& bar = Icon(parent, name, Color{0, 0, 0, 0.35f}, Vec2(0), Vec2(300, 96));
  Icon(bar.transform(), "CoinIcon", kGold, Vec2(-105, 0), Vec2(72, 72));
  SceneObject& count = Label(bar.transform(), "Count", "0", 52, Vec2(35, 0), Vec2(200, 90));
  bar.AddComponent<CoinBar>().coinText = TextOf(count);
  return bar;
}

// Three key slots, a blue key shown in each slot that is held.
std::vector<platform::Ref<SceneObject>> KeyRow(Transform& parent, Vec2 at) {
  // The returned list holds the blue keys from left to right, not the slots. Whoever receives it
  // can switch a key off and the dark slot behind it stays.
  std::vector<platform::Ref<SceneObject>> keys;
  for (int i = 0; i < 3; ++i) {
    // Subtracting 1 centres the three slots on the given point: i = 0, 1, 2 gives x offsets of
    // -70, 0 and 70. A slot is 56 wide, which leaves 14 between neighbours.
    const Vec2 p = at + Vec2(static_cast<float>(i - 1) * 70.0f, 0);
    Icon(parent, "KeySlot", Color{0, 0, 0, 0.3f}, p, Vec2(56, 56));
    keys.emplace_back(Icon(parent, "Key", Color{0.35f, 0.8f, 1.0f, 1}, p, Vec2(44, 44)));
  }
  return keys;
}

}  // namespace

// Has to run before the other panels that hang a button on the menu, because BuildScreens hands
// them the menuPanel set here. The canvas must already carry its MagnetBar, which is fetched below
// without a null check.
void Menu(Transform& canvas, UIController& ui, SceneObject& ball) {
  SceneObject& menu = Layer(canvas, "MenuPanel");
  ui.menuPanel = menu;
  SceneObject& coins = CoinCounter(menu.transform(), "MenuCoins");
  // The first vector is the anchor as a fraction of the parent, the second the offset from it.
  // Here (1, 1) is the top right corner, and the negative offset moves the counter inwards, 30
  // left and 40 down.
  Pin(coins, Vec2(1, 1), Vec2(-30, -40));
  Key& keys = Layer(menu.transform(), "MenuKeys").AddComponent<Key>();
  keys.keyImage = KeyRow(keys.transform(), Vec2(0, 720));
  SceneObject& magnets = Icon(menu.transform(), "MagnetCount", Color{0, 0, 0, 0.35f}, Vec2(0), Vec2(200, 96));
  Pin(magnets, Vec2(0, 1), Vec2(30, -40));
  Icon(magnets.transform(), "MagnetIcon", kRed, Vec2(-55, 0), Vec2(64, 64));
  SceneObject& count = Label(magnets.transform(), "Count", "0", 52, Vec2(35, 0), Vec2(100, 90));
  // The magnet bar lives on the canvas rather than in this panel because it serves two displays:
  // this count in the menu, and the button, ring and second count that PlayDisplay gives it.
  canvas.gameObject().GetComponent<MagnetBar>()->magnetCountText = TextOf(count);
  SceneObject& hint = Icon(menu.transform(), "HintPill", Color{0.1f, 0.14f, 0.3f, 0.7f}, Vec2(0, -400), Vec2(640, 84));
  Label(hint.transform(), "Hint", "Swipe to steer the ball", 46, Vec2(0), Vec2(640, 84));
  hint.AddComponent<Autohide>();  // shown with the first menu of a run, then out of the way

  // The side buttons: settings and exit on the left, the daily reward and the wheel on the right.
  SceneObject& settings =
      WireButton(menu.transform(), "SettingsButton", "Settings", Vec2(0), Vec2(250, 110), ui, "OnClickSettingButton");
  // The left column steps by 140: the shop button at 400, this one at 260 and the quit button at
  // 120. With buttons 110 tall that leaves a gap of 30, so a new entry needs its own step.
  Pin(settings, Vec2(0, 0.5f), Vec2(30, 260));
  // A second call on the same click: WireButton has already attached the operation that opens the
  // settings, and this one adds the sound. Operations are given as strings, so renaming one means
  // changing these literals too.
  settings.GetComponent<platform::Button>()->onClick.AddCall(ui, "PlayUIButtonClickSound");
  (void)ball;
}

// Fills in fields of four components on the canvas: the controller, KeyBar, MagnetBar and
// CoinAnimation. All of them must exist before the call, since they are used here without a null
// check.
void PlayDisplay(Transform& canvas, UIController& ui) {
  SceneObject& play = Layer(canvas, "GamePlayPanel");
  ui.gamePlayPanel = play;
  SceneObject& pause = WireButton(play.transform(), "PauseButton", "II", Vec2(0), Vec2(120, 120), ui, "OnClickPause");
  Pin(pause, Vec2(0, 1), Vec2(30, -40));
  SceneObject& coins = CoinCounter(play.transform(), "PlayCoins");
  Pin(coins, Vec2(1, 1), Vec2(-30, -40));

  // Five hearts; a grey cover over a heart marks a lost life.
  for (int i = 0; i < 5; ++i) {
    // Subtracting 2 centres the row: the five hearts stand at x = -152, -76, 0, 76 and 152, with
    // 16 between hearts 60 wide.
    const Vec2 at(static_cast<float>(i - 2) * 76.0f, 0);
    SceneObject& heart = Icon(play.transform(), "Life", kRed, Vec2(0), Vec2(60, 60));
    Pin(heart, Vec2(0.5f, 1), at + Vec2(0, -160));
    SceneObject& lost = Icon(play.transform(), "LostLife", kGrey, Vec2(0), Vec2(60, 60));
    // Same anchor, offset and size as the heart, so the cover hides it exactly. Move or resize the
    // two together.
    Pin(lost, Vec2(0.5f, 1), at + Vec2(0, -160));
    // The controller's health bar lists the covers, not the hearts, so an active entry means a
    // life that is gone. Index 0 is the leftmost.
    ui.healthBar.emplace_back(lost);
  }
  SceneObject& keys = Layer(play.transform(), "KeyRow");
  canvas.gameObject().GetComponent<KeyBar>()->keyImage = KeyRow(keys.transform(), Vec2(0, 650));

  SceneObject& skip = WireButton(play.transform(), "SkipButton", "Skip", Vec2(0), Vec2(200, 110), ui, "OnClickSkip");
  Pin(skip, Vec2(1, 0.5f), Vec2(-30, 200));
  Icon(skip.transform(), "VideoIcon", kRed, Vec2(85, 40), Vec2(40, 40));
  ui.skipButton = skip;
  skip.SetActive(false);  // until the first fall in a level

  // The magnet button with its count, its time ring and the video offer beside it.
  MagnetBar& magnets = *canvas.gameObject().GetComponent<MagnetBar>();
  SceneObject& magnet =
      WireButton(play.transform(), "MagnetButton", "", Vec2(0), Vec2(170, 170), magnets, "OnClickMagnetButton");
  Pin(magnet, Vec2(1, 0), Vec2(-40, 260));
  magnet.GetComponent<platform::Image>()->color = kRed;
  SceneObject& ring = Icon(magnet.transform(), "TimeBar", Color{1, 1, 1, 0.45f}, Vec2(0), Vec2(150, 150), false);
  auto& bar = *ring.GetComponent<platform::Image>();
  // A filled image draws just the share given by its fill amount, so at 0 the ring is invisible
  // until the magnet bar raises it through magnetTimeBar.
  bar.type = platform::Image::Type::Filled;
  bar.SetFillAmount(0.0f);
  magnets.magnetTimeBar = bar;
  SceneObject& count = Label(magnet.transform(), "Count", "0", 64, Vec2(0, 0), Vec2(160, 100));
  magnets.magnetText = TextOf(count);
  Label(magnet.transform(), "Name", "Magnet", 32, Vec2(0, 50), Vec2(160, 40));
  magnets.magnetButton = magnet;
  // Without magnets the button offers three for a video, on a badge below its name.
  SceneObject& video = WireButton(magnet.transform(), "MagnetVideoButton", "+3", Vec2(0, -20), Vec2(130, 80), magnets,
                                  "OnClickGetMagnetViaVideoAd");
  Icon(video.transform(), "VideoIcon", kRed, Vec2(55, 30), Vec2(34, 34));
  magnets.videoBtnMagnet = video;
  magnet.SetActive(false);
  // The video button is a child of the magnet button and disappears with it. Its own flag is
  // cleared as well, so showing the magnet button does not bring up the offer by itself.
  video.SetActive(false);

  // The pickup pops rise from below the counter and sink back into it.
  CoinAnimation& pops = *canvas.gameObject().GetComponent<CoinAnimation>();
  // The two markers are bare UI objects without an image; they exist to give the tweens a
  // position. All pops share them, so moving one marker changes every pop's route.
  SceneObject& up = platform::CreateUiObject(play.transform(), "PopUp");
  Pin(up, Vec2(1, 1), Vec2(-220, -150));
  SceneObject& down = platform::CreateUiObject(play.transform(), "PopDown");
  Pin(down, Vec2(1, 1), Vec2(-255, -90));
  auto pop = [&](const char* name, Color color) -> SceneObject& {
    SceneObject& o = Icon(play.transform(), name, color, Vec2(0), Vec2(56, 56));
    // The start point is 80 below the up marker (-230 against -150). The down marker lies at -90,
    // level with the counter and 35 further left.
    Pin(o, Vec2(1, 1), Vec2(-220, -230));
    auto& tween = o.AddComponent<CoinTween>();
    tween.upPointreference = up.transform();
    tween.downPointReference = down.transform();
    tween.upSpeed = 0.25f;
    tween.downSpeed = 0.25f;
    o.SetActive(false);
    return o;
  };
  // The pops are built once, switched off, and handed over as a fixed set of five coins and one
  // key.
  for (int i = 0; i < 5; ++i) pops.coins.emplace_back(pop("CoinPop", kGold));
  pops.key = pop("KeyPop", Color{0.35f, 0.8f, 1.0f, 1});
  // Switched off last, after the controller has its reference, which is how the display can be
  // shown later.
  play.SetActive(false);
}

void Revive(Transform& canvas, UIController& ui) {
  // CardPanel returns the card that holds the contents and sets this pointer to the panel around
  // it. The controller gets the panel, not the card, so that hiding it removes everything. Pause,
  // SettingsPanel and Exit follow the same pattern.
  SceneObject* panel = nullptr;
  SceneObject& card = CardPanel(canvas, "RevivePanel", "Revive?", Vec2(860, 760), panel);
  Label(card.transform(), "Body", "Watch a video to get 5 lives", 46, Vec2(0, 120), Vec2(760, 100));
  SceneObject& revive =
      WireButton(card.transform(), "ReviveButton", "Revive", Vec2(0, -60), Vec2(520, 150), ui, "OnClickRevivalNow");
  revive.GetComponent<platform::Image>()->color = kGreen;
  SceneObject& no = WireButton(card.transform(), "ReviveNoThanksButton", "No thanks", Vec2(0, -250), Vec2(400, 110), ui,
                               "OnClickNoThanksForRevive");
  no.GetComponent<platform::Image>()->color = kGrey;
  ui.revivePanel = *panel;
}

void Pause(Transform& canvas, UIController& ui) {
  SceneObject* panel = nullptr;
  SceneObject& card = CardPanel(canvas, "PausePanel", "Paused", Vec2(800, 900), panel);
  struct Row {
    const char* name;
    const char* caption;
    const char* operation;
    Color color;
  };
  const Row rows[] = {{"ResumeButton", "Resume", "OnClickResume", kGreen},
                      {"RestartButton", "Restart", "Restart", kBlue},
                      {"HomeButton", "Home", "OnClickHome", kGold}};
  // The rows are centred at y = 120, -70 and -260; a step of 190 leaves 50 between buttons 140
  // tall. The card reaches down to -450, so a fourth row, centred at -450, would hang over its
  // edge and needs a taller card or a smaller step.
  float y = 120;
  for (const Row& row : rows) {
    SceneObject& b = WireButton(card.transform(), row.name, row.caption, Vec2(0, y), Vec2(520, 140), ui, row.operation);
    b.GetComponent<platform::Image>()->color = row.color;
    b.GetComponent<platform::Button>()->onClick.AddCall(ui, "PlayUIButtonClickSound");
    y -= 190;
  }
  ui.pausePanel = *panel;
}

void SettingsPanel(Transform& canvas, UIController& ui) {
  SceneObject* panel = nullptr;
  SceneObject& card = CardPanel(canvas, "SettingPanel", "Settings", Vec2(860, 1000), panel);
  // The component sits on the panel itself, and both sliders below report to it by operation name.
  Settings& settings = panel->AddComponent<Settings>();
  Label(card.transform(), "SoundLabel", "Sound", 48, Vec2(0, 230), Vec2(700, 70));
  // The sound slider runs from 0 to 1 and the steering slider from 10 to 100, so SetSound and
  // SetSensitivity receive values on very different scales.
  settings.soundSlider =
      WireSlider(card.transform(), "SoundSlider", Vec2(0, 150), Vec2(640, 36), 0, 1, settings, "SetSound");
  Label(card.transform(), "SensitivityLabel", "Steering", 48, Vec2(0, 30), Vec2(700, 70));
  settings.sensitivitySlider = WireSlider(card.transform(), "SensitivitySlider", Vec2(0, -50), Vec2(640, 36), 10, 100,
                                          settings, "SetSensitivity");
  settings.versionText = TextOf(Label(card.transform(), "Version", "", 36, Vec2(0, -170), Vec2(700, 60)));
  SceneObject& close = WireButton(card.transform(), "CloseSettingButton", "Close", Vec2(0, -340), Vec2(400, 120), ui,
                                  "OnClickCloseSetting");
  close.GetComponent<platform::Button>()->onClick.AddCall(ui, "PlayUIButtonClickSound");
  ui.settingPanel = *panel;
}

void Exit(Transform& canvas, SceneObject& menu) {
  SceneObject* panel = nullptr;
  SceneObject& card = CardPanel(canvas, "ExitPanel", "Quit?", Vec2(800, 600), panel);
  // Added to the canvas, not to the panel, so it stays active while the panel is hidden and the
  // menu's quit button can still call it.
  ExitPanel& exit = canvas.gameObject().AddComponent<ExitPanel>();
  exit.exitPanel = *panel;
  Label(card.transform(), "Body", "Leave the game now?", 46, Vec2(0, 60), Vec2(700, 90));
  SceneObject& yes =
      WireButton(card.transform(), "YesExitButton", "Yes", Vec2(-170, -150), Vec2(280, 120), exit, "OnClickYesExit");
  yes.GetComponent<platform::Image>()->color = kRed;
  WireButton(card.transform(), "NoExitButton", "No", Vec2(170, -150), Vec2(280, 120), exit, "OnClickNo");
  SceneObject& open = WireButton(menu.transform(), "ExitButton", "Quit", Vec2(0), Vec2(250, 110), exit, "OnClickExit");
  Pin(open, Vec2(0, 0.5f), Vec2(30, 120));
  open.GetComponent<platform::Image>()->color = kGrey;
}

// The links panel (rate, share, privacy, more games, social, a house ad) over the menu.
void Links(Transform& canvas, SceneObject& menu) {
  SceneObject& panel = BuildLinksPanel(canvas);
  panel.SetActive(false);
  // No controller is involved: the buttons call SetActive on the panel directly, with the last
  // argument as the value passed. The opening button belongs to the menu because one inside the
  // hidden panel could not be pressed.
  SceneObject& open =
      WireButton(menu.transform(), "LinksButton", "More", Vec2(0), Vec2(250, 110), panel, "SetActive", true);
  Pin(open, Vec2(1, 0.5f), Vec2(-30, 400));
  SceneObject& close = WireButton(panel.transform(), "LinksCloseButton", "Close", Vec2(0, -690), Vec2(400, 120),
                                  panel, "SetActive", false);
  close.GetComponent<platform::Image>()->color = kGrey;
}

}  // namespace screens

using platform::Color;
using platform::SceneObject;
using platform::Vec2;

// Expects a finished ball from BuildBall, with its Ball component and a child named "Magnet".
// Within the canvas, creation order matters twice: later panels use references set by earlier
// ones, and later siblings are drawn on top.
UIController& BuildScreens(platform::World& world, SceneObject& ball) {
  SceneObject& canvas = platform::CreateCanvas(world, "GameCanvas", 0);
  // Bars and managers that panels built below refer to come first.
  KeyBar& keys = canvas.AddComponent<KeyBar>();
  canvas.AddComponent<MagnetBar>();
  CoinAnimation& pickups = canvas.AddComponent<CoinAnimation>();
  SceneObject& sparks = world.CreateObject("CoinBurst");
  auto& burst = sparks.AddComponent<platform::ParticleSystem>();
  burst.playOnAwake = false;  // it only emits when a coin is picked up
  // At 3.5 m/s for 0.45 s a spark travels about 1.6 m at most before gravity is counted. It
  // shrinks from 0.22 to 0.04 and its alpha falls to 0 over that life, so it fades out instead of
  // vanishing abruptly.
  burst.startLifetime = 0.45f;
  burst.startSpeed = 3.5f;
  burst.coneAngle = 75.0f;
  burst.gravityModifier = 0.6f;
  burst.maxParticles = 64;
  burst.sizeOverLifetime = {0.22f, 0.04f};
  burst.colorOverLifetime = {{1.0f, 0.92f, 0.35f, 1.0f}, {1.0f, 0.7f, 0.15f, 0.0f}};
  pickups.burst = burst;
  UIController& ui = canvas.AddComponent<UIController>();
  ui.ball = ball.GetComponent<Ball>();
  ui.uiButtonAudio = canvas.AddComponent<platform::AudioSource>();
  ui.normalClip = platform::Resources::Load<platform::AudioClip>(sounds::kButtonClick);
  ui.claimClip = platform::Resources::Load<platform::AudioClip>(sounds::kCoin);
  SceneObject& swipe = world.CreateObject("BasicSwipe");
  swipe.AddComponent<BasicSwipe>();
  swipe.SetActive(false);
  ui.basicSwipe = swipe;
  // The magnet is found by name and dereferenced at once, so renaming the child in BuildBall
  // breaks this line. BuildBall leaves it inactive; the bar gets the object in order to switch it.
  canvas.GetComponent<MagnetBar>()->magnetModel = ball.transform().Find("Magnet")->gameObject();

  platform::Transform& root = canvas.transform();
  screens::Menu(root, ui, ball);
  // Placed on the canvas root and wired straight to the ball, not to the controller. Hiding the
  // menu panel therefore does not hide it.
  SceneObject& launch = WireButton(root, "PlayButton", "PLAY", Vec2(0, -560), Vec2(560, 180),
                                   *ball.GetComponent<Ball>(), "MoveBallInStart");
  launch.GetComponent<platform::Image>()->color = palette::kGreen;
  launch.AddComponent<LaunchControl>();
  screens::PlayDisplay(root, ui);
  // The level label sits above both the menu and the play display: it shows on either.
  SceneObject& pill = Icon(root, "LevelPill", Color{0.1f, 0.14f, 0.3f, 0.75f}, Vec2(0), Vec2(400, 96));
  Pin(pill, Vec2(0.5f, 1), Vec2(0, -40));
  // The label is a sibling of the pill, not its child, so both need the same anchor, offset and
  // size to stay together.
  SceneObject& label = Label(root, "LevelLabel", "LEVEL 01", 62, Vec2(0), Vec2(400, 96));
  Pin(label, Vec2(0.5f, 1), Vec2(0, -40));
  ui.levelNumberTxt = *label.GetComponent<platform::Text>();
  screens::Revive(root, ui);
  screens::LevelComplete(root, ui);
  screens::DailyReward(root, *ui.menuPanel);
  screens::Wheel(root, *ui.menuPanel);
  screens::Exit(root, *ui.menuPanel);
  // The key bar was added before any panel existed, so its chest panel can be filled in only now.
  keys.chestPanel = screens::ChestRoom(root);
  // The shop opens from the menu, over the other panels of the menu.
  ShopManager& shop = BuildShopPanel(root);
  SceneObject& shopButton = BuildShopButton(ui.menuPanel->transform(), shop, Vec2(0));
  Pin(shopButton, Vec2(0, 0.5f), Vec2(30, 400));
  screens::Links(root, *ui.menuPanel);
  // Built after the menu, play display and shop, so these two panels appear above them.
  screens::Pause(root, ui);
  screens::SettingsPanel(root, ui);

  // The fader covers everything, the ads layer excepted.
  SceneObject& top = platform::CreateCanvas(world, "FaderCanvas", 50);
  SceneObject& cover = Panel(top.transform(), "Fader", Color{0.05f, 0.06f, 0.12f, 1});
  // While the cover is active it catches the pointer, so taps during a fade do not reach the
  // buttons beneath. Its colour starts fully opaque, which means the scene begins covered until
  // the fader changes the image.
  cover.GetComponent<platform::Image>()->raycastTarget = true;
  top.AddComponent<ScreenFader>()._image = *cover.GetComponent<platform::Image>();
  return ui;
}

}  // namespace content
