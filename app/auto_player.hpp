#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/core/world.hpp"
#include "platform/input/scripted_input.hpp"

namespace app {

// Plays the game as a person would, through scripted touches only: it taps the buttons a player
// taps (Accept, launch, no-thanks, the chests and the way out of the chest room) and steers the
// ball with swipes, reading the ball on screen through the camera's view and following the
// course's centre line from the level data.
class AutoPlayer {
 public:
  explicit AutoPlayer(platform::ScriptedInput& input) : input_(input) {}

  // Call once before every world step.
  void BeforeFrame(platform::World& world);

  // Steers off the course's side instead of along it, as a careless player would.
  bool steerOff = false;
  // What the player saw and did, one line per moment worth telling ("" when nothing new).
  std::string TakeNews();
  int levelsFinished() const { return levels_finished_; }

 private:
  bool TapButtons(platform::World& world, std::int64_t frame);
  void Steer(platform::World& world, std::int64_t frame);
  void Lift(std::int64_t frame);

  platform::ScriptedInput& input_;
  // Looked up by the names' literals every frame, without making strings of them.
  std::map<std::string, double, std::less<>> last_tap_;  // button name -> game time of its last tap
  std::map<std::string, double, std::less<>> seen_;      // button name -> game time it came into view
  std::vector<platform::Vec3> path_;                     // the course's centre line in the world
  bool finger_down_ = false;
  double stroke_start_ = 0.0;
  platform::Vec2 anchor_{0.0f};
  platform::Vec3 last_ball_{0.0f};
  bool seen_ball_ = false;
  std::size_t segment_ = 0;
  const void* level_ = nullptr;  // the level instance being steered through
  bool complete_shown_ = false;
  int levels_finished_ = 0;
  int jitter_ = 0;
  std::string news_;
};

}  // namespace app
