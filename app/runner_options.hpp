#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/flags.hpp"

namespace app {

// What a run of the game was asked to do: the flags of both executables, read from one table.
struct RunnerOptions {
  std::optional<float> seconds;  // the headless runner's default is kDefaultSeconds; the window runs on
  std::string data_dir;          // empty: the device's default data folder
  bool tap_accept = true;
  bool autoplay = false;
  std::string visit;  // a screen the automatic player opens from the menu first; empty: none
  std::string scene;  // a registered scene to boot straight into; empty: the boot scene
  std::string clip;   // with --scene anim-gallery, the clip the gallery holds on
  std::string write_pad_script;  // with the climbing course's automatic run: its gamepad input goes there
  bool verbose = false;
  bool profile = false;
  bool headless = false;
  bool help = false;
  // The window's own.
  int width = 540;
  int height = 960;
  std::string screenshot;
  std::optional<float> at;
  std::optional<float> frame_time;  // a fixed frame time in place of the real one
  std::string camera;               // empty: the default rig
  bool debug_draw = false;          // start with the debug view on
  std::string pad_script;           // the text of --pad-script's file; empty: no virtual controller
  std::string pad_script_file;
};

inline constexpr double kMaxRunSeconds = 86400.0;  // a day of game time, 4.32 million frames
inline constexpr float kDefaultSeconds = 12.0f;
inline constexpr double kMaxFrameTime = 0.1;  // a stall (a dragged window) is not a jump in game time

// The one flag table: the desktop game and the headless runner both parse it and print it.
std::span<const Flag<RunnerOptions>> RunnerFlags();
Parsed<RunnerOptions> ParseRunnerArgs(int argc, const char* const* argv);
std::string RunnerHelp();
// The first flag given that needs the window, for the headless runner to refuse; or nothing.
std::optional<std::string> WindowFlagGiven(const Parsed<RunnerOptions>& parsed);
// The arguments without the flags that need the window (and their values), for a hand-over to
// the headless runner. `argv[0]` is left out.
std::vector<std::string> ArgsWithoutWindowFlags(int argc, const char* const* argv);

}  // namespace app
