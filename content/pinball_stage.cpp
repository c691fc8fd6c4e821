// The pin-ball bonus stage: a board of pins, walls and cups far above the levels with a camera
// of its own, its prize bars and buttons on a canvas of its own, and the level-list entry that
// opens it. While it is up it takes the screen over from the level (ScreenTakeOver).
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "content/content.hpp"
#include "content/scene_parts.hpp"
#include "content/sounds.hpp"
#include "content/ui_kit.hpp"
#include "game/economy/pin_ball.hpp"
#include "game/level/event_triggere.hpp"
#include "game/state/level_detail.hpp"
#include "game/ui/screen_take_over.hpp"
#include "game/ui/ui_controller.hpp"
#include "platform/animation/animator.hpp"
#include "platform/animation/clip.hpp"
#include "platform/animation/controller.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/render/camera.hpp"
#include "platform/core/resources.hpp"
#include "platform/core/wired_event.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/mesh_renderer.hpp"

namespace content {
namespace {

using platform::Color;
using platform::PrimitiveType;
using platform::SceneObject;
using platform::Vec2;
using platform::Vec3;

// Board units are metres. No two pins come closer than the ball's diameter, so the ball
// touches one thing at a time and can rest on nothing but a round top, where it cannot stay.
// The wide rows end in a bump half inside each wall: a ball running down a wall is pushed back
// in among the pins instead of dropping straight into the outer cup.
constexpr float kBallRadius = 0.15f;
constexpr float kPinRadius = 0.08f;
constexpr float kPinPitch = 0.8f;     // within a row
constexpr float kRowPitch = 0.5f;     // rows are staggered by half a pitch
constexpr int kRows = 8;
constexpr float kTopRowY = 4.0f;
constexpr float kHalfWidth = 2.45f;   // inner faces of the side walls
constexpr float kBumpX = 2.4f;        // a wall bump's centre: the ball against the wall meets it inside its centre
constexpr float kHangY = 5.0f;
constexpr float kHangHalfSwing = 1.2f;
constexpr float kHangPeriod = 3.0f;   // seconds for one swing there and back
constexpr float kFloorY = -1.0f;      // the cups' bottom
constexpr float kDividerTopY = -0.3f;
constexpr float kDividerHalf = 0.03f;
constexpr float kBoardTopY = kHangY + 1.5f;
constexpr int kCupGifts[] = {10, 25, 50, 100, 50, 25, 10};
constexpr int kCups = static_cast<int>(sizeof(kCupGifts) / sizeof(kCupGifts[0]));
// The stage's camera, from the board's origin: the whole board, with room above and below it
// for the bars and buttons, on screens as narrow as 9:19.5.
constexpr Vec3 kCameraAt(0.0f, 1.9f, -13.5f);

bool WideRow(int row) { return row % 2 == 1; }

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

// The board's paints: bright and saturated, the pins light on a deep blue back.
std::shared_ptr<platform::Material> BoardPaint(const char* name) {
  struct Entry {
    const char* name;
    Color color;
  };
  static constexpr Entry kPaints[] = {
      {"PinBallBack", {0.12f, 0.16f, 0.55f, 1}},  {"PinBallWall", {0.95f, 0.25f, 0.55f, 1}},
      {"PinBallPin", {1.0f, 0.92f, 0.55f, 1}},    {"PinBallBarPin", {0.3f, 0.95f, 1.0f, 1}},
      {"PinBallBall", {0.95f, 0.2f, 0.2f, 1}},    {"PinBallDivider", {0.95f, 0.95f, 1.0f, 1}},
      {"PinBallCup10", {0.25f, 0.55f, 0.95f, 1}}, {"PinBallCup25", {0.3f, 0.8f, 0.4f, 1}},
      {"PinBallCup50", {1.0f, 0.6f, 0.15f, 1}},   {"PinBallCup100", {1.0f, 0.85f, 0.15f, 1}},
  };
  for (const Entry& e : kPaints)
    if (std::string_view(e.name) == name) return Paint(e.name, e.color);
  return Paint(name, Color::White());
}

// What the player sees of a part: a shape under it that the part's collider does not scale.
void Look(SceneObject& part, PrimitiveType type, const char* paint, Vec3 size, Vec3 at = Vec3(0.0f)) {
  SceneObject& shape = Shape(part.world(), &part.transform(), type, BoardPaint(paint), "Look", at, size);
  shape.GetComponent<platform::MeshRenderer>()->castShadows = false;
}

SceneObject& Solid(platform::Transform& parent, std::string name, Vec3 at, Vec3 size, const char* paint) {
  SceneObject& o = parent.world().CreateObject(std::move(name), &parent);
  o.transform().SetLocalPosition(at);
  o.AddComponent<platform::BoxCollider>().SetSize(size);
  Look(o, PrimitiveType::Cube, paint, size);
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
  // The short rows' side pins fill the bars: left half the left bar, right half the right one.
  const bool bar = !WideRow(row) && std::abs(x) > 0.01f;
  SceneObject& head = world.CreateObject("Head", &pin.transform());
  Look(head, PrimitiveType::Sphere, bar ? "PinBallBarPin" : "PinBallPin", Vec3(2.6f * kPinRadius));
  auto& animator = pin.AddComponent<platform::Animator>();
  animator.SetController(PinController());
  auto& element = pin.AddComponent<PachinkoElement>();
  element.animator = animator;
  if (bar) {
    element.isWithImage = true;
    element.isForLeft = x < 0.0f;
    element.fillImage = element.isForLeft ? left : right;
  }
}

platform::Image& PrizeBar(platform::Transform& canvas, std::string name, Vec2 position) {
  SceneObject& back = Icon(canvas, name + "Back", Color{0.08f, 0.1f, 0.3f, 0.9f}, position, Vec2(430.0f, 48.0f));
  SceneObject& fill = Icon(back.transform(), std::move(name), Color{0.3f, 0.95f, 1.0f, 1.0f}, Vec2(0.0f),
                           Vec2(410.0f, 30.0f), false);
  auto& image = *fill.GetComponent<platform::Image>();
  image.type = platform::Image::Type::Filled;
  image.fillMethod = platform::Image::FillMethod::Horizontal;
  image.SetFillAmount(0.0f);
  return image;
}

// A UI point kept over a place on the board.
SceneObject& OverBoard(platform::Transform& canvas, std::string name, platform::Camera& view,
                       platform::Transform& target) {
  SceneObject& point = platform::CreateUiObject(canvas, std::move(name));
  auto& anchor = point.AddComponent<ScreenAnchor>();
  anchor.view = view;
  anchor.target = target;
  return point;
}

void BuildBoard(platform::Transform& board, PinBall& stage, platform::Transform& canvas, platform::Camera& view,
                platform::Image& left, platform::Image& right) {
  platform::World& world = board.world();
  const float wall_height = kBoardTopY - kFloorY + 0.5f;
  const float wall_mid = kFloorY + wall_height * 0.5f - 0.5f;
  Solid(board, "LeftWall", Vec3(-kHalfWidth - 0.5f, wall_mid, 0.0f), Vec3(1.0f, wall_height, 1.0f), "PinBallWall");
  Solid(board, "RightWall", Vec3(kHalfWidth + 0.5f, wall_mid, 0.0f), Vec3(1.0f, wall_height, 1.0f), "PinBallWall");
  Solid(board, "Floor", Vec3(0.0f, kFloorY - 0.5f, 0.0f), Vec3(2.0f * kHalfWidth + 2.0f, 1.0f, 1.0f), "PinBallWall");
  // The back the pins stand on; nothing touches it.
  SceneObject& back = world.CreateObject("Back", &board);
  Look(back, PrimitiveType::Cube, "PinBallBack", Vec3(2.0f * kHalfWidth, kBoardTopY - kFloorY, 0.1f),
       Vec3(0.0f, (kBoardTopY + kFloorY) * 0.5f, 0.35f));

  for (int row = 0; row < kRows; ++row) {
    if (WideRow(row)) {
      for (int i = 0; i < 4; ++i) Pin(board, row, i, -1.5f * kPinPitch + kPinPitch * static_cast<float>(i), left, right);
      Pin(board, row, 4, -kBumpX, left, right);
      Pin(board, row, 5, kBumpX, left, right);
    } else {
      for (int i = 0; i < 5; ++i) Pin(board, row, i, -2.0f * kPinPitch + kPinPitch * static_cast<float>(i), left, right);
    }
  }

  const float cup = CupWidth();
  const float divider_half_height = (kDividerTopY - kFloorY) * 0.5f;
  for (int i = 0; i < kCups; ++i) {
    const float x0 = -kHalfWidth + cup * static_cast<float>(i);
    if (i > 0) {
      SceneObject& divider =
          Solid(board, "Divider" + std::to_string(i), Vec3(x0, kFloorY + divider_half_height, 0.0f),
                Vec3(2.0f * kDividerHalf, 2.0f * divider_half_height, 1.0f), "PinBallDivider");
      RoundTop(divider, divider_half_height);
    }
    // The volume reaches over the dividers' tops, so a ball on a top is inside a cup too.
    SceneObject& target = world.CreateObject("Cup" + std::to_string(i), &board);
    const float top = kDividerTopY + kDividerHalf + kBallRadius;
    target.transform().SetLocalPosition(Vec3(x0 + cup * 0.5f, (kFloorY + top) * 0.5f, 0.0f));
    auto& volume = target.AddComponent<platform::BoxCollider>();
    volume.SetIsTrigger(true);
    volume.SetSize(Vec3(cup, top - kFloorY, 1.0f));
    const std::string gift = std::to_string(kCupGifts[i]);
    Look(target, PrimitiveType::Cube, ("PinBallCup" + gift).c_str(), Vec3(cup - 2.0f * kDividerHalf, top - kFloorY, 0.1f),
         Vec3(0.0f, 0.0f, 0.25f));
    auto& script = target.AddComponent<TargetScript>();
    script.pinBall = stage;
    script.coinGift = kCupGifts[i];
    // The coins burst from the cup's place on the screen, under the cup's number.
    SceneObject& point = OverBoard(canvas, "CoinPoint" + std::to_string(i), view, target.transform());
    Label(point.transform(), "Gift", gift, 34, Vec2(0.0f), Vec2(100.0f, 60.0f));
    script.posTransform = point.transform();
  }

  SceneObject& ball = world.CreateObject("PinBallBall", &board);
  ball.tag = "Player";
  ball.transform().SetLocalPosition(Vec3(-kHangHalfSwing, kHangY, 0.0f));
  auto& body = ball.AddComponent<platform::Rigidbody>();
  body.SetIsKinematic(true);
  // Air in the board: the ball does not gather the speed to skip whole rows of pins, so each
  // pin sends it half a pitch left or right and the drops pile up in the middle.
  body.drag = 1.0f;
  // The board is a plane: the ball stays in it and spins only across it.
  body.SetConstraints(platform::RigidbodyConstraints::FreezePositionZ | platform::RigidbodyConstraints::FreezeRotationX |
                      platform::RigidbodyConstraints::FreezeRotationY);
  ball.AddComponent<platform::SphereCollider>().SetRadius(kBallRadius);
  Look(ball, PrimitiveType::Sphere, "PinBallBall", Vec3(2.0f * kBallRadius));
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

}  // namespace

PinBall& BuildPinBallStage(platform::World& world, Vec3 board_position) {
  platform::World::ConstructionScope scope(world);
  SceneObject& root = world.CreateObject("PinBallStage");
  root.SetActive(false);  // opening it advances the level index
  PinBall& stage = root.AddComponent<PinBall>();
  root.AddComponent<ScreenTakeOver>();

  SceneObject& board = world.CreateObject("Board", &root.transform());
  board.transform().SetPosition(board_position);
  // Drawn instead of the game's camera, which the take-over turns off while the stage is up.
  SceneObject& eye = world.CreateObject("PinBallCamera", &root.transform());
  eye.transform().SetPosition(board_position + kCameraAt);
  auto& view = eye.AddComponent<platform::Camera>();
  view.depth = 10.0f;
  view.clearFlags = platform::CameraClearFlags::SolidColor;
  view.backgroundColor = Color{0.05f, 0.06f, 0.2f, 1.0f};
  view.farClipPlane = 100.0f;

  SceneObject& canvas = platform::CreateCanvas(world, "PinBallCanvas", 10);
  canvas.transform().SetParent(&root.transform(), false);
  platform::Transform& ui = canvas.transform();
  // Above the board: the title and the two prize bars; below it: the buttons, clear of the banner.
  SceneObject& title = Label(ui, "Title", "BONUS BOARD", 56, Vec2(0.0f), Vec2(700.0f, 80.0f));
  Pin(title, Vec2(0.5f, 1.0f), Vec2(0.0f, -180.0f));
  platform::Image& left = PrizeBar(ui, "LeftPrizeBar", Vec2(-250.0f, 640.0f));
  platform::Image& right = PrizeBar(ui, "RightPrizeBar", Vec2(250.0f, 640.0f));
  BuildBoard(board.transform(), stage, ui, view, left, right);

  stage.fallingBtn = WireButton(ui, "DropButton", "DROP", Vec2(0.0f, -620.0f), Vec2(360.0f, 120.0f), stage, "FallBall");
  stage.multiplyCoinBtn = WireButton(ui, "MultiplyButton", "x3 COINS", Vec2(0.0f, -590.0f), Vec2(400.0f, 120.0f),
                                     stage, "OnClickMultiplyCoinBtn");
  stage.multiplyCoinBtn->GetComponent<platform::Image>()->color = Color{0.28f, 0.78f, 0.38f, 1};
  stage.noThanksBtn = WireButton(ui, "NoThanksButton", "NO THANKS", Vec2(0.0f, -720.0f), Vec2(300.0f, 80.0f), stage,
                                 "OnClickNoThanksBtn");
  stage.noThanksBtn->GetComponent<platform::Image>()->color = Color{0.45f, 0.48f, 0.55f, 1};
  stage.multiplyCoinBtn->SetActive(false);
  stage.noThanksBtn->SetActive(false);
  return stage;
}

void TakeOverTheLevel(PinBall& stage, UIController& ui, platform::Transform& screens, platform::Behaviour* gameCamera) {
  auto& takeOver = *stage.GetComponent<ScreenTakeOver>();
  takeOver.hide = {ui.menuPanel, ui.gamePlayPanel};
  for (const char* name : {"PlayButton", "LevelPill", "LevelLabel"})
    if (platform::Transform* o = screens.Find(name)) takeOver.hide.emplace_back(o->gameObject());
  if (gameCamera != nullptr) takeOver.turnOff.emplace_back(*gameCamera);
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
    // The level ball waits at a start of its own while the stage is up, on a floor: it is
    // handed to physics there.
    LevelDetail& detail = root.AddComponent<LevelDetail>();
    SceneObject& floor = world.CreateObject("Floor", &root.transform());
    floor.AddComponent<platform::BoxCollider>().SetSize(Vec3(4.0f, 1.0f, 4.0f));
    detail.SpawnPoint = point("Start", Vec3(0.0f, 1.0f, 0.0f));
    detail.FinishPoint = point("Finish", Vec3(0.0f, 1.0f, 50.0f));
    detail.skipPosition = point("Skip", Vec3(0.0f, 1.0f, 25.0f));
    // At the first frame, not on enable: the stage's own close spawns the next level and hides
    // the stage afterwards, in the same step; an entry spawned there must open it after that.
    auto& opener = root.AddComponent<EventTriggere>();
    if (target) opener.OnStart.AddCall(*target, "SetActive", true);
  });
}

}  // namespace content
