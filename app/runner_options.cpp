/*
 * Defines the runner's command line as one table of flags and answers questions about it. Parsing
 * runs in two stages: each row's function checks and stores its own value, then ParseRunnerArgs
 * checks the combinations. The help text, the search for window flags and the filtering of
 * arguments read the same table, so they follow when a row changes. The functions that store a
 * value return an error text and leave their option alone when the value is bad.
 */
#include "app/runner_options.hpp"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>

#include "app/visit_screens.hpp"
#include "content/climbing/climbing.hpp"
#include "content/content.hpp"

namespace app {

namespace {

// Seconds of game time from 0 to `max`, through the flag's apply.
std::optional<std::string> SetSeconds(std::optional<float>& out, std::string_view v, double max) {
  // The lower bound is inclusive, so 0 seconds is accepted.
  const std::optional<double> s = ParseNumber(v, 0.0, max);
  if (!s) {
    char range[64];
    // %g prints a whole limit without decimals: 86400, not 86400.000000.
    std::snprintf(range, sizeof range, "%g", max);
    return std::string("'").append(v).append("' is not a number of seconds from 0 to ").append(range);
  }
  out = static_cast<float>(*s);
  return std::nullopt;
}

// The flag with exactly this name, or null for anything else, such as a flag's value or a misspelt
// flag. The pointer stays valid because the table is static.
const Flag<RunnerOptions>* Find(std::string_view name) {
  for (const Flag<RunnerOptions>& f : RunnerFlags())
    if (f.name == name) return &f;
  return nullptr;
}

}  // namespace

// A new flag is one row here; mark it Window(...) when only the window can serve it.
std::span<const Flag<RunnerOptions>> RunnerFlags() {
  // Built on the first call and kept until the program ends, so the span returned here and the
  // pointers Find hands out do not dangle.
  static const Flag<RunnerOptions> flags[] = {
      {"--seconds", "S", "how long to run, in seconds of game time (0 to 86400; headless default 12, the window "
       "runs until closed)",
       [](RunnerOptions& o, std::string_view v) { return SetSeconds(o.seconds, v, kMaxRunSeconds); }},
      {"--data-dir", "DIR", "keep the save data and the run logs in DIR instead of the default data folder",
       [](RunnerOptions& o, std::string_view v) -> std::optional<std::string> {
         // An empty value can reach this point: the parser only checks that another argument
         // follows, and "" is one.
         if (v.empty()) return std::string("the folder name is empty");
         o.data_dir = v;
         return std::nullopt;
       }},
      Switch<RunnerOptions>("--autoplay", "play the game with the automatic player: launch, steer to each finish, "
                            "take no-thanks, open the chests", &RunnerOptions::autoplay),
      {"--visit", "NAME", "with --autoplay, first open the NAME screen from the menu (shop, daily or wheel), look at "
       "it (3 s; the wheel after one spin, 9 s) and close it",
       [](RunnerOptions& o, std::string_view v) -> std::optional<std::string> {
         if (!IsVisitScreen(v)) return std::string("'").append(v).append("' is not shop, daily or wheel");
         o.visit = v;
         return std::nullopt;
       }},
      Switch<RunnerOptions>("--no-tap", "headless: leave the privacy panel alone instead of tapping Accept",
                            &RunnerOptions::tap_accept, false),
      Switch<RunnerOptions>("--verbose", "also print the game's information lines (the run log has them all), and "
                            "the save record once at the end", &RunnerOptions::verbose),
      {"--scene", "NAME", "boot straight into the scene registered as NAME (such as climbing, the climbing course) "
       "instead of the boot scene",
       [](RunnerOptions& o, std::string_view v) -> std::optional<std::string> {
         if (v.empty()) return std::string("the scene name is empty");
         // Stores the name the content gives back, not the typed one; ParseRunnerArgs compares
         // this field with the content's scene constants.
         o.scene = content::SceneByFlagName(v);
         return std::nullopt;
       }},
      {"--write-pad-script", "FILE", "with --autoplay --scene climbing: run the climbing course with the gamepad alone "
       "and write its input to FILE at the end, a script for --pad-script",
       [](RunnerOptions& o, std::string_view v) -> std::optional<std::string> {
         if (v.empty()) return std::string("the file name is empty");
         o.write_pad_script = v;
         return std::nullopt;
       }},
      {"--clip", "NAME", "with --scene anim-gallery, hold the gallery on the clip NAME",
       [](RunnerOptions& o, std::string_view v) -> std::optional<std::string> {
         if (v.empty()) return std::string("the clip name is empty");
         // This acts on the gallery during parsing, before the scene is known. Whether the right
         // scene was chosen is checked later, in ParseRunnerArgs.
         if (!content::SetGalleryClip(v)) return std::string("'").append(v).append("' is not one of the figure's clips");
         o.clip = v;
         return std::nullopt;
       }},
      Switch<RunnerOptions>("--profile", "print how long each stage of the frame took, at the end of the run",
                            &RunnerOptions::profile),
      Switch<RunnerOptions>("--headless", "run the headless runner even when a display is there",
                            &RunnerOptions::headless),
      Window<RunnerOptions>({"--size", "WxH", "the window's size in pixels (64 to 8192 each; default 540x960)",
              [](RunnerOptions& o, std::string_view v) -> std::optional<std::string> {
                // from_chars, not scanf: a number past int is refused rather than wrapped into range.
                int w = 0, h = 0;
                const char* end = v.data() + v.size();
                const auto [w_end, w_error] = std::from_chars(v.data(), end, w);
                // For "800x600" w is 800 and w_end points at the 'x'. For "800" w_end equals
                // `end`, and testing that first keeps *w_end from reading past the text.
                const bool by = w_error == std::errc() && w_end != end && *w_end == 'x';
                // Without the 'x' there is no second number to read; the empty result is a filler,
                // since `!by` already refuses the value below.
                const auto [h_end, h_error] = by ? std::from_chars(w_end + 1, end, h) : std::from_chars_result{};
                // h_end must reach the end, so "800x600px" is refused. from_chars accepts a minus
                // sign, and the lower limit turns "-800x600" away.
                if (!by || h_error != std::errc() || h_end != end || w < 64 || h < 64 || w > 8192 || h > 8192)
                  return std::string("'").append(v).append("' is not WxH with each from 64 to 8192");
                // Both fields are set together, after both numbers have passed, so a bad height
                // cannot leave a new width behind.
                o.width = w;
                o.height = h;
                return std::nullopt;
              }}),
      Window<RunnerOptions>({"--screenshot", "FILE", "write a PNG of the frame at --at S seconds of game time to FILE and exit",
              [](RunnerOptions& o, std::string_view v) -> std::optional<std::string> {
                if (v.empty()) return std::string("the file name is empty");
                o.screenshot = v;
                return std::nullopt;
              }}),
      Window<RunnerOptions>({"--at", "S", "when to take the screenshot (fixed 0.02 s frames, so shots repeat)",
              [](RunnerOptions& o, std::string_view v) { return SetSeconds(o.at, v, kMaxRunSeconds); }}),
      Window<RunnerOptions>({"--frame-time", "S", "step every frame by S seconds (0 < S <= 0.1) instead of the real time",
              [](RunnerOptions& o, std::string_view v) -> std::optional<std::string> {
                // ParseNumber includes its lower bound, so 0 gets through here and is refused by
                // the test on `step`.
                const std::optional<double> s = ParseNumber(v, 0.0, kMaxFrameTime);
                // Checked as the float the frames step by: a tiny value is 0 there, and the game would stand still.
                const float step = s ? static_cast<float>(*s) : 0.0f;
                // Catches a failed parse as well, which left `step` at 0. An input of 1e-50 is a
                // valid double but becomes 0 as a float, so it is refused too.
                if (!(step > 0.0f)) return std::string("'").append(v).append("' is not seconds in (0, 0.1]");
                o.frame_time = step;
                return std::nullopt;
              }}),
      Window<RunnerOptions>({"--camera", "NAME", "the game camera rig: views (the default), chase, swipe-chase or free-look",
              [](RunnerOptions& o, std::string_view v) -> std::optional<std::string> {
                // The accepted names come from the content's list, while the help and the error
                // text spell them out by hand: a new rig means editing both texts.
                for (std::string_view rig : content::kCameraRigs) {
                  if (rig != v) continue;
                  o.camera = v;
                  return std::nullopt;
                }
                return std::string("'").append(v).append("' is not views, chase, swipe-chase or free-look");
              }}),
      Window<RunnerOptions>(Switch<RunnerOptions>("--debug-draw", "start with the debug view on: gizmos, debug lines "
                                                  "and the physics shapes (F3 toggles it)", &RunnerOptions::debug_draw)),
      Window<RunnerOptions>({"--pad-script", "FILE",
              "attach a virtual game controller and drive it from FILE: lines 'SECONDS CONTROL=VALUE ...' in game "
              "time with SDL's control names (leftx, lefty: -1 to 1, y down; lefttrigger: 0 to 1; a, start: 0 or 1)",
              [](RunnerOptions& o, std::string_view v) -> std::optional<std::string> {
                // Binary mode hands over the bytes as they are, with no line-end conversion.
                std::ifstream in{std::string(v), std::ios::binary};
                if (v.empty() || !in) return std::string("cannot read '").append(v).append("'");
                std::ostringstream text;
                text << in.rdbuf();
                // The script is read in full while parsing, so later edits to the file do not
                // affect this run.
                o.pad_script = text.str();
                // Marks the flag as given even when the file is empty and pad_script is too; the
                // check against --autoplay relies on it.
                o.pad_script_file = v;
                return std::nullopt;
              }}),
      Switch<RunnerOptions>("--help", "print this help and exit", &RunnerOptions::help),
  };
  return flags;
}

// The combinations are checked after the whole line is read, so the order of the flags does not
// matter: --clip may come before its --scene.
Parsed<RunnerOptions> ParseRunnerArgs(int argc, const char* const* argv) {
  Parsed<RunnerOptions> parsed = ParseFlags(RunnerFlags(), argc, argv);
  // After a bad flag the options are only partly filled, and the checks below could replace the
  // real error with a misleading one.
  if (!parsed.ok()) return parsed;
  const RunnerOptions& o = parsed.options;
  // Each failing check overwrites the message of the one before, so the last one is reported:
  // "--visit shop --at 3" complains about --at, not --visit.
  if (!o.visit.empty() && !o.autoplay) parsed.error = "--visit needs --autoplay";
  if (o.at && o.screenshot.empty()) parsed.error = "--at needs --screenshot";
  if (!o.screenshot.empty() && !o.at) parsed.error = "--screenshot needs --at";
  // The window stops at --seconds: a later --at would end the run without its screenshot.
  if (o.at && o.seconds && *o.at > *o.seconds) parsed.error = "--at is after --seconds: the run would end first";
  // Without --scene the field does not hold the gallery's name either, so --clip alone is refused.
  if (!o.clip.empty() && o.scene != content::kAnimGalleryScene) parsed.error = "--clip needs --scene anim-gallery";
  if (!o.write_pad_script.empty() && (!o.autoplay || o.scene != content::climbing::kScene))
    parsed.error = "--write-pad-script needs --autoplay --scene climbing";
  if (!o.pad_script_file.empty() && o.autoplay)
    parsed.error = "--pad-script needs the window's own input: leave out --autoplay";
  return parsed;
}

// The flag list comes from the table; the paragraph after it is fixed text and has to be kept in
// step with the runner by hand.
std::string RunnerHelp() {
  return FlagHelp(RunnerFlags(), "./run-game.sh") +
         "\nWith a display ./run-game.sh opens the game in a window; without one, or with --headless, it\n"
         "runs the game headless with a fixed time step: it boots, taps Accept on the privacy panel and\n"
         "plays on for the given time, printing each step. The game's whole log goes to a run log in\n"
         "the data folder; the console shows the run's progress, warnings and errors.\n";
}

// An error for the first window flag on the command line, or nothing. It goes by the names given,
// not by the option values, so "--size 540x960" counts although it equals the default.
std::optional<std::string> WindowFlagGiven(const Parsed<RunnerOptions>& parsed) {
  for (std::string_view name : parsed.given) {
    if (const Flag<RunnerOptions>* f = Find(name); f != nullptr && f->window)
      return std::string(name).append(" needs the window: run with a display and without --headless");
  }
  return std::nullopt;
}

// The arguments after the program's name, less the window flags and their values: "--size 800x600
// --seconds 5" leaves "--seconds 5". Unknown flags are kept, so a later parse can still report
// them.
std::vector<std::string> ArgsWithoutWindowFlags(int argc, const char* const* argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    const Flag<RunnerOptions>* f = Find(argv[i]);
    // A flag at the very end has no value to take; it is then kept or dropped alone, and argv[i +
    // 1] is not read.
    const bool takes_value = f != nullptr && !f->value.empty() && i + 1 < argc;
    if (f == nullptr || !f->window) {
      args.emplace_back(argv[i]);
      if (takes_value) args.emplace_back(argv[i + 1]);
    }
    // Steps over the value in both cases, so it is not looked up as a flag itself: in "--data-dir
    // --size" the second word is a folder name and stays.
    if (takes_value) ++i;
  }
  return args;
}

}  // namespace app
