#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/runner_options.hpp"

namespace {

namespace fs = std::filesystem;

app::Parsed<app::RunnerOptions> Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "headless_runner");
  return app::ParseRunnerArgs(static_cast<int>(args.size()), args.data());
}

TEST(RunnerFlagsTest, SecondsTakeOnlyAPlainFiniteNumberInRange) {
  for (const char* bad : {"abc", "-5", "inf", "nan", "-inf", "1e12", "86400.5", "", "12s", " 3", "+3", "0x10"}) {
    const auto parsed = Parse({"--seconds", bad});
    EXPECT_FALSE(parsed.ok()) << bad;
    EXPECT_EQ(parsed.error.rfind("--seconds: ", 0), 0u) << parsed.error;
    EXPECT_EQ(parsed.error.find('\n'), std::string::npos) << parsed.error;
  }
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
  const Case cases[] = {
      {{"--seconds"}, "--seconds needs a value S"},
      {{"--no-tap", "--data-dir"}, "--data-dir needs a value DIR"},
      {{"--data-dir", ""}, "--data-dir: the folder name is empty"},
      {{"--fast"}, "unknown flag '--fast' (see --help)"},
      {{"5"}, "unknown flag '5' (see --help)"},
      {{"--autoplay", "--visit", "chest"}, "--visit: 'chest' is not shop, daily or wheel"},
      {{"--visit", "shop"}, "--visit needs --autoplay"},
      {{"--scene", "Game"}, "--scene: 'Game' is not anim-gallery"},
      {{"--clip", "Walk"}, "--clip needs --scene anim-gallery"},
  };
  for (const Case& c : cases) EXPECT_EQ(Parse(c.args).error, c.error);
}

TEST(RunnerFlagsTest, FlagsSetTheirOptionsAndTheDefaultsHoldOtherwise) {
  const auto none = Parse({});
  ASSERT_TRUE(none.ok());
  EXPECT_EQ(none.options.seconds, 12.0f);
  EXPECT_TRUE(none.options.data_dir.empty());
  EXPECT_TRUE(none.options.tap_accept);
  EXPECT_FALSE(none.options.verbose);
  EXPECT_FALSE(none.options.help);
  EXPECT_TRUE(none.options.visit.empty());

  const auto all = Parse(
      {"--no-tap", "--verbose", "--data-dir", "saves", "--seconds", "3", "--help", "--visit", "wheel", "--autoplay"});
  ASSERT_TRUE(all.ok()) << all.error;
  EXPECT_FALSE(all.options.tap_accept);
  EXPECT_TRUE(all.options.verbose);
  EXPECT_TRUE(all.options.help);
  EXPECT_EQ(all.options.data_dir, "saves");
  EXPECT_EQ(all.options.seconds, 3.0f);
  EXPECT_EQ(all.options.visit, "wheel");

  const auto gallery = Parse({"--scene", "anim-gallery", "--clip", "Walk"});
  ASSERT_TRUE(gallery.ok()) << gallery.error;
  EXPECT_EQ(gallery.options.scene, "anim-gallery");
  EXPECT_EQ(gallery.options.clip, "Walk");
  EXPECT_TRUE(none.options.scene.empty());
}

TEST(RunnerFlagsTest, HelpNamesTheRunCommandAndDescribesEveryFlag) {
  const std::string help = app::RunnerHelp();
  EXPECT_EQ(help.rfind("usage: ./run-game.sh [flags]\n", 0), 0u) << help;
  for (const auto& flag : app::RunnerFlags()) {
    ASSERT_FALSE(flag.help.empty()) << flag.name;
    const std::string line = std::string(flag.name) + (flag.value.empty() ? "" : " " + std::string(flag.value));
    const std::size_t at = help.find("  " + line + " ");
    ASSERT_NE(at, std::string::npos) << flag.name;
    EXPECT_NE(help.substr(at, help.find('\n', at) - at).find(flag.help), std::string::npos) << flag.name;
  }
}

// A fresh folder of the test's own under the system's temporary folder.
class DataFolderTest : public ::testing::Test {
 protected:
  DataFolderTest() {
    std::string pattern = (fs::temp_directory_path() / "ballcourse-runner-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    root = pattern;
  }
  ~DataFolderTest() override {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  fs::path root;
};

TEST_F(DataFolderTest, AFolderIsMadeAndProbedWithoutLeavingAnything) {
  const fs::path folder = root / "a" / "b";
  EXPECT_EQ(app::DataFolderProblem(folder.string()), std::nullopt);
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_TRUE(fs::is_empty(folder));
}

TEST_F(DataFolderTest, AFolderThatCannotBeMadeOrWrittenIsOneClearProblem) {
  std::ofstream(root / "file") << "not a folder";
  struct Case {
    std::string folder;
    std::string starts;
  };
  const Case cases[] = {
      {(root / "file").string(), "cannot make the data folder '" + (root / "file").string() + "': "},
      {(root / "file" / "sub").string(), "cannot make the data folder '" + (root / "file" / "sub").string() + "': "},
      // Nobody, root included, may make files there.
      {"/proc/self", "cannot write in the data folder '/proc/self': "},
  };
  for (const Case& c : cases) {
    const std::optional<std::string> problem = app::DataFolderProblem(c.folder);
    ASSERT_TRUE(problem.has_value()) << c.folder;
    EXPECT_EQ(problem->rfind(c.starts, 0), 0u) << *problem;
    EXPECT_GT(problem->size(), c.starts.size()) << "the reason is given";
    EXPECT_EQ(problem->find('\n'), std::string::npos);
  }
}

}  // namespace
