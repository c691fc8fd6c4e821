#include "app/auto_player.hpp"

#include <cmath>
#include <cstdio>
#include <string_view>
#include <vector>

#include "content/levels.hpp"
#include "game/state/level_spawner.hpp"
#include "platform/core/camera.hpp"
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

// The buttons a player taps, first match wins: a test ad's close button before all. A tap that
// did nothing (an ad came up over the button) is tried again while the button still shows.
constexpr const char* kButtons[] = {
    "CloseButton", "AcceptButton",   "ChestNoThanksButton",  "Chest1",     "Chest2",
    "Chest3",      "NoThanksButton", "ReviveNoThanksButton", "DropButton", "PlayButton",
};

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

// "LEVEL 07" on the play display reads as index 6; -1 when there is no number.
int LevelOnScreen(const platform::World& world) {
  const SceneObject* label = world.Find("LevelLabel");
  const auto* text = label != nullptr ? label->GetComponent<platform::Text>() : nullptr;
  if (text == nullptr) return -1;
  int number = 0;
  if (std::sscanf(text->text.c_str(), "LEVEL %d", &number) != 1) return -1;
  return number - 1;
}

}  // namespace

std::string AutoPlayer::TakeNews() { return std::exchange(news_, {}); }

void AutoPlayer::Lift(std::int64_t frame) {
  if (!finger_down_) return;
  input_.At(frame).TouchEnd(0);
  finger_down_ = false;
}

bool AutoPlayer::TapButtons(platform::World& world, std::int64_t frame) {
  const double now = world.time().timeAsDouble();
  // While the screen fades, a player waits for it to clear.
  const SceneObject* fader = world.Find("Fader");
  const auto* cover = fader != nullptr ? fader->GetComponent<platform::Image>() : nullptr;
  const bool covered = cover != nullptr && cover->enabled() && fader->activeInHierarchy();
  // The bonus board fills the player's view while it is up: only its own buttons count then.
  const bool bonus = world.Find("PinBallStage") != nullptr;
  for (const char* name : kButtons) {
    SceneObject* button = world.Find(name);
    if (bonus && std::string_view(name) == "PlayButton") continue;
    if (!Tappable(button)) {
      // Hidden again: the next showing may be tapped.
      if (auto it = last_tap_.find(name); it != last_tap_.end()) last_tap_.erase(it);
      if (auto it = seen_.find(name); it != seen_.end()) seen_.erase(it);
      continue;
    }
    if (covered) return false;
    const Vec2 at = Centre(*button);
    if (!Reaches(world, *button, at)) continue;  // under another screen: the player cannot see it
    // A player looks before tapping.
    auto shown = seen_.find(name);
    if (shown == seen_.end()) shown = seen_.emplace(name, now).first;
    const double seen = shown->second;
    if (now - seen < kReaction) return false;
    // A tap that did nothing is tried again after a while.
    auto last = last_tap_.find(name);
    if (last != last_tap_.end() && now - last->second < kTapAgain) continue;
    Lift(frame);
    input_.At(frame + 1).Tap(0, at);
    last_tap_[name] = now;
    char line[160];
    std::snprintf(line, sizeof line, "tapping %s at (%.0f, %.0f)", name, static_cast<double>(at.x),
                  static_cast<double>(at.y));
    news_ = line;
    if (const int level = LevelOnScreen(world); level >= 0 && std::string_view(name) == "PlayButton")
      news_ += std::string(" to start LEVEL ").append(std::to_string(level + 1));
    return true;
  }
  return false;
}

void AutoPlayer::BeforeFrame(platform::World& world) {
  const std::int64_t frame = world.time().frameCount() + 1;
  const SceneObject* complete = world.Find("CompletePanel");
  const bool shown = complete != nullptr && complete->activeInHierarchy();
  if (shown && !complete_shown_) {
    ++levels_finished_;
    news_ = std::string("level complete panel shown (").append(std::to_string(levels_finished_)).append(" so far)");
    complete_shown_ = true;
    return;
  }
  complete_shown_ = shown;
  if (TapButtons(world, frame)) return;
  const SceneObject* play = world.Find("GamePlayPanel");
  if (play != nullptr && play->activeInHierarchy())
    Steer(world, frame);
  else
    Lift(frame);
}

void AutoPlayer::Steer(platform::World& world, std::int64_t frame) {
  SceneObject* ball = world.FindWithTag("Player");
  platform::Camera* camera = platform::Camera::main(world);
  LevelSpawner* spawner = LevelSpawner::Instance.get();
  SceneObject* level = spawner != nullptr ? spawner->currentLevelObject() : nullptr;
  const int index = LevelOnScreen(world);
  if (ball == nullptr || camera == nullptr || level == nullptr || index < 0) return Lift(frame);
  const std::vector<Vec3>& local = content::LevelPath(index);
  if (local.size() < 2) return Lift(frame);

  const float dt = world.time().deltaTime() > 0.0f ? world.time().deltaTime() : world.time().fixedDeltaTime();
  const Vec3 pos = ball->transform().position();
  if (level != level_) {
    level_ = level;
    segment_ = 0;
    seen_ball_ = false;
  }
  const Vec3 velocity = seen_ball_ ? (pos - last_ball_) / dt : Vec3(0.0f);
  last_ball_ = pos;
  seen_ball_ = true;
  // A respawn puts the ball back: start the search over when it jumps.
  if (math::Magnitude(velocity) > 40.0f) segment_ = 0;

  std::vector<Vec3>& path = path_;
  path.clear();
  for (const Vec3& p : local) path.push_back(level->transform().TransformPoint(p));

  // The nearest point of the centre line, searching forward from the segment in play.
  float best = 1e30f;
  std::size_t best_segment = segment_;
  float best_t = 0.0f;
  for (std::size_t i = segment_; i + 1 < path.size() && i < segment_ + 3; ++i) {
    const Vec3 a = math::Flatten(path[i]), b = math::Flatten(path[i + 1]);
    const Vec3 ab = b - a;
    const float t = math::Clamp01(math::Dot(math::Flatten(pos) - a, ab) / std::max(math::Dot(ab, ab), 1e-6f));
    const float d = math::Distance(a + ab * t, math::Flatten(pos));
    if (d < best) {
      best = d;
      best_segment = i;
      best_t = t;
    }
  }
  segment_ = best_segment;
  // Walk kLookAhead on from there; past the end the course goes straight on.
  Vec3 target;
  float left = kLookAhead;
  std::size_t i = best_segment;
  Vec3 from = math::Lerp(path[i], path[i + 1], best_t);
  while (true) {
    const Vec3 to = path[i + 1];
    const float length = math::Distance(from, to);
    if (left <= length || i + 2 >= path.size()) {
      const Vec3 dir = math::Normalize(math::Flatten(to - path[i]));
      target = left <= length ? from + math::Normalize(to - from) * left : to + dir * (left - length);
      break;
    }
    left -= length;
    from = to;
    ++i;
  }
  Vec3 heading = math::Normalize(math::Flatten(target - pos));
  if (steerOff) heading = math::Normalize(math::Cross(math::kUp, heading));
  // Slower where the course bends ahead.
  float speed = kCruise;
  if (best_segment + 2 < path.size()) {
    const Vec3 now_dir = math::Normalize(math::Flatten(path[best_segment + 1] - path[best_segment]));
    const Vec3 next_dir = math::Normalize(math::Flatten(path[best_segment + 2] - path[best_segment + 1]));
    speed *= 0.6f + 0.4f * std::max(0.0f, math::Dot(now_dir, next_dir));
  }
  const Vec3 wanted = heading * speed;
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
