/*
 * Turns flag lists into run options or an error text and checks both, without booting a world.
 * Parse feeds app::ParseRunnerArgs; its result is checked directly or handed on to
 * app::WindowFlagGiven, while app::ArgsWithoutWindowFlags works on a raw argv. The DataFolderTest
 * fixture gives each of its tests a temporary folder on disk, used to try data folders and to hold
 * a pad script. Error texts are compared whole or by their beginning, so rewording a message means
 * changing it here too.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/boot.hpp"
#include "app/runner_options.hpp"

namespace {

namespace fs = std::filesystem;

// The list is taken by value so that a program name can be put in front, as in a real argv. The
// pointer array is gone on return, while the texts it pointed to belong to the caller.
app::Parsed<app::RunnerOptions> Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "headless_runner");
  return app::ParseRunnerArgs(static_cast<int>(args.size()), args.data());
}

TEST(RunnerFlagsTest, SecondsTakeOnlyAPlainFiniteNumberInRange) {
  // Many of these would pass a strtof-style conversion: inf, nan, the hex 0x10, a leading space or
  // plus sign, and 12s by stopping at the s. 86400.5 is half a second past the largest value
  // taken.
  for (const char* bad : {"abc", "-5", "inf", "nan", "-inf", "1e12", "86400.5", "", "12s", " 3", "+3", "0x10"}) {
    const auto parsed = Parse({"--seconds", bad});
    EXPECT_FALSE(parsed.ok()) << bad;
    // rfind with position 0 can only match at the very start, so a result of 0 means "starts
    // with".
    EXPECT_EQ(parsed.error.rfind("--seconds: ", 0), 0u) << parsed.error;
    EXPECT_EQ(parsed.error.find('\n'), std::string::npos) << parsed.error;
  }
  // Both ends of the range are allowed, and so is an exponent: 1e2 gives 100. Only the first pair
  // names its type, because the list's type is deduced from it; bare braces have none to offer.
  for (const auto& [text, seconds] : {std::pair{"0", 0.0f}, {"2.5", 2.5f}, {"1e2", 100.0f}, {"86400", 86400.0f}}) {
    const auto parsed = Parse({"--seconds", text});
    ASSERT_TRUE(parsed.ok()) << text << ": " << parsed.error;
    EXPECT_EQ(parsed.options.seconds, seconds) << text;
  }
}

TEST(RunnerFlagsTest, MissingValuesAndUnknownFlagsAreNamed) {
  struct Case {
    std::vector<const char*> args;
    std::string error;
  };
  // A missing value and an empty one are different errors: --data-dir as the last argument has no
  // value, while --data-dir "" has one that is refused. --visit chest comes with --autoplay so
  // that only its value is wrong. Each --write-pad-script case leaves out one half of what the
  // flag needs.
  const Case cases[] = {
      {{"--seconds"}, "--seconds needs a value S"},
      {{"--no-tap", "--data-dir"}, "--data-dir needs a value DIR"},
      {{"--data-dir", ""}, "--data-dir: the folder name is empty"},
      {{"--fast"}, "unknown flag '--fast' (see --help)"},
      {{"5"}, "unknown flag '5' (see --help)"},
      {{"--autoplay", "--visit", "chest"}, "--visit: 'chest' is not shop, daily or wheel"},
      {{"--visit", "shop"}, "--visit needs --autoplay"},
      {{"--scene", ""}, "--scene: the scene name is empty"},
      {{"--clip", "Walk"}, "--clip needs --scene anim-gallery"},
      {{"--scene", "climbing", "--write-pad-script", "pad.txt"}, "--write-pad-script needs --autoplay --scene climbing"},
      {{"--autoplay", "--write-pad-script", "pad.txt"}, "--write-pad-script needs --autoplay --scene climbing"},
  };
  for (const Case& c : cases) EXPECT_EQ(Parse(c.args).error, c.error);
}

TEST(RunnerFlagsTest, FlagsSetTheirOptionsAndTheDefaultsHoldOtherwise) {
  const auto none = Parse({});
  ASSERT_TRUE(none.ok());
  EXPECT_EQ(none.options.seconds, std::nullopt);  // each executable has its own default
  EXPECT_TRUE(none.options.data_dir.empty());
  EXPECT_TRUE(none.options.tap_accept);
  EXPECT_FALSE(none.options.verbose);
  EXPECT_FALSE(none.options.help);
  EXPECT_TRUE(none.options.visit.empty());
  EXPECT_TRUE(none.options.scene.empty());

  // The order matters here. --visit stands before the --autoplay it needs, so that need can only
  // be judged once the last flag is read. --help in the middle must not cut off the flags behind
  // it.
  const auto all = Parse(
      {"--no-tap", "--verbose", "--data-dir", "saves", "--seconds", "3", "--help", "--visit", "wheel", "--autoplay",
       "--scene", "Climbing"});
  ASSERT_TRUE(all.ok()) << all.error;
  EXPECT_FALSE(all.options.tap_accept);
  EXPECT_TRUE(all.options.verbose);
  EXPECT_TRUE(all.options.help);
  EXPECT_EQ(all.options.data_dir, "saves");
  EXPECT_EQ(all.options.seconds, 3.0f);
  EXPECT_EQ(all.options.visit, "wheel");
  EXPECT_EQ(all.options.scene, "Climbing");

  const auto gallery = Parse({"--scene", "anim-gallery", "--clip", "Walk"});
  ASSERT_TRUE(gallery.ok()) << gallery.error;
  EXPECT_EQ(gallery.options.scene, "anim-gallery");
  EXPECT_EQ(gallery.options.clip, "Walk");
  EXPECT_TRUE(none.options.scene.empty());
  // The climbing course answers to its lower-case name as well.
  for (const char* name : {"climbing", "Climbing"}) {
    const auto course = Parse({"--scene", name, "--autoplay"});
    ASSERT_TRUE(course.ok()) << course.error;
    // Both spellings are stored as "Climbing", the one name that later code has to compare with.
    EXPECT_EQ(course.options.scene, "Climbing") << name;
  }
}

// One help for both executables: every flag with its line, the window's own under their heading.
TEST(RunnerFlagsTest, HelpNamesTheRunCommandAndDescribesEveryFlag) {
  const std::string help = app::RunnerHelp();
  EXPECT_EQ(help.rfind("usage: ./run-game.sh [flags]\n", 0), 0u) << help;
  // The heading's position splits the help in two; the loop below uses it to tell which part a
  // flag is listed in.
  const std::size_t window_heading = help.find("flags that need the window");
  ASSERT_NE(window_heading, std::string::npos);
  for (const auto& flag : app::RunnerFlags()) {
    ASSERT_FALSE(flag.help.empty()) << flag.name;
    const std::string line = std::string(flag.name) + (flag.value.empty() ? "" : " " + std::string(flag.value));
    // The two spaces in front and the one behind keep a flag's name from matching inside a longer
    // name or in running text.
    const std::size_t at = help.find("  " + line + " ");
    ASSERT_NE(at, std::string::npos) << flag.name;
    // Only the flag's own line is searched, so a description under the wrong flag fails. On a last
    // line without a newline find gives npos, and substr cuts the oversized length at the end of
    // the text.
    EXPECT_NE(help.substr(at, help.find('\n', at) - at).find(flag.help), std::string::npos) << flag.name;
    // True on both sides for a window flag listed after the heading, false on both for a common
    // flag listed before it.
    EXPECT_EQ(at > window_heading, flag.window) << flag.name;
  }
  // These names are written out because the loop above sees only what RunnerFlags returns: a flag
  // dropped from that table would go unnoticed there.
  for (const char* name : {"--size", "--screenshot", "--at", "--frame-time", "--camera", "--headless", "--profile"})
    EXPECT_NE(help.find(std::string("  ") + name + " "), std::string::npos) << name;
}

// The headless runner refuses the window's flags by name; the hand-over to it drops them.
TEST(RunnerFlagsTest, TheWindowsFlagsAreNamedToTheRunnerAndLeftOutOfTheHandOver) {
  const auto window = Parse({"--autoplay", "--camera", "chase", "--size", "100x100"});
  ASSERT_TRUE(window.ok()) << window.error;
  // Parsing accepts window flags; refusing them is a separate step. Two were given, and the
  // message names just --camera.
  EXPECT_EQ(app::WindowFlagGiven(window), "--camera needs the window: run with a display and without --headless");
  EXPECT_EQ(app::WindowFlagGiven(Parse({"--autoplay", "--headless", "--seconds", "3"})), std::nullopt);

  // A dropped flag must take its value along: a leftover 100x100 would reach the runner as an
  // unknown flag, as '5' does above. The program name goes too, but --headless stays.
  const char* argv[] = {"desktop_game", "--size", "100x100", "--autoplay", "--seconds", "3",
                        "--frame-time", "0.02", "--headless", "--data-dir", "d"};
  EXPECT_EQ(app::ArgsWithoutWindowFlags(static_cast<int>(std::size(argv)), argv),
            (std::vector<std::string>{"--autoplay", "--seconds", "3", "--headless", "--data-dir", "d"}));
}

TEST(RunnerFlagsTest, TheWindowsValuesAreCheckedAsTheyAreRead) {
  struct Case {
    std::vector<const char*> args;
    std::string error;
  };
  // The size 4294967396 is 2^32 + 100, which is how it could wrap to a valid 100. --at and
  // --screenshot need each other, and a picture at 3 s cannot be taken in a run that ends at 1 s.
  const Case cases[] = {
      {{"--size", "12x"}, "--size: '12x' is not WxH with each from 64 to 8192"},
      {{"--size", "100x100x"}, "--size: '100x100x' is not WxH with each from 64 to 8192"},
      // Past int: read as a wrapped 100 by a scanf-style parse.
      {{"--size", "4294967396x100"}, "--size: '4294967396x100' is not WxH with each from 64 to 8192"},
      {{"--frame-time", "0"}, "--frame-time: '0' is not seconds in (0, 0.1]"},
      {{"--frame-time", "0.2"}, "--frame-time: '0.2' is not seconds in (0, 0.1]"},
      // Above 0 as written, 0 as the float the frames step by: no game time would pass.
      {{"--frame-time", "1e-50"}, "--frame-time: '1e-50' is not seconds in (0, 0.1]"},
      {{"--camera", "top"}, "--camera: 'top' is not views, chase, swipe-chase or free-look"},
      {{"--at", "3"}, "--at needs --screenshot"},
      {{"--screenshot", "x.png"}, "--screenshot needs --at"},
      {{"--screenshot", "x.png", "--at", "3", "--seconds", "1"}, "--at is after --seconds: the run would end first"},
      {{"--pad-script", "/nonexistent/pad.txt"}, "--pad-script: cannot read '/nonexistent/pad.txt'"},
  };
  for (const Case& c : cases) EXPECT_EQ(Parse(c.args).error, c.error);
  // Without --seconds there is no end to compare --at with, so 2.5 is accepted.
  const auto shot = Parse({"--screenshot", "x.png", "--at", "2.5", "--size", "640x480", "--frame-time", "0.0166667"});
  ASSERT_TRUE(shot.ok()) << shot.error;
  EXPECT_EQ(shot.options.at, 2.5f);
  EXPECT_EQ(shot.options.width, 640);
  EXPECT_EQ(shot.options.height, 480);
}

// A fresh folder of the test's own under the system's temporary folder.
class DataFolderTest : public ::testing::Test {
 protected:
  DataFolderTest() {
    // mkdtemp replaces the six X in place, so the pattern has to be a writable string.
    std::string pattern = (fs::temp_directory_path() / "ballcourse-runner-XXXXXX").string();
    // Going on with an empty root would make the tests' paths relative to the working directory;
    // the throw fails the test instead.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    root = pattern;
  }
  ~DataFolderTest() override {
    // With an error_code remove_all does not throw on a file system error. A throw leaving this
    // destructor would end the whole test program.
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  fs::path root;
};

TEST_F(DataFolderTest, AFolderIsMadeAndProbedWithoutLeavingAnything) {
  // Neither "a" nor "b" exists yet, so the parent has to be made as well.
  const fs::path folder = root / "a" / "b";
  EXPECT_EQ(app::DataFolderProblem(folder.string()), std::nullopt);
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_TRUE(fs::is_empty(folder));
}

// Each cause has its own words: something else in the way, a folder that cannot be made, and
// one that exists but takes no file (it is not "missing").
TEST_F(DataFolderTest, AFolderThatCannotBeMadeOrWrittenIsOneClearProblem) {
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // checks look at it. It blocks twice: as the folder itself and as the parent of "sub".
  std::ofstream(root / "file") << "not a folder";
  struct Case {
    std::string folder;
    std::string starts;
  };
  const Case cases[] = {
      {(root / "file").string(), "the data folder '" + (root / "file").string() + "' is not a folder: "},
      {(root / "file" / "sub").string(), "cannot make the data folder '" + (root / "file" / "sub").string() + "': "},
      // Nobody, root included, may make files there.
      {"/proc/self", "the data folder '/proc/self' is not writable: "},
  };
  for (const Case& c : cases) {
    const std::optional<std::string> problem = app::DataFolderProblem(c.folder);
    ASSERT_TRUE(problem.has_value()) << c.folder;
    EXPECT_EQ(problem->rfind(c.starts, 0), 0u) << *problem;
    // The reason after the colon is only required to be there; its wording is not fixed here.
    EXPECT_GT(problem->size(), c.starts.size()) << "the reason is given";
    EXPECT_EQ(problem->find('\n'), std::string::npos);
  }
}

}  // namespace

namespace {

// The pad script is read as the flag is: its text goes to the window, which parses it.
TEST_F(DataFolderTest, APadScriptIsReadAtOnceAndNeedsTheWindowsOwnInput) {
  const std::string file = (root / "pad.txt").string();
  // Written and closed in this one statement, so the parse below reads the full text.
  std::ofstream(file) << "0 lefty=-1\n";
  const auto pad = Parse({"--pad-script", file.c_str(), "--scene", "Climbing"});
  ASSERT_TRUE(pad.ok()) << pad.error;
  // The option holds the file's content, not its path.
  EXPECT_EQ(pad.options.pad_script, "0 lefty=-1\n");
  EXPECT_EQ(app::WindowFlagGiven(Parse({"--pad-script", file.c_str(), "--headless"})),
            "--pad-script needs the window: run with a display and without --headless");
  // The parser itself refuses this pair, whereas --headless above passes the parse and is caught
  // by WindowFlagGiven.
  EXPECT_EQ(Parse({"--pad-script", file.c_str(), "--autoplay"}).error,
            "--pad-script needs the window's own input: leave out --autoplay");
}

}  // namespace
