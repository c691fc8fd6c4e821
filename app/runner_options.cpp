#include "app/runner_options.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "app/visit_screens.hpp"

namespace app {

namespace fs = std::filesystem;

std::span<const Flag<RunnerOptions>> RunnerFlags() {
  static const Flag<RunnerOptions> flags[] = {
      {"--seconds", "S", "how long to run, in seconds of game time (0 to 86400; default 12)",
       [](RunnerOptions& o, std::string_view v) -> std::optional<std::string> {
         const std::optional<double> s = ParseNumber(v, 0.0, kMaxRunSeconds);
         if (!s) return std::string("'").append(v).append("' is not a number of seconds from 0 to 86400");
         o.seconds = static_cast<float>(*s);
         return std::nullopt;
       }},
      {"--data-dir", "DIR", "keep the save data in DIR instead of the default data folder",
       [](RunnerOptions& o, std::string_view v) -> std::optional<std::string> {
         if (v.empty()) return std::string("the folder name is empty");
         o.data_dir = v;
         return std::nullopt;
       }},
      Switch<RunnerOptions>("--no-tap", "leave the privacy panel alone instead of tapping Accept",
                            &RunnerOptions::tap_accept, false),
      Switch<RunnerOptions>("--autoplay", "play the game with the automatic player: launch, steer to each finish, "
                            "take no-thanks, open the chests", &RunnerOptions::autoplay),
      {"--visit", "NAME", "with --autoplay, first open the NAME screen from the menu (shop, daily or wheel), look at "
       "it for 3 s and close it",
       [](RunnerOptions& o, std::string_view v) -> std::optional<std::string> {
         if (!IsVisitScreen(v)) return std::string("'").append(v).append("' is not shop, daily or wheel");
         o.visit = v;
         return std::nullopt;
       }},
      Switch<RunnerOptions>("--verbose", "also print the save record as JSON, once, at the end of the run",
                            &RunnerOptions::verbose),
      Switch<RunnerOptions>("--profile", "print how long each stage of the frame took, at the end of the run",
                            &RunnerOptions::profile),
      {"--scene", "NAME", "run the scene NAME in place of the game: anim-gallery (the figure's clips)",
       [](RunnerOptions& o, std::string_view v) -> std::optional<std::string> {
         if (v != "anim-gallery") return std::string("'").append(v).append("' is not anim-gallery");
         o.scene = v;
         return std::nullopt;
       }},
      {"--clip", "NAME", "with --scene anim-gallery, hold the gallery on the clip NAME",
       [](RunnerOptions& o, std::string_view v) -> std::optional<std::string> {
         if (v.empty()) return std::string("the clip name is empty");
         o.clip = v;
         return std::nullopt;
       }},
      Switch<RunnerOptions>("--help", "print this help and exit", &RunnerOptions::help),
  };
  return flags;
}

Parsed<RunnerOptions> ParseRunnerArgs(int argc, const char* const* argv) {
  Parsed<RunnerOptions> parsed = ParseFlags(RunnerFlags(), argc, argv);
  if (parsed.ok() && !parsed.options.visit.empty() && !parsed.options.autoplay)
    parsed.error = "--visit needs --autoplay";
  if (parsed.ok() && !parsed.options.clip.empty() && parsed.options.scene != "anim-gallery")
    parsed.error = "--clip needs --scene anim-gallery";
  return parsed;
}

std::string RunnerHelp() {
  return FlagHelp(RunnerFlags(), "./run-game.sh") +
         "\nRuns the game headless with a fixed time step: boots it, taps Accept on the privacy\n"
         "panel and plays on for the given time, printing each step. ./run-game.sh builds the\n"
         "runner and passes these flags to it.\n";
}

std::optional<std::string> DataFolderProblem(const std::string& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec || !fs::is_directory(folder)) {
    return "cannot make the data folder '" + folder + "': " +
           (ec ? ec.message() : std::string("something else is in the way"));
  }
  // Unique to this process, so two runs sharing a folder do not trip over each other's probe.
  const fs::path probe = fs::path(folder) / std::string(".write-check-").append(std::to_string(::getpid()));
  std::FILE* file = std::fopen(probe.c_str(), "wb");
  bool written = file != nullptr;
  int error = errno;
  if (file != nullptr) {
    written = std::fputs("ok\n", file) >= 0;
    if (!written) error = errno;
    if (std::fclose(file) != 0 && written) {
      written = false;
      error = errno;
    }
    fs::remove(probe, ec);
  }
  if (!written) return "cannot write in the data folder '" + folder + "': " + std::strerror(error);
  return std::nullopt;
}

}  // namespace app
