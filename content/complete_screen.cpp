// The level-complete panel: the coins earned, the needle meter whose sweep sets the multiplier,
// the multiply and no-thanks choices, and the coin flight into the panel's own counter.
#include "content/screens.hpp"
#include "content/sounds.hpp"
#include "content/ui_kit.hpp"
#include "game/economy/coin.hpp"
#include "game/economy/collecting_coin.hpp"
#include "game/ui/menu_animations.hpp"
#include "game/ui/ui_controller.hpp"
#include "platform/animation/animator.hpp"
#include "platform/animation/clip.hpp"
#include "platform/animation/controller.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/resources.hpp"

namespace content::screens {

using platform::Color;
using platform::SceneObject;
using platform::Transform;
using platform::Vec2;
using palette::kGold;
using palette::kGreen;
using palette::kGrey;
using palette::kRed;

namespace {

// In UI units. The outer ends in kStretches are half of this to each side, -400 and 400, so a new
// width needs new stretches.
constexpr float kBarWidth = 800.0f;
constexpr float kSweep = 1.6f;  // seconds from one end of the bar to the other and back

// One coloured part of the bar, with `from` and `to` measured from the bar's centre.
struct Stretch {
  float from, to;
  int multiplier;
  Color color;
};
// Each stretch starts where the one before ends, so the bar is covered from end to end without a
// gap. Meter draws the parts and fills the scoring ranges from this one table, which keeps the
// picture and the payout in step.
constexpr Stretch kStretches[] = {
    {-400, -240, 2, {0.3f, 0.6f, 0.95f, 1}}, {-240, -80, 3, {0.3f, 0.8f, 0.45f, 1}},
    {-80, 80, 5, {1.0f, 0.75f, 0.2f, 1}},    {80, 240, 3, {0.3f, 0.8f, 0.45f, 1}},
    {240, 400, 2, {0.3f, 0.6f, 0.95f, 1}},
};

// The needle's sweep: its UI position runs along the bar and back, over and over.
std::shared_ptr<const platform::AnimatorController> NeedleSweep() {
  // Built on the first call and shared by later ones.
  static const std::shared_ptr<const platform::AnimatorController> made = [] {
    auto clip = platform::AnimationClip::Make("NeedleSweep", [](platform::AnimationClip& c) {
      // 400 - 10 = 390: the needle turns back just inside the outer stretches, so its position
      // stays within the table's ranges.
      const float end = kBarWidth * 0.5f - 10.0f;
      // The curve finds its target by name: the child of the Animator's object that Meter creates
      // as "Needle". Renaming either one alone would leave the needle still.
      c.AddCurve(platform::CurveTarget::Of(platform::Property::UiPositionX, "Needle"),
                 {{0.0f, -end}, {kSweep * 0.5f, end}, {kSweep, -end}});
      // The first and last keys are both -390, so the loop restarts without a jump.
      c.loop = true;
    });
    return platform::AnimatorController::Make("NeedleMeter", [clip](platform::AnimatorController& ac) {
      ac.AddLayer("Base").states.push_back({.name = "Sweep", .clip = clip});
    });
  }();
  return made;
}

std::shared_ptr<platform::Template> FlyingCoin() {
  static const std::shared_ptr<platform::Template> made =
      platform::Resources::AddTemplate("UI/FlyingCoin", [](SceneObject& root) {
        root.AddComponent<platform::UiRect>().SetSize(Vec2(64, 64));
        platform::Image& face = root.AddComponent<platform::Image>();
        face.color = kGold;
        // A coin in flight must not catch taps meant for the buttons beneath it.
        face.raycastTarget = false;
        face.sprite = std::make_shared<platform::Sprite>("UI/RoundedButton", Vec2(96), platform::Vec4(40));
        face.type = platform::Image::Type::Sliced;
      });
  return made;
}

// Builds the bar, its scoring logic and the animated needle. `shown` is the text that displays the
// multiplied coins, so it has to exist before this is called.
SceneObject& Meter(Transform& card, UIController& ui, platform::Text& shown) {
  SceneObject& meter = Icon(card, "CoinMeter", Color{0, 0, 0, 0.35f}, Vec2(0, 60), Vec2(kBarWidth + 20, 110));
  auto& logic = meter.AddComponent<CoinDoubleMeter>();
  for (const Stretch& s : kStretches) {
    // The picture is 6 units narrower than its range, which leaves a thin line between neighbours:
    // -400 to -240 is drawn 154 wide, centred on -320.
    SceneObject& part = Icon(meter.transform(), "Stretch", s.color, Vec2((s.from + s.to) * 0.5f, 0),
                             Vec2(s.to - s.from - 6, 80), false);
    Label(part.transform(), "Multiplier", std::string("x").append(std::to_string(s.multiplier)), 44, Vec2(0),
          Vec2(s.to - s.from, 80));
    // The full range goes in here, without the 6 unit trim, so a needle over a visible gap still
    // falls in a stretch.
    logic.linearScoreMultipliers.push_back({Vec2(s.from, s.to), s.multiplier});
  }
  SceneObject& needle = Icon(meter.transform(), "Needle", Color::White(), Vec2(0, 0), Vec2(16, 130), false);
  Icon(needle.transform(), "Tip", Color{0.9f, 0.2f, 0.25f, 1}, Vec2(0, 72), Vec2(40, 40));
  logic.needle = needle.transform();
  logic.coinMulipliedText = shown;
  // The Animator sits on the meter, the needle's parent, because the sweep's curve names its
  // target from there.
  auto& animator = meter.AddComponent<platform::Animator>();
  meter.AddComponent<MenuAnimations>();
  animator.SetController(NeedleSweep());
  ui.needleAnimator = animator;
  ui.coinMeter = meter;
  return meter;
}

}  // namespace

// Builds the panel and hands its parts to `ui`, then sets up the coin flight. The multiply button
// has to come before the meter, which writes into that button's caption.
void LevelComplete(Transform& canvas, UIController& ui) {
  // CardPanel fills this in with the whole panel, while the card it returns is what the contents
  // go on. The panel is what `ui` receives at the end.
  SceneObject* panel = nullptr;
  SceneObject& card = CardPanel(canvas, "CompletePanel", "Level complete!", Vec2(960, 1240), panel);
  Icon(card.transform(), "CoinIcon", kGold, Vec2(-190, 330), Vec2(100, 100));
  SceneObject& score = Label(card.transform(), "Score", "+0", 96, Vec2(60, 330), Vec2(380, 130));
  ui.scoreText = *score.GetComponent<platform::Text>();
  Label(card.transform(), "MeterHint", "Tap to multiply your coins", 42, Vec2(0, 190), Vec2(860, 70));

  // Handlers are given by method name as text, here and in the AddCall lines, so renaming one in
  // UIController means changing the string too. The caption "0" is only a starting value.
  SceneObject& multiply =
      WireButton(card.transform(), "CoinMultiplyBtn", "0", Vec2(0, -170), Vec2(560, 160), ui, "OnClickScoreMultiplier");
  multiply.GetComponent<platform::Image>()->color = kGreen;
  multiply.GetComponent<platform::Button>()->onClick.AddCall(ui, "PlayClaimButtonClip");
  Icon(multiply.transform(), "VideoIcon", kRed, Vec2(230, 50), Vec2(48, 48));
  Icon(multiply.transform(), "CoinIcon", kGold, Vec2(-190, 0), Vec2(70, 70));
  ui.coinMultiplyBtn = multiply;
  // Relies on WireButton naming its text child "Caption".
  Meter(card.transform(), ui, *multiply.transform().Find("Caption")->gameObject().GetComponent<platform::Text>());

  SceneObject& no = WireButton(card.transform(), "NoThanksButton", "No thanks", Vec2(0, -420), Vec2(420, 120), ui,
                               "OnClickNoThanksAfterCompletePanel");
  no.GetComponent<platform::Image>()->color = kGrey;
  no.GetComponent<platform::Button>()->onClick.AddCall(ui, "PlayUIButtonClickSound");
  ui.completePanel = *panel;

  // The flight and the counter it lands in are on a canvas of their own, above every panel and
  // the bonus stage: payouts start on the daily reward, the wheel, the chest room and the stage
  // too. The counter sits where the menu's and the play display's show the same total.
  SceneObject& top = platform::CreateCanvas(canvas.world(), "CoinFlightCanvas", 20);
  SceneObject& counter = Icon(top.transform(), "CompleteCoins", Color{0, 0, 0, 0.35f}, Vec2(0), Vec2(300, 96));
  Pin(counter, Vec2(1, 1), Vec2(-30, -40));
  SceneObject& icon = Icon(counter.transform(), "CoinIcon", kGold, Vec2(-105, 0), Vec2(72, 72));
  SceneObject& count = Label(counter.transform(), "Count", "0", 52, Vec2(35, 0), Vec2(200, 90));
  // The counter's CoinBar and the flight below are given the same text, so both work on one
  // displayed number.
  counter.AddComponent<CoinBar>().coinText = *count.GetComponent<platform::Text>();

  SceneObject& flights = platform::CreateUiObject(top.transform(), "FlyingCoins");
  // Fills the canvas, so the coins' parent covers the whole screen area.
  flights.GetComponent<platform::UiRect>()->Stretch();
  // On the canvas, which is always active: the flight registers itself at creation.
  auto& flight = canvas.gameObject().AddComponent<CollectingCoin>();
  flight.coinPrefab = FlyingCoin();
  flight.coinParent = flights.transform();
  // The coins head for the counter's icon, not the middle of the counter.
  flight.endPosition = icon.transform();
  flight._coinText = *count.GetComponent<platform::Text>();
  flight.duration = 0.6f;
  flight.coinAmount = 10;
  flight.minX = -120;
  flight.maxX = 120;
  flight.minY = -80;
  flight.maxY = 80;
  // The source is on the coins' parent while the flight is on the main canvas, so the flight needs
  // the reference set below.
  auto& sound = flights.AddComponent<platform::AudioSource>();
  sound.SetClip(platform::Resources::Load<platform::AudioClip>(sounds::kCoin));
  flight.audio = sound;
}

}  // namespace content::screens
