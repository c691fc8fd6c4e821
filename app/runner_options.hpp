#pragma once

#include <optional>
#include <span>
#include <string>

#include "app/flags.hpp"

namespace app {

// What the headless runner was asked to do.
struct RunnerOptions {
  float seconds = 12.0f;
  std::string data_dir;  // empty: the device's default data folder
  bool tap_accept = true;
  bool autoplay = false;
  std::string visit;  // a screen the automatic player opens from the menu first; empty: none
  bool verbose = false;
  bool profile = false;
  bool help = false;
  std::string scene;  // "anim-gallery": that scene in place of the boot; empty: the game
  std::string clip;   // with --scene anim-gallery, the clip it holds on
};

inline constexpr double kMaxRunSeconds = 86400.0;  // a day of game time, 4.32 million frames

std::span<const Flag<RunnerOptions>> RunnerFlags();
Parsed<RunnerOptions> ParseRunnerArgs(int argc, const char* const* argv);
std::string RunnerHelp();

// Why the app's data folder cannot be used (it cannot be made, or nothing can be written in
// it), or nothing when it can. Probes with a file of its own, removed again.
std::optional<std::string> DataFolderProblem(const std::string& folder);

}  // namespace app
