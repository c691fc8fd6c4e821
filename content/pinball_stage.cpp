// The pin-ball bonus stage: a board of pins, walls and cups far above the levels, its prize
// bars and buttons on a canvas of its own, and the level-list entry that opens it.
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "content/content.hpp"
#include "content/sounds.hpp"
#include "content/ui_kit.hpp"
#include "game/economy/pin_ball.hpp"
#include "game/state/level_detail.hpp"
#include "platform/animation/animator.hpp"
#include "platform/animation/clip.hpp"
#include "platform/animation/controller.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/resources.hpp"
#include "platform/core/wired_event.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"

namespace content {
namespace {

using platform::SceneObject;
using platform::Vec2;
using platform::Vec3;

// Board units are metres. No two pins, and no pin and wall or divider, come closer than the
// ball's diameter, so the ball touches one thing at a time and can rest on nothing but a round
// top, where it cannot stay.
constexpr float kBallRadius = 0.15f;
constexpr float kPinRadius = 0.08f;
constexpr float kPinPitch = 0.8f;     // within a row
constexpr float kRowPitch = 0.5f;     // rows are staggered by half a pitch
constexpr int kRows = 8;
constexpr float kTopRowY = 4.0f;
constexpr float kHalfWidth = 2.45f;   // inner faces of the side walls
constexpr float kHangY = 5.0f;
constexpr float kHangHalfSwing = 1.9f;
constexpr float kHangPeriod = 3.0f;   // seconds for one swing there and back
constexpr float kFloorY = -1.0f;      // the cups' bottom
constexpr float kDividerTopY = -0.3f;
constexpr float kDividerHalf = 0.03f;
constexpr int kCupGifts[] = {10, 25, 50, 100, 50, 25, 10};
constexpr int kCups = static_cast<int>(sizeof(kCupGifts) / sizeof(kCupGifts[0]));

float CupWidth() { return 2.0f * kHalfWidth / static_cast<float>(kCups); }

std::shared_ptr<const platform::AnimatorController> HangController() {
  static const std::shared_ptr<const platform::AnimatorController> made = [] {
    auto clip = platform::AnimationClip::Make("PinBallHang", [](platform::AnimationClip& c) {
      c.loop = true;
      c.AddCurve(platform::CurveTarget::Of(platform::Property::PositionX),
                 {{0.0f, -kHangHalfSwing}, {kHangPeriod * 0.5f, kHangHalfSwing}, {kHangPeriod, -kHangHalfSwing}});
      c.AddCurve(platform::CurveTarget::Of(platform::Property::PositionY), {{0.0f, kHangY}, {kHangPeriod, kHangY}});
      c.AddCurve(platform::CurveTarget::Of(platform::Property::PositionZ), {{0.0f, 0.0f}, {kHangPeriod, 0.0f}});
    });
    return platform::AnimatorController::Make("PinBallHang", [clip](platform::AnimatorController& ac) {
      ac.AddLayer("Base").states.push_back({.name = "Hang", .clip = clip});
    });
  }();
  return made;
}

// A pin's hit: its head swells and settles; the collider itself keeps its size.
std::shared_ptr<const platform::AnimatorController> PinController() {
  static const std::shared_ptr<const platform::AnimatorController> made = [] {
    auto clip = platform::AnimationClip::Make("PinHit", [](platform::AnimationClip& c) {
      for (platform::Property axis : {platform::Property::ScaleX, platform::Property::ScaleY})
        c.AddCurve(platform::CurveTarget::Of(axis, "Head"), {{0.0f, 1.0f}, {0.08f, 1.4f}, {0.25f, 1.0f}});
    });
    return platform::AnimatorController::Make("PinHit", [clip](platform::AnimatorController& ac) {
      ac.AddTrigger("Anim");
      platform::AnimatorLayer& base = ac.AddLayer("Base");
      platform::AnimatorState idle;
      idle.name = "Idle";
      platform::AnimatorState hit;
      hit.name = "Hit";
      hit.clip = clip;
      hit.loop = false;
      base.states.push_back(idle);
      base.states.push_back(hit);
      platform::AnimatorTransition onHit;
      onHit.to = "Hit";
      onHit.conditions.push_back({platform::ConditionMode::If, "Anim", 0.0f});
      base.transitions.push_back(onHit);
      platform::AnimatorTransition back;
      back.from = "Hit";
      back.to = "Idle";
      back.hasExitTime = true;
      back.exitTime = 1.0f;
      base.transitions.push_back(back);
    });
  }();
  return made;
}

SceneObject& Solid(platform::Transform& parent, std::string name, Vec3 at, Vec3 size) {
  SceneObject& o = parent.world().CreateObject(std::move(name), &parent);
  o.transform().SetLocalPosition(at);
  o.AddComponent<platform::BoxCollider>().SetSize(size);
  return o;
}

// A round top on a divider, so that the ball rolls off it.
void RoundTop(SceneObject& divider, float half_height) {
  SceneObject& top = divider.world().CreateObject("Top", &divider.transform());
  top.transform().SetLocalPosition(Vec3(0.0f, half_height, 0.0f));
  auto& cap = top.AddComponent<platform::CapsuleCollider>();
  cap.SetDirection(2);
  cap.SetRadius(kDividerHalf);
  cap.SetHeight(0.6f);
}

void Pin(platform::Transform& board, int row, int column, float x, platform::Image& left, platform::Image& right) {
  platform::World& world = board.world();
  SceneObject& pin = world.CreateObject("Pin" + std::to_string(row) + "_" + std::to_string(column), &board);
  pin.tag = "Coin";
  pin.transform().SetLocalPosition(Vec3(x, kTopRowY - kRowPitch * static_cast<float>(row), 0.0f));
  auto& peg = pin.AddComponent<platform::CapsuleCollider>();
  peg.SetDirection(2);
  peg.SetRadius(kPinRadius);
  peg.SetHeight(0.6f);
  world.CreateObject("Head", &pin.transform());
  auto& animator = pin.AddComponent<platform::Animator>();
  animator.SetController(PinController());
  auto& element = pin.AddComponent<PachinkoElement>();
  element.animator = animator;
  // The short rows' side pins fill the bars: left half the left bar, right half the right one.
  if (row % 2 == 1 && std::abs(x) > 0.01f) {
    element.isWithImage = true;
    element.isForLeft = x < 0.0f;
    element.fillImage = element.isForLeft ? left : right;
  }
}

platform::Image& PrizeBar(platform::Transform& canvas, std::string name, Vec2 position) {
  SceneObject& back = Panel(canvas, name + "Back", platform::Color{0.15f, 0.15f, 0.2f, 1.0f});
  auto* rect = back.GetComponent<platform::UiRect>();
  rect->SetAnchors(Vec2(0.5f), Vec2(0.5f));
  rect->SetSize(Vec2(60.0f, 500.0f));
  rect->SetAnchoredPosition(position);
  SceneObject& fill = Panel(back.transform(), std::move(name), platform::Color{1.0f, 0.8f, 0.1f, 1.0f});
  auto& image = *fill.GetComponent<platform::Image>();
  image.type = platform::Image::Type::Filled;
  image.fillMethod = platform::Image::FillMethod::Vertical;
  image.SetFillAmount(0.0f);
  return image;
}

void BuildBoard(platform::Transform& board, PinBall& stage, platform::Transform& canvas, platform::Image& left,
                platform::Image& right) {
  platform::World& world = board.world();
  const float wall_height = kHangY - kFloorY + 2.0f;
  const float wall_mid = kFloorY + wall_height * 0.5f - 0.5f;
  Solid(board, "LeftWall", Vec3(-kHalfWidth - 0.5f, wall_mid, 0.0f), Vec3(1.0f, wall_height, 1.0f));
  Solid(board, "RightWall", Vec3(kHalfWidth + 0.5f, wall_mid, 0.0f), Vec3(1.0f, wall_height, 1.0f));
  Solid(board, "Floor", Vec3(0.0f, kFloorY - 0.5f, 0.0f), Vec3(2.0f * kHalfWidth + 2.0f, 1.0f, 1.0f));

  for (int row = 0; row < kRows; ++row) {
    const bool wide = row % 2 == 0;
    const int count = wide ? 6 : 5;
    const float first = wide ? -2.5f * kPinPitch : -2.0f * kPinPitch;
    for (int i = 0; i < count; ++i) Pin(board, row, i, first + kPinPitch * static_cast<float>(i), left, right);
  }

  const float cup = CupWidth();
  const float divider_half_height = (kDividerTopY - kFloorY) * 0.5f;
  for (int i = 0; i < kCups; ++i) {
    const float x0 = -kHalfWidth + cup * static_cast<float>(i);
    if (i > 0) {
      SceneObject& divider = Solid(board, "Divider" + std::to_string(i), Vec3(x0, kFloorY + divider_half_height, 0.0f),
                                   Vec3(2.0f * kDividerHalf, 2.0f * divider_half_height, 1.0f));
      RoundTop(divider, divider_half_height);
    }
    // The volume reaches over the dividers' tops, so a ball on a top is inside a cup too.
    SceneObject& target = world.CreateObject("Cup" + std::to_string(i), &board);
    const float top = kDividerTopY + kDividerHalf + kBallRadius;
    target.transform().SetLocalPosition(Vec3(x0 + cup * 0.5f, (kFloorY + top) * 0.5f, 0.0f));
    auto& volume = target.AddComponent<platform::BoxCollider>();
    volume.SetIsTrigger(true);
    volume.SetSize(Vec3(cup, top - kFloorY, 1.0f));
    auto& script = target.AddComponent<TargetScript>();
    script.pinBall = stage;
    script.coinGift = kCupGifts[i];
    // The coins burst from the cup's place on the screen.
    SceneObject& point = platform::CreateUiObject(canvas, "CoinPoint" + std::to_string(i));
    auto* rect = point.GetComponent<platform::UiRect>();
    rect->SetAnchors(Vec2(0.5f, 0.0f), Vec2(0.5f, 0.0f));
    rect->SetAnchoredPosition(Vec2((x0 + cup * 0.5f) / kHalfWidth * 400.0f, 200.0f));
    script.posTransform = point.transform();
  }

  SceneObject& ball = world.CreateObject("PinBallBall", &board);
  ball.tag = "Player";
  ball.transform().SetLocalPosition(Vec3(-kHangHalfSwing, kHangY, 0.0f));
  auto& body = ball.AddComponent<platform::Rigidbody>();
  body.SetIsKinematic(true);
  // The board is a plane: the ball stays in it and spins only across it.
  body.SetConstraints(platform::RigidbodyConstraints::FreezePositionZ | platform::RigidbodyConstraints::FreezeRotationX |
                      platform::RigidbodyConstraints::FreezeRotationY);
  ball.AddComponent<platform::SphereCollider>().SetRadius(kBallRadius);
  ball.AddComponent<platform::Animator>().SetController(HangController());
  auto& sound = ball.AddComponent<platform::AudioSource>();
  sound.playOnAwake = false;
  sound.SetClip(platform::Resources::Load<platform::AudioClip>(sounds::kButtonClick));
  auto& falling = ball.AddComponent<PachinkoBall>();
  falling.rb = body;
  falling.audioSource = sound;
  falling.collisionClip = sound.clip();
  stage.ballRb = body;
}

// Fires its wired calls at its first frame. A stand-in for the level objects' event relay until
// that lands: the entry then carries the relay with the same call on its start event.
class StageOpener : public platform::Behaviour {
 public:
  platform::WiredEvent onStart;
  void OnFirstFrame() override { onStart.Invoke(); }
};

}  // namespace

PinBall& BuildPinBallStage(platform::World& world, Vec3 board_position) {
  platform::World::ConstructionScope scope(world);
  SceneObject& root = world.CreateObject("PinBallStage");
  root.SetActive(false);  // opening it advances the level index
  PinBall& stage = root.AddComponent<PinBall>();

  SceneObject& board = world.CreateObject("Board", &root.transform());
  board.transform().SetPosition(board_position);

  SceneObject& canvas = platform::CreateCanvas(world, "PinBallCanvas", 10);
  canvas.transform().SetParent(&root.transform(), false);
  platform::Transform& ui = canvas.transform();
  platform::Image& left = PrizeBar(ui, "LeftPrizeBar", Vec2(-460.0f, 100.0f));
  platform::Image& right = PrizeBar(ui, "RightPrizeBar", Vec2(460.0f, 100.0f));
  BuildBoard(board.transform(), stage, ui, left, right);

  stage.fallingBtn = WireButton(ui, "DropButton", "DROP", Vec2(0.0f, -400.0f), Vec2(360.0f, 120.0f), stage, "FallBall");
  stage.multiplyCoinBtn = WireButton(ui, "MultiplyButton", "x3 COINS", Vec2(0.0f, -330.0f), Vec2(360.0f, 120.0f),
                                     stage, "OnClickMultiplyCoinBtn");
  stage.noThanksBtn = WireButton(ui, "NoThanksButton", "NO THANKS", Vec2(0.0f, -470.0f), Vec2(300.0f, 80.0f), stage,
                                 "OnClickNoThanksBtn");
  stage.multiplyCoinBtn->SetActive(false);
  stage.noThanksBtn->SetActive(false);
  return stage;
}

std::shared_ptr<platform::Template> MakePinBallEntry(SceneObject& stage) {
  platform::Ref<SceneObject> target(stage);
  return std::make_shared<platform::Template>("PinBallEntry", [target](SceneObject& root) {
    platform::World& world = root.world();
    auto point = [&](const char* name, Vec3 at) {
      SceneObject& o = world.CreateObject(name, &root.transform());
      o.transform().SetLocalPosition(at);
      return platform::Ref<platform::Transform>(o.transform());
    };
    // The level ball waits at a start of its own while the stage is up.
    LevelDetail& detail = root.AddComponent<LevelDetail>();
    detail.SpawnPoint = point("Start", Vec3(0.0f, 1.0f, 0.0f));
    detail.FinishPoint = point("Finish", Vec3(0.0f, 1.0f, 50.0f));
    detail.skipPosition = point("Skip", Vec3(0.0f, 1.0f, 25.0f));
    // At the first frame, not on enable: the stage's own close spawns the next level and hides
    // the stage afterwards, in the same step; an entry spawned there must open it after that.
    auto& opener = root.AddComponent<StageOpener>();
    if (target) opener.onStart.AddCall(*target, "SetActive", true);
  });
}

}  // namespace content
