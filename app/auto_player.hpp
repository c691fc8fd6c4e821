#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/climbing_pilot.hpp"
#include "app/course_pilot.hpp"
#include "platform/core/world.hpp"
#include "platform/input/scripted_input.hpp"

namespace platform {
class Camera;
}

namespace app {

// Plays the game as a person would, through scripted touches only: it taps the buttons a player
// taps (Accept, launch, no-thanks, the chests and the way out of the chest room) and steers the
// ball with swipes, reading the ball on screen through the camera's view and following the
// course's centre line from the level data.
//
// It looks the screens' objects up once and keeps them: again after a scene load, when one of
// them is gone, and when the ad layer first comes up (the one screen made after its scene).
//
// On the climbing course it hands over to the course's automatic run (ClimbingPilot), with the
// keyboard and mouse or, told to, the gamepad.
class AutoPlayer {
 public:
  explicit AutoPlayer(platform::ScriptedInput& input);

  // Call once before every world step.
  void BeforeFrame(platform::World& world);

  // Steers off the course's side instead of along it, as a careless player would.
  bool steerOff = false;
  // The hands on the climbing course.
  ClimbingPilot::Hands climbingHands = ClimbingPilot::Hands::Keyboard;
  const ClimbingPilot* climbingPilot() const { return climbing_ ? &*climbing_ : nullptr; }
  // The climbing run's gamepad input so far (with climbingHands the gamepad), as a --pad-script
  // file at `path`; false when it cannot be written.
  bool WritePadScript(const std::string& path) const;
  // On the menu, before the first launch: opens one of kVisitScreens with its menu button,
  // looks at it for a few seconds and closes it again, then plays on as usual. False for a
  // name that is not one of them.
  bool Visit(std::string_view screen);
  // What the player saw and did, one line per moment worth telling ("" when nothing new).
  std::string TakeNews();
  int levelsFinished() const { return levels_finished_; }

 private:
  // Every object of one name (or tag), inactive ones too, oldest first: the first of them that
  // is active is the one on the screen.
  struct Watch {
    std::string_view key;
    bool tag = false;
    std::vector<platform::Ref<platform::SceneObject>> objects;
  };
  enum class VisitStep { None, Menu, Open, Used, Closing, Done };  // Used: the screen's own button tapped

  void Refresh(platform::World& world);
  platform::SceneObject* Shown(std::size_t watch) const;
  platform::Camera* MainCamera() const;
  int LevelOnScreen();
  [[gnu::format(printf, 2, 3)]] void Tell(const char* format, ...);
  bool TapButtons(platform::World& world, std::int64_t frame);
  std::optional<bool> VisitScreen(platform::World& world, std::int64_t frame);
  void Tap(std::int64_t frame, platform::Vec2 at);
  void Steer(platform::World& world, std::int64_t frame);
  void Lift(std::int64_t frame);
  void PlayClimbing(platform::World& world);
  void PlayCourse(platform::World& world, std::int64_t frame);

  platform::ScriptedInput& input_;
  std::optional<CoursePilot> course_;
  std::optional<ClimbingPilot> climbing_;
  CoursePilot::Phase course_phase_ = CoursePilot::Phase::ToEdge;
  std::vector<Watch> watches_;
  std::vector<platform::Transform*> scan_;  // scratch for Refresh
  std::int64_t scene_loads_ = -1;
  std::uint64_t structure_seen_ = 0;  // the world's structure version Refresh last looked at
  // Per button: the game time of its last tap and the time it came into view, while it shows.
  std::vector<std::optional<double>> last_tap_;
  std::vector<std::optional<double>> seen_;
  // The course's centre line in the world, for the level, level index and level pose it was
  // made from.
  std::vector<platform::Vec3> path_;
  platform::Ref<platform::SceneObject> path_level_;
  int path_index_ = -1;
  platform::Mat4 path_pose_{0.0f};
  // The level label as last read, and the index it gave.
  std::string label_text_;
  int label_level_ = -1;
  bool finger_down_ = false;
  double stroke_start_ = 0.0;
  platform::Vec2 anchor_{0.0f};
  platform::Vec3 last_ball_{0.0f};
  bool seen_ball_ = false;
  std::size_t segment_ = 0;
  platform::Ref<platform::SceneObject> level_;  // the level instance being steered through
  bool complete_shown_ = false;
  int levels_finished_ = 0;
  int jitter_ = 0;
  // The screen to visit from the menu and how far the visit has got.
  int visit_ = -1;
  VisitStep visit_step_ = VisitStep::None;
  std::optional<double> visit_seen_;  // when the step's button or panel came into view
  double visit_tapped_ = 0.0;
  std::string news_;
};

}  // namespace app
