// The reward screens: the daily calendar, the lucky wheel and the chest room.
#include <array>
#include <cmath>
#include <string>

#include "content/prize_icons.hpp"
#include "content/screens.hpp"
#include "content/sounds.hpp"
#include "content/ui_kit.hpp"
#include "game/economy/chest_controller.hpp"
#include "game/economy/daily_reward.hpp"
#include "game/economy/key_bar.hpp"
#include "game/economy/lucky_wheel.hpp"
#include "game/economy/wheel_pointer.hpp"
#include "platform/animation/animator.hpp"
#include "platform/animation/clip.hpp"
#include "platform/animation/controller.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/resources.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/render/texture.hpp"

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

std::shared_ptr<platform::AudioClip> Sound(const char* path) {
  return platform::Resources::Load<platform::AudioClip>(path);
}

std::shared_ptr<platform::Sprite> GradientSprite(const char* name, Color bottom, Color top) {
  // The name is the only link between the painted gradient and the sprite, so each pair of colours
  // needs a name of its own.
  platform::textures::VerticalGradient(name, 64, bottom, top);
  return std::make_shared<platform::Sprite>(name, Vec2(64), platform::Vec4(0));
}

// A menu button that shows `panel`, and a close button on the panel's card that hides it.
SceneObject& OpenAndClose(SceneObject& menu, SceneObject& panel, SceneObject& card, const char* name,
                          const char* caption, Vec2 cardSize) {
  // The position is left at zero because the callers pin the returned button to the screen edge.
  SceneObject& open = WireButton(menu.transform(), name, caption, Vec2(0), Vec2(250, 110), panel, "SetActive", true);
  // The close button sits 60 in from the card's top and right edges: at (420, 540) on a card of
  // 960 by 1200.
  SceneObject& close =
      WireButton(card.transform(), "PanelCloseButton", "X", Vec2(cardSize.x * 0.5f - 60, cardSize.y * 0.5f - 60),
                 Vec2(90, 90), panel, "SetActive", false);
  close.GetComponent<platform::Image>()->color = kRed;
  return open;
}

struct Slot {
  // The type decides how amount is read; for magnets and keys it is unused and stays 0.
  RewardType type;
  int amount;  // coins, or the item index
  const char* caption;
};
// One entry per day, in calendar order. DailyReward loops over exactly seven, so the table and
// that loop must change together.
constexpr Slot kDays[] = {
    {RewardType::Coins, 100, "100"}, {RewardType::Magnet, 0, "Magnet"}, {RewardType::Coins, 200, "200"},
    {RewardType::Key, 0, "Key"},     {RewardType::Coins, 300, "300"},   {RewardType::Ball, 3, "Ball"},
    {RewardType::Coins, 500, "500"},
};

constexpr float kLidY = 95.0f;  // the lid's place on its box

// An image showing `picture` at `position`.
SceneObject& Picture(Transform& parent, std::string name, content::Picture picture, Vec2 position, Vec2 size) {
  // The tint is white so that the painted colours show unchanged.
  SceneObject& o = Icon(parent, std::move(name), Color::White(), position, size, false);
  o.GetComponent<platform::Image>()->sprite = PictureSprite(picture);
  return o;
}

// The calendar gives coins, magnets, keys and balls.
content::Picture DayPicture(RewardType type) {
  // The enum is written as content::Picture because the function Picture above hides its name in
  // this namespace. Coins, and any type not tested here, get the coin.
  if (type == RewardType::Magnet) return content::Picture::Magnet;
  if (type == RewardType::Key) return content::Picture::Key;
  if (type == RewardType::Ball) return content::Picture::Ball;
  return content::Picture::Coin;
}

// Builds the controller on the first call and hands the same one to each chest. Its curves find
// the lid by the child name "Lid", so ChestRoom must create a child with that name.
std::shared_ptr<const platform::AnimatorController> ChestOpening() {
  static const std::shared_ptr<const platform::AnimatorController> made = [] {
    auto clip = platform::AnimationClip::Make("ChestOpen", [](platform::AnimationClip& c) {
      // The lid rattles, then springs up off the box and is gone as the prize pops out; it
      // ends where it started, so the room's next visit (which shows the lid again) finds it
      // in place.
      c.AddCurve(platform::CurveTarget::Of(platform::Property::UiPositionX, "Lid"),
                 {{0.0f, 0.0f}, {0.08f, -14.0f}, {0.16f, 14.0f}, {0.24f, -14.0f}, {0.32f, 14.0f}, {0.4f, 0.0f}});
      // The height holds at 95 during the rattle, rises to 205 by 0.58 s, and is put back to 95 at
      // 0.6 s. That is the moment the next curve hides the lid, so the jump back is not seen.
      c.AddCurve(platform::CurveTarget::Of(platform::Property::UiPositionY, "Lid"),
                 {{0.0f, kLidY}, {0.4f, kLidY}, {0.58f, kLidY + 110.0f},
                  {0.6f, kLidY, platform::KeyMode::Constant}});
      c.AddCurve(platform::CurveTarget::Of(platform::Property::Active, "Lid"),
                 {{0.0f, 1.0f, platform::KeyMode::Constant}, {0.6f, 0.0f, platform::KeyMode::Constant}});
      // The event fires as the lid vanishes. The handler is found by its name, so renaming the
      // method means changing this string too.
      c.AddEvent(0.6f, "OnChestUnlock");
    });
    return platform::AnimatorController::Make("Chest", [clip](platform::AnimatorController& ac) {
      // The only state of the layer, so it is what an enabled animator plays. Without looping, one
      // opening raises the event once.
      ac.AddLayer("Base").states.push_back({.name = "Open", .clip = clip, .loop = false});
    });
  }();
  return made;
}

// By ChestRewardType: magnet, ball, coins.
constexpr content::Picture kChestPrizes[] = {content::Picture::Magnet, content::Picture::Ball, content::Picture::Coin};

}  // namespace

// Builds the calendar card, its seven slots and the menu button that opens it. The manager sits on
// the canvas, not on the panel, so hiding the panel does not switch it off.
void DailyReward(Transform& canvas, SceneObject& menu) {
  SceneObject* panel = nullptr;
  const Vec2 size(960, 1200);
  SceneObject& card = CardPanel(canvas, "DailyRewardPanel", "Daily reward", size, panel);
  auto& manager = canvas.gameObject().AddComponent<DailyRewardManager>();
  manager.selectedSprite = GradientSprite("UI/SlotSelected", Color{1.0f, 0.6f, 0.1f, 1}, Color{1.0f, 0.9f, 0.4f, 1});
  manager.unSelectedSprite = GradientSprite("UI/SlotPlain", Color{0.25f, 0.3f, 0.5f, 1}, Color{0.35f, 0.42f, 0.65f, 1});
  // One source on the panel serves all seven slots.
  auto& audio = panel->AddComponent<platform::AudioSource>();
  for (int i = 0; i < 7; ++i) {
    const Slot& day = kDays[i];
    // Four days in the top row and three below, each row centred by its own count. Day 1 lands at
    // (-322.5, 250) and day 5 at (-215, -50).
    const int row = i / 4, column = i % 4;
    const float columns = row == 0 ? 4.0f : 3.0f;
    const Vec2 at((static_cast<float>(column) - (columns - 1) * 0.5f) * 215.0f,
                  250.0f - static_cast<float>(row) * 300.0f);
    const std::string number = std::to_string(i + 1);
    SceneObject& slot =
        Icon(card.transform(), std::string("Day").append(number), Color::White(), at, Vec2(195, 270), false);
    Label(slot.transform(), "Day", std::string("Day ").append(number), 36, Vec2(0, 100), Vec2(190, 60));
    Picture(slot.transform(), "Prize", DayPicture(day.type), Vec2(0, 5), Vec2(110, 110));
    Label(slot.transform(), "Amount", day.caption, 38, Vec2(0, -95), Vec2(190, 60));
    // The cover has the slot's full size and is added last, so it draws over the day, picture and
    // amount. It starts hidden.
    SceneObject& claimed =
        Icon(slot.transform(), "Claimed", Color{0.05f, 0.3f, 0.1f, 0.8f}, Vec2(0), Vec2(195, 270), false);
    Label(claimed.transform(), "Text", "Claimed", 38, Vec2(0), Vec2(190, 60));
    claimed.SetActive(false);
    auto& reward = slot.AddComponent<Reward>();
    reward.rewardImage = *slot.GetComponent<platform::Image>();
    reward.claimedImage = claimed;
    reward.rewardType = day.type;
    // The amount goes into one field at most, according to the type: day 1 gets 100 coins and ball
    // index 0, day 6 gets no coins and ball index 3.
    reward.coins = day.type == RewardType::Coins ? day.amount : 0;
    reward.ballIndex = day.type == RewardType::Ball ? day.amount : 0;
    reward.audioSource = audio;
    reward.coinCollect = Sound(sounds::kCoin);
    reward.otherCollect = Sound(sounds::kCheckpoint);
    // Added in day order, so index 0 is day 1.
    manager.rewards.emplace_back(reward);
  }
  SceneObject& claim =
      WireButton(card.transform(), "ClaimRewardButton", "Claim", Vec2(0, -400), Vec2(480, 140), manager, "GiveReward");
  claim.GetComponent<platform::Image>()->color = kGreen;
  manager.claimRewardBtn = claim;
  // This button takes the same place as the claim button, so the two would overlap if both were
  // shown. The manager holds both.
  SceneObject& video =
      WireButton(card.transform(), "NextDayButton", "Next day now", Vec2(0, -400), Vec2(560, 140), manager, "NextDay");
  Icon(video.transform(), "VideoIcon", kRed, Vec2(250, 50), Vec2(44, 44));
  manager.watchVideoForNextDay = video;
  SceneObject& open = OpenAndClose(menu, *panel, card, "DailyRewardButton", "Daily", size);
  Pin(open, Vec2(1, 0.5f), Vec2(-30, 260));
  SceneObject& badge = Icon(open.transform(), "Notification", kRed, Vec2(110, 45), Vec2(44, 44));
  Label(badge.transform(), "Mark", "!", 34, Vec2(0), Vec2(44, 44));
  manager.notification_Img = badge;
}

// Builds a still disc with a needle that turns over it, the buttons for spinning and claiming, and
// the menu button that opens the panel.
void Wheel(Transform& canvas, SceneObject& menu) {
  SceneObject* panel = nullptr;
  const Vec2 size(960, 1300);
  SceneObject& card = CardPanel(canvas, "WheelPanel", "Lucky wheel", size, panel);
  // The same offset goes to the prize lookup, the painted face and the wheel script. If one of
  // them differed, the needle would point at a picture that is not the prize given.
  const float rotOffset = 6.5f;
  // The painted face holds the sectors. Each sector's prize picture sits toward the rim in the
  // middle of its stretch, labelled from the wheel's own prize table: a coin with its amount
  // just inside it, or the lucky level's clover. Lucky levels on red and purple, coins on blue
  // and teal.
  const Color lucky[] = {{0.94f, 0.33f, 0.33f, 1}, {0.6f, 0.36f, 0.86f, 1}};
  const Color coins[] = {{0.24f, 0.5f, 0.92f, 1}, {0.1f, 0.64f, 0.62f, 1}};
  constexpr float kPictureRadius = 262.0f, kPictureSize = 116.0f;
  constexpr int kAmountFont = 44;
  std::array<Color, 8> colours{};
  SceneObject& disc = Icon(card.transform(), "Wheel", Color::White(), Vec2(0, 100), Vec2(740, 740));
  for (int k = 0; k < 8; ++k) {
    // Middles run from 29 degrees for k = 0 to 344 for k = 7. The prize is looked up by this angle
    // through the wheel's own functions, so the loop does not depend on how the sectors are
    // numbered.
    const float middle = rotOffset + 22.5f + 45.0f * static_cast<float>(k);
    const LuckyWheel::Prize prize = LuckyWheel::PrizeOf(LuckyWheel::SectorAt(middle, rotOffset));
    // The shade changes every two sectors, so two sectors of one kind that lie two apart never
    // share a colour.
    colours[static_cast<std::size_t>(k)] = prize.luckyLevel ? lucky[(k / 2) % 2] : coins[(k / 2) % 2];
    const float a = glm::radians(middle);
    // Angles run anticlockwise from straight up, hence the minus: 90 degrees gives (-1, 0), to the
    // left.
    const Vec2 heading(-std::sin(a), std::cos(a));
    Picture(disc.transform(), "Prize", prize.luckyLevel ? content::Picture::LuckyLevel : content::Picture::Coin,
            heading * kPictureRadius, Vec2(kPictureSize));
    if (prize.luckyLevel) continue;
    // Labels do not turn with their sector: a wide one on a level heading needs more room
    // along it, so its box is kept just inside the picture (a glyph is about 0.67 of the font
    // size wide).
    const std::string amount = std::to_string(prize.value);
    const Vec2 half(0.335f * kAmountFont * static_cast<float>(amount.size()), 0.36f * kAmountFont);
    // How far the upright label box extends along the heading. For a three-digit amount at 29
    // degrees the half sizes are 44.2 and 15.8, so the reach is about 35.3 and the label's centre
    // lies at radius 262 - 58 - 6 - 35.3, about 163.
    const float reach = std::abs(heading.x) * half.x + std::abs(heading.y) * half.y;
    Label(disc.transform(), "Amount", amount, kAmountFont,
          heading * (kPictureRadius - kPictureSize * 0.5f - 6.0f - reach), half * 2.0f + Vec2(8.0f));
  }
  // Must follow the loop, which fills in the colours that get painted.
  disc.GetComponent<platform::Image>()->sprite = WheelFaceSprite(rotOffset, colours);
  // The needle has no image of its own. It carries the body and the scripts, and its angle is what
  // the dots follow.
  SceneObject& needle = platform::CreateUiObject(disc.transform(), "Needle");
  auto& body = needle.AddComponent<platform::Rigidbody2D>();
  body.SetGravityScale(0.0f);
  // With the position frozen and no gravity, the body can only turn; the drag slows it.
  body.SetFreezePosition(true);
  body.SetAngularDrag(0.2f);
  Icon(disc.transform(), "Hub", Color::White(), Vec2(0), Vec2(100, 100));
  // The needle: a line of dots from the hub out toward the prize, tapering to its tip, which
  // stops short of the amounts so it never covers one (it rests 16 degrees off a sector's
  // middle). Each dot keeps to the needle's heading at its own distance.
  constexpr float kNeedle[][2] = {{62, 56}, {86, 48}, {107, 40}, {125, 30}};  // radius, size
  for (const auto& [radius, width] : kNeedle) {
    // The dots are children of the disc, not of the needle, so turning the needle does not move
    // them by itself. Each one needs its own WheelPointer. Being added after the hub, they draw
    // over it, and the cap added later covers the centre.
    SceneObject& dot = Icon(disc.transform(), "Pointer", Color{0.12f, 0.12f, 0.2f, 1}, Vec2(0, radius), Vec2(width));
    auto& pointer = needle.AddComponent<WheelPointer>();
    pointer.radius = radius;
    pointer.needle = needle.transform();
    pointer.dot = *dot.GetComponent<platform::UiRect>();
  }
  Icon(disc.transform(), "HubCap", kRed, Vec2(0), Vec2(50, 50));

  auto& wheel = needle.AddComponent<LuckyWheel>();
  wheel.needleRb = body;
  wheel.RotatePower = 2400.0f;
  wheel.StopPower = 320.0f;
  wheel.rotOffset = rotOffset;
  SceneObject& spin =
      WireButton(card.transform(), "SpinButton", "Spin", Vec2(0, -385), Vec2(440, 140), wheel, "Rotete");
  spin.GetComponent<platform::Image>()->color = kGreen;
  SceneObject& video = Icon(spin.transform(), "VideoIcon", kRed, Vec2(190, 50), Vec2(44, 44));
  video.SetActive(false);
  wheel.spinBtn = spin;
  wheel.videoIconForSpinButton = video;
  SceneObject& choices = platform::CreateUiObject(card.transform(), "SpinAgainOrClaim");
  SceneObject& claim = WireButton(choices.transform(), "WheelClaimButton", "CLAIM", Vec2(-190, -535), Vec2(340, 120),
                                  wheel, "OnClickClaim");
  claim.GetComponent<platform::Image>()->color = kGold;
  // A claimed prize closes the wheel: a lucky level starts under it.
  claim.GetComponent<platform::Button>()->onClick.AddCall(*panel, "SetActive", false);
  // WireButton's label is looked up by its child name, and the result is used without a test, so a
  // "Caption" child with a Text must exist.
  wheel.claimBtnText = *claim.transform().Find("Caption")->gameObject().GetComponent<platform::Text>();
  WireButton(choices.transform(), "SpinAgainButton", "Spin again", Vec2(190, -535), Vec2(340, 120), wheel, "Rotete");
  // Both buttons hang under one parent, so the wheel can show or hide the pair in one step.
  wheel.spinAgainOrClaimBtns = choices;
  choices.SetActive(false);
  auto& sound = panel->AddComponent<platform::AudioSource>();
  sound.SetClip(Sound(sounds::kRolling));
  // The clip repeats until it is stopped, so it can cover a spin of any length.
  sound.SetLoop(true);
  wheel.spinnerAudio = sound;
  SceneObject& open = OpenAndClose(menu, *panel, card, "WheelButton", "Wheel", size);
  // 140 below the daily button on the same edge; at a height of 110 that leaves a gap of 30.
  Pin(open, Vec2(1, 0.5f), Vec2(-30, 120));
}

// Builds the room with its keys, three chests, prize rows and two buttons, then returns it hidden
// for the caller to show.
SceneObject& ChestRoom(Transform& canvas) {
  SceneObject& room = Panel(canvas, "ChestRoom", Color{0.1f, 0.08f, 0.2f, 0.97f});
  Label(room.transform(), "Title", "Chest room", 96, Vec2(0, 700), Vec2(900, 140));
  Label(room.transform(), "Hint", "Open a chest with each key", 46, Vec2(0, 580), Vec2(900, 80));
  SceneObject& keys = platform::CreateUiObject(room.transform(), "Keys");
  auto& row = keys.AddComponent<Key>();
  for (int i = 0; i < 3; ++i) {
    const Vec2 p(static_cast<float>(i - 1) * 90.0f, 470);
    Icon(keys.transform(), "KeySlot", Color{0, 0, 0, 0.35f}, p, Vec2(70, 70));
    // Only the key picture is handed to the key row. The dark slot behind it stays visible when
    // the key is hidden.
    row.keyImage.emplace_back(Picture(keys.transform(), "Key", content::Picture::Key, p, Vec2(64, 64)));
  }
  auto& controller = room.AddComponent<ChestController>();
  for (int i = 0; i < 3; ++i) {
    const Vec2 at(static_cast<float>(i - 1) * 320.0f, 120);
    SceneObject& chest =
        Picture(room.transform(), std::string("Chest").append(std::to_string(i + 1)), content::Picture::Chest, at,
                Vec2(240, 170));
    // Without this the picture would take no pointer hits and the chest's button could not be
    // clicked.
    chest.GetComponent<platform::Image>()->raycastTarget = true;
    auto& button = chest.AddComponent<platform::Button>();
    button.targetGraphic = *chest.GetComponent<platform::Image>();
    // The name and the height must match the curves in ChestOpening, which start and end with the
    // lid at this place.
    SceneObject& lid = Picture(chest.transform(), "Lid", content::Picture::ChestLid, Vec2(0, kLidY), Vec2(260, 130));
    auto& reward = chest.AddComponent<ChestReward>();
    reward.chestImage = lid;
    reward.chestController = controller;
    SceneObject& video = Icon(chest.transform(), "VideoIcon", kRed, Vec2(100, -70), Vec2(56, 56));
    video.SetActive(false);
    reward.videoImage = video;
    // Each chest holds all three possible prizes, hidden above it, for one to be shown. The loop
    // number is cast to ChestRewardType, so kChestPrizes must keep the order of that enum.
    for (int p = 0; p < 3; ++p) {
      SceneObject& prize = Picture(chest.transform(), "Prize", kChestPrizes[p], Vec2(0, 190), Vec2(120, 120));
      prize.SetActive(false);
      reward.chestReward.push_back({static_cast<ChestRewardType>(p), prize});
    }
    auto& animator = chest.AddComponent<platform::Animator>();
    animator.SetController(ChestOpening());
    // The controller's only state is the opening, so an enabled animator would play it at once. It
    // stays off until the chest is to be opened.
    animator.SetEnabled(false);
    // The number passed on a click is also the chest's index in controller.chestRewards, because
    // the chests are added there in the same loop.
    button.onClick.AddCall(reward, "OnClickChest", i);
    controller.chestRewards.emplace_back(reward);
  }
  // The drawn prizes, in the order the chests opened.
  // The drawn prizes, a row per kind: the k-th prize of a kind lights the k-th icon of its row.
  Label(room.transform(), "PrizesLabel", "Your prizes", 46, Vec2(0, -120), Vec2(900, 70));
  // In the same order as kChestPrizes, since p picks both the list and the picture.
  std::vector<platform::Ref<SceneObject>>* rows[] = {&controller.magnetReward, &controller.ballReward,
                                                      &controller.coinsReward};
  for (int p = 0; p < 3; ++p) {
    // Three icons per kind are enough even if all three chests give the same one. The first coin
    // icon, p = 2 and k = 0, lands at (-110, -380).
    for (int k = 0; k < 3; ++k) {
      const Vec2 at(static_cast<float>(k - 1) * 110.0f, -200.0f - static_cast<float>(p) * 90.0f);
      Icon(room.transform(), "PrizeSlot", Color{0, 0, 0, 0.35f}, at, Vec2(80, 80));
      SceneObject& o = Picture(room.transform(), "Prize", kChestPrizes[p], at, Vec2(72, 72));
      o.SetActive(false);
      // Only the prize icons go into the controller's lists; the slots behind them stay on as
      // empty places.
      rows[p]->emplace_back(o);
    }
  }
  SceneObject& claim = WireButton(room.transform(), "ChestClaimButton", "Claim all", Vec2(0, -500), Vec2(480, 140),
                                  controller, "OnClickClaimChest");
  claim.GetComponent<platform::Image>()->color = kGreen;
  Icon(claim.transform(), "VideoIcon", kRed, Vec2(210, 50), Vec2(44, 44));
  SceneObject& leave = WireButton(room.transform(), "ChestNoThanksButton", "No thanks", Vec2(0, -670), Vec2(420, 120),
                                  controller, "OnClickNoThanksChestButton");
  leave.GetComponent<platform::Image>()->color = kGrey;
  controller.claimBtn = claim;
  controller.noThanksBtn = leave;
  // Both buttons start hidden, and the controller holds references to bring them up.
  claim.SetActive(false);
  leave.SetActive(false);
  room.SetActive(false);
  return room;
}

}  // namespace content::screens
