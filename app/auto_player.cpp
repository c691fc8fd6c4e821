#include "app/auto_player.hpp"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string_view>
#include <utility>
#include <vector>

#include "game/level/course_path.hpp"
#include "app/visit_screens.hpp"
#include "content/climbing/climbing.hpp"
#include "content/obstacles/obstacles.hpp"
#include "content/levels.hpp"
#include "game/state/level_spawner.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/ui_rect.hpp"
#include "platform/ui/ui_system.hpp"

namespace app {
namespace {

using platform::SceneObject;
using platform::Vec2;
using platform::Vec3;
namespace math = platform::math;

constexpr float kSwipe = 170.0f;    // pixels from the anchor, well past the dead zone
constexpr float kStroke = 0.8f;     // seconds a stroke lasts before the finger lifts
constexpr double kReaction = 0.6;   // seconds a button shows before it is tapped
constexpr double kTapAgain = 6.0;   // seconds before a button still shown is tapped again
constexpr float kLookAhead = 3.5f;  // metres along the course
constexpr float kCruise = 7.0f;     // metres per second on straights

// The buttons a player taps, first match wins: a test ad's close button before all, then the
// consent SDK's form (the player consents). A tap that did nothing (an ad came up over the
// button) is tried again while the button still shows.
constexpr const char* kButtons[] = {
    "CloseButton",    "ConsentButton",        "AcceptButton", "ChestNoThanksButton",
    "Chest1",         "Chest2",               "Chest3",       "NoThanksButton",
    "ReviveNoThanksButton", "DropButton",     "PlayButton",
};

// What the player keeps an eye on besides the buttons.
enum : std::size_t {
  kFader = std::size(kButtons),
  kCompletePanel,
  kGamePlayPanel,
  kLevelLabel,
  kAdLayer,
  kConsentLayer,
  kVisitButton,  // the visited screen's menu button and its panel
  kVisitPanel,
  kBall,    // by tag
  kCamera,  // by tag
  kWatches,
};

// The screens a visit opens: the menu button, the panel it shows, the panel's close button and
// a button a player uses there first, if any.
struct Screen {
  std::string_view name;
  const char* button;
  const char* panel;
  const char* close;  // a path under the panel
  const char* use;    // a path under the panel, or null
  double stay;        // seconds the screen is looked at before it is closed
};
// The wheel stays up until its spin has run out and the prize shows.
constexpr Screen kScreens[] = {
    {"shop", "ShopButton", "ShopPanel", "Sheet/CloseButton", nullptr, 3.0},
    {"daily", "DailyRewardButton", "DailyRewardPanel", "Card/PanelCloseButton", "Card/ClaimRewardButton", 3.0},
    {"wheel", "WheelButton", "WheelPanel", "Card/PanelCloseButton", "Card/SpinButton", 9.0},
};
static_assert([] {
  if (std::size(kScreens) != std::size(kVisitScreens)) return false;
  for (std::size_t i = 0; i < std::size(kScreens); ++i)
    if (kScreens[i].name != kVisitScreens[i]) return false;
  return true;
}(), "every screen the flag names has its objects");

bool Tappable(const SceneObject* o) {
  if (o == nullptr || !o->activeInHierarchy()) return false;
  const auto* button = o->GetComponent<platform::Button>();
  return button != nullptr && button->interactable && button->enabled();
}

// Whether a tap at `at` would reach `button`, and not something drawn over it.
bool Reaches(platform::World& world, const SceneObject& button, Vec2 at) {
  const platform::Graphic* top = world.Service<platform::UiSystem>().Raycast(at);
  for (const platform::Transform* t = top != nullptr ? &top->transform() : nullptr; t != nullptr; t = t->parent())
    if (&t->gameObject() == &button) return true;
  return false;
}

Vec2 Centre(const SceneObject& o) {
  const auto corners = o.GetComponent<platform::UiRect>()->GetWorldCorners();
  const Vec3 c = (corners[0] + corners[2]) * 0.5f;
  return {c.x, c.y};
}

}  // namespace

AutoPlayer::AutoPlayer(platform::ScriptedInput& input)
    : input_(input), watches_(kWatches), last_tap_(std::size(kButtons)), seen_(std::size(kButtons)) {
  for (std::size_t i = 0; i < std::size(kButtons); ++i) watches_[i].key = kButtons[i];
  watches_[kFader].key = "Fader";
  watches_[kCompletePanel].key = "CompletePanel";
  watches_[kGamePlayPanel].key = "GamePlayPanel";
  watches_[kLevelLabel].key = "LevelLabel";
  watches_[kAdLayer].key = "TestAds";
  watches_[kConsentLayer].key = "ConsentForm";
  watches_[kBall] = {"Player", true, {}};
  watches_[kCamera] = {"MainCamera", true, {}};
}

bool AutoPlayer::Visit(std::string_view screen) {
  for (std::size_t i = 0; i < std::size(kScreens); ++i) {
    if (kScreens[i].name != screen) continue;
    visit_ = static_cast<int>(i);
    visit_step_ = VisitStep::Menu;
    visit_seen_.reset();
    watches_[kVisitButton].key = kScreens[i].button;
    watches_[kVisitPanel].key = kScreens[i].panel;
    scene_loads_ = -1;  // look again, for the new names
    return true;
  }
  return false;
}

// The screens are built with their scene, so a scene load is when to look again; the ad layer
// and the consent form are made the first time they show and are looked for until then.
// Nothing can have come or gone while the world's structure is unchanged.
void AutoPlayer::Refresh(platform::World& world) {
  if (world.structureVersion() == structure_seen_ && world.sceneLoadCount() == scene_loads_) return;
  structure_seen_ = world.structureVersion();
  bool stale = world.sceneLoadCount() != scene_loads_;
  for (const Watch& w : watches_)
    for (const auto& o : w.objects) stale = stale || o.IsMissing();
  for (std::size_t layer : {kAdLayer, kConsentLayer})
    if (!stale && watches_[layer].objects.empty()) stale = world.Find(watches_[layer].key) != nullptr;
  if (!stale) return;
  scene_loads_ = world.sceneLoadCount();
  for (Watch& w : watches_) w.objects.clear();
  world.FindObjectsOfType(scan_, true);  // every object once, oldest first
  for (const platform::Transform* t : scan_) {
    SceneObject& o = t->gameObject();
    for (Watch& w : watches_)
      if (!w.key.empty() && (w.tag ? o.tag : o.name) == w.key) w.objects.emplace_back(o);
  }
}

SceneObject* AutoPlayer::Shown(std::size_t watch) const {
  const Watch& w = watches_[watch];
  for (const auto& ref : w.objects) {
    SceneObject* o = ref.get();
    if (o != nullptr && o->activeInHierarchy() && (w.tag ? o->tag : o->name) == w.key) return o;
  }
  return nullptr;
}

// The first live camera on an object tagged as the main one.
platform::Camera* AutoPlayer::MainCamera() const {
  const Watch& w = watches_[kCamera];
  for (const auto& ref : w.objects) {
    SceneObject* o = ref.get();
    if (o == nullptr || !o->activeInHierarchy() || o->tag != w.key) continue;
    for (const auto& c : o->components())
      if (auto* camera = dynamic_cast<platform::Camera*>(c.get()); camera != nullptr && camera->isActiveAndEnabled())
        return camera;
  }
  return nullptr;
}

// "LEVEL 07" on the play display reads as index 6; -1 when there is no number.
int AutoPlayer::LevelOnScreen() {
  const SceneObject* label = Shown(kLevelLabel);
  const auto* text = label != nullptr ? label->GetComponent<platform::Text>() : nullptr;
  if (text == nullptr) return -1;
  if (text->text != label_text_) {
    label_text_ = text->text;
    int number = 0;
    label_level_ = std::sscanf(label_text_.c_str(), "LEVEL %d", &number) == 1 ? number - 1 : -1;
  }
  return label_level_;
}

void AutoPlayer::Tell(const char* format, ...) {
  char line[200];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  news_.assign(line);
}

std::string AutoPlayer::TakeNews() { return std::exchange(news_, {}); }

void AutoPlayer::Lift(std::int64_t frame) {
  if (!finger_down_) return;
  input_.At(frame).TouchEnd(0);
  finger_down_ = false;
}

bool AutoPlayer::WritePadScript(const std::string& path) const {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << (climbing_ ? climbing_->padScript() : std::string());
  return static_cast<bool>(out.flush());
}

void AutoPlayer::PlayClimbing(platform::World& world) {
  if (!climbing_) {
    climbing_.emplace(input_, ClimbingPilot::Options{.hands = climbingHands});
    Tell("climbing course: the automatic run, with the %s",
         climbingHands == ClimbingPilot::Hands::Keyboard ? "keyboard and mouse" : "gamepad");
  }
  climbing_->BeforeFrame(world);
  std::string news = climbing_->TakeNews();
  if (!news.empty()) Tell("%s", news.c_str());
}

void AutoPlayer::PlayCourse(platform::World& world, std::int64_t frame) {
  if (!course_ || !course_->ready()) {
    course_.emplace(world);
    if (!course_->ready()) return;
    Tell("obstacle course: walking to the platforms with the scripted axes");
  }
  const Vec2 axes = course_->Axes();
  input_.At(frame).Axis("Horizontal", axes.x).Axis("Vertical", axes.y);
  if (course_->phase() != course_phase_) {
    course_phase_ = course_->phase();
    static constexpr const char* kPhases[] = {"to the gap's edge", "waiting for the platform", "boarding",
                                              "riding",  "crossing the turntables", "waiting for the hammer",
                                              "running under the hammer", "on the walkway", "to the goal",
                                              "standing on a trap door"};
    Tell("obstacle course: %s", kPhases[static_cast<int>(course_phase_)]);
  }
}

void AutoPlayer::Tap(std::int64_t frame, Vec2 at) {
  Lift(frame);
  input_.At(frame + 1).Tap(0, at);
}

// The visit, while it runs: nothing when the menu is not up yet, else whether a tap was made.
std::optional<bool> AutoPlayer::VisitScreen(platform::World& world, std::int64_t frame) {
  const Screen& screen = kScreens[static_cast<std::size_t>(visit_)];
  const double now = world.time().timeAsDouble();
  if (visit_step_ == VisitStep::Menu) {
    SceneObject* open = Shown(kVisitButton);
    if (!Tappable(open)) {
      visit_seen_.reset();
      return std::nullopt;
    }
    const Vec2 at = Centre(*open);
    if (!Reaches(world, *open, at)) return std::nullopt;
    if (!visit_seen_) visit_seen_ = now;
    if (now - *visit_seen_ < kReaction) return false;
    Tap(frame, at);
    visit_step_ = VisitStep::Open;
    visit_seen_.reset();
    visit_tapped_ = now;
    Tell("visiting the %.*s: tapping %s at (%.0f, %.0f)", static_cast<int>(screen.name.size()), screen.name.data(),
         screen.button, static_cast<double>(at.x), static_cast<double>(at.y));
    return true;
  }
  SceneObject* panel = Shown(kVisitPanel);
  if (visit_step_ == VisitStep::Closing && panel == nullptr) {
    visit_step_ = VisitStep::Done;
    Tell("%s closed", screen.panel);
    return std::nullopt;
  }
  if (panel == nullptr) {
    // The tap did nothing: the menu button is tried again after a while.
    if (now - visit_tapped_ >= kTapAgain) visit_step_ = VisitStep::Menu;
    return false;
  }
  if (visit_step_ == VisitStep::Closing) {
    if (now - visit_tapped_ >= kTapAgain) visit_step_ = VisitStep::Open;
    return false;
  }
  if (!visit_seen_) {
    visit_seen_ = now;
    Tell("%s shown", screen.panel);
  }
  if (visit_step_ == VisitStep::Open && screen.use != nullptr && now - *visit_seen_ >= kReaction) {
    visit_step_ = VisitStep::Used;  // once, whether or not it can be tapped
    platform::Transform* use = panel->transform().Find(screen.use);
    if (use != nullptr && Tappable(&use->gameObject())) {
      const Vec2 at = Centre(use->gameObject());
      if (Reaches(world, use->gameObject(), at)) {
        Tap(frame, at);
        Tell("tapping %s at (%.0f, %.0f)", use->gameObject().name.c_str(), static_cast<double>(at.x),
             static_cast<double>(at.y));
        return true;
      }
    }
  }
  if (now - *visit_seen_ < screen.stay) return false;
  platform::Transform* close = panel->transform().Find(screen.close);
  if (close == nullptr || !Tappable(&close->gameObject())) {
    visit_step_ = VisitStep::Done;  // no way to close it: it stays open
    return std::nullopt;
  }
  const Vec2 at = Centre(close->gameObject());
  if (!Reaches(world, close->gameObject(), at)) return std::nullopt;  // something over it
  Tap(frame, at);
  visit_step_ = VisitStep::Closing;
  visit_tapped_ = now;
  Tell("tapping %s at (%.0f, %.0f)", close->gameObject().name.c_str(), static_cast<double>(at.x),
       static_cast<double>(at.y));
  return true;
}

bool AutoPlayer::TapButtons(platform::World& world, std::int64_t frame) {
  const double now = world.time().timeAsDouble();
  // While the screen fades, a player waits for it to clear.
  const SceneObject* fader = Shown(kFader);
  const auto* cover = fader != nullptr ? fader->GetComponent<platform::Image>() : nullptr;
  const bool covered = cover != nullptr && cover->enabled() && fader->activeInHierarchy();
  if (visit_step_ != VisitStep::None && visit_step_ != VisitStep::Done) {
    if (covered) return false;
    if (const std::optional<bool> tapped = VisitScreen(world, frame)) return *tapped;
  }
  for (std::size_t i = 0; i < std::size(kButtons); ++i) {
    const char* name = kButtons[i];
    SceneObject* button = Shown(i);
    if (!Tappable(button)) {
      // Hidden again: the next showing may be tapped.
      last_tap_[i].reset();
      seen_[i].reset();
      continue;
    }
    if (covered) return false;
    // A tap that did nothing is tried again after a while. (A tapped button was seen long
    // enough already, so whether it can be seen now changes nothing until then.)
    if (last_tap_[i] && now - *last_tap_[i] < kTapAgain) continue;
    const Vec2 at = Centre(*button);
    if (!Reaches(world, *button, at)) continue;  // under another screen: the player cannot see it
    // A player looks before tapping.
    if (!seen_[i]) seen_[i] = now;
    if (now - *seen_[i] < kReaction) return false;
    Tap(frame, at);
    last_tap_[i] = now;
    const int level = std::string_view(name) == "PlayButton" ? LevelOnScreen() : -1;
    if (level >= 0)
      Tell("tapping %s at (%.0f, %.0f) to start LEVEL %d", name, static_cast<double>(at.x), static_cast<double>(at.y),
           level + 1);
    else
      Tell("tapping %s at (%.0f, %.0f)", name, static_cast<double>(at.x), static_cast<double>(at.y));
    return true;
  }
  return false;
}

void AutoPlayer::BeforeFrame(platform::World& world) {
  const std::int64_t frame = world.time().frameCount() + 1;
  if (world.activeSceneName() == content::climbing::kScene) return PlayClimbing(world);
  if (world.activeSceneName() == content::obstacles::kScene) return PlayCourse(world, frame);
  Refresh(world);
  const SceneObject* complete = Shown(kCompletePanel);
  const bool shown = complete != nullptr && complete->activeInHierarchy();
  if (shown && !complete_shown_) {
    ++levels_finished_;
    Tell("level complete panel shown (%d so far)", levels_finished_);
    complete_shown_ = true;
    return;
  }
  complete_shown_ = shown;
  if (TapButtons(world, frame)) return;
  const SceneObject* play = Shown(kGamePlayPanel);
  if (play != nullptr && play->activeInHierarchy())
    Steer(world, frame);
  else
    Lift(frame);
}

void AutoPlayer::Steer(platform::World& world, std::int64_t frame) {
  SceneObject* ball = Shown(kBall);
  platform::Camera* camera = MainCamera();
  LevelSpawner* spawner = LevelSpawner::Instance.get();
  SceneObject* level = spawner != nullptr ? spawner->currentLevelObject() : nullptr;
  const int index = LevelOnScreen();
  if (ball == nullptr || camera == nullptr || level == nullptr || index < 0) return Lift(frame);
  const std::vector<Vec3>& local = content::LevelPath(index);
  if (local.size() < 2) return Lift(frame);

  const float dt = world.time().deltaTime() > 0.0f ? world.time().deltaTime() : world.time().fixedDeltaTime();
  const Vec3 pos = ball->transform().position();
  if (level != level_.get()) {
    level_ = *level;
    segment_ = 0;
    seen_ball_ = false;
  }
  const Vec3 velocity = seen_ball_ ? (pos - last_ball_) / dt : Vec3(0.0f);
  last_ball_ = pos;
  seen_ball_ = true;
  // A respawn puts the ball back: start the search over when it jumps.
  if (math::Magnitude(velocity) > 40.0f) segment_ = 0;

  // The centre line in the world moves only with the level.
  const platform::Mat4 pose = level->transform().localToWorldMatrix();
  std::vector<Vec3>& path = path_;
  if (level != path_level_.get() || index != path_index_ || pose != path_pose_) {
    path_level_ = *level;
    path_index_ = index;
    path_pose_ = pose;
    path.clear();
    for (const Vec3& p : local) path.push_back(math::TransformPoint(pose, p));
  }

  // The nearest point of the centre line, searching forward from the segment in play, and the
  // point kLookAhead on from there to head for; slower where the course bends ahead.
  const course::PathPoint nearest = course::Nearest(path, segment_, pos);
  segment_ = nearest.segment;
  const Vec3 target = course::LookAhead(path, nearest, kLookAhead);
  Vec3 heading = math::Normalize(math::Flatten(target - pos));
  if (steerOff) heading = math::Normalize(math::Cross(math::kUp, heading));
  const Vec3 wanted = heading * course::BendSpeed(path, nearest.segment, kCruise);
  const Vec3 push = math::Flatten(wanted - velocity);

  // The push, as the player sees it: right and up on the screen are the camera's right and
  // its forward along the ground.
  const platform::Transform& view = camera->transform();
  const Vec3 right = math::Normalize(math::Flatten(view.right()));
  const Vec3 ahead = math::Normalize(math::Flatten(view.forward()));
  Vec2 swipe(math::Dot(push, right), math::Dot(push, ahead));
  const float strength = glm::length(swipe);
  swipe = strength > 0.6f ? swipe / strength * kSwipe : Vec2(0.0f);

  const double now = world.time().timeAsDouble();
  if (finger_down_ && now - stroke_start_ > kStroke) Lift(frame);
  if (!finger_down_) {
    anchor_ = Vec2(static_cast<float>(world.screen().width) * 0.5f, static_cast<float>(world.screen().height) * 0.35f);
    input_.At(frame).TouchBegin(0, anchor_);
    finger_down_ = true;
    stroke_start_ = now;
    return;
  }
  // A finger never holds perfectly still: the small wobble keeps the touch moving.
  jitter_ = 1 - jitter_;
  input_.At(frame).TouchMove(0, anchor_ + swipe + Vec2(static_cast<float>(jitter_), 0.0f));
}

}  // namespace app
