#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/core/statics.hpp"
#include "platform/device/files.hpp"
#include "platform/device/temp_data_dir.hpp"

namespace platform {
namespace {

namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
 protected:
  void TearDown() override { Statics::ResetAll(); }

  TempDataDir dir_;
};

TEST_F(FilesTest, WritersOfOneFileEachUseATemporaryFileOfTheirOwn) {
  // A second process saves the same file while the first waits to rename: with one shared
  // temporary name it truncated the first's text and the first's rename then failed.
  const std::string path = dir_.File("prefs.json");
  const std::string first(4000, 'a');
  std::vector<fs::path> temps;
  Files::SetBeforeReplaceHook([&](const fs::path& temp) {
    temps.push_back(temp);
    if (temps.size() > 1) return;
    EXPECT_TRUE(Files::WriteAllText(path, "short"));
    EXPECT_EQ(Files::ReadAllText(path), "short");
    EXPECT_EQ(Files::ReadAllText(temp.string()), first);
  });
  EXPECT_TRUE(Files::WriteAllText(path, first));
  EXPECT_EQ(Files::ReadAllText(path), first);
  ASSERT_EQ(temps.size(), 2u);
  EXPECT_NE(temps[0], temps[1]);
  EXPECT_EQ(temps[0].parent_path(), dir_.path());  // beside the file, so the rename is atomic
  EXPECT_EQ(dir_.Names(), std::vector<std::string>{"prefs.json"});
}

TEST_F(FilesTest, AnErrorNamesTheFileThatFailed) {
  // The file's own name fits, its temporary one is too long.
  const std::string path = dir_.File(std::string(250, 'n'));
  LogCapture log;
  EXPECT_FALSE(Files::WriteAllText(path, "x"));
  ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
  const std::string error = log.Texts(LogLevel::Error)[0];
  EXPECT_EQ(error.rfind("Could not write '" + path + ".", 0), 0u) << error;
  EXPECT_NE(error.find(".tmp': "), std::string::npos) << error;

  // Where the rename fails, both names are given.
  const std::string target = dir_.File("SavedGame.json");
  fs::create_directories(target + "/in-the-way");
  log.Clear();
  EXPECT_FALSE(Files::WriteAllText(target, "x"));
  ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
  EXPECT_EQ(log.Count(LogLevel::Error, "Could not write '" + target + "': it could not be replaced by '" + target + "."),
            1);
  EXPECT_EQ(dir_.Names(), std::vector<std::string>{"SavedGame.json"});
}

TEST_F(FilesTest, AReadErrorIsNotAnEmptyFile) {
  EXPECT_EQ(Files::ReadAllText(dir_.File("missing")), std::nullopt);
  ASSERT_TRUE(Files::WriteAllText(dir_.File("empty"), ""));
  EXPECT_EQ(Files::ReadAllText(dir_.File("empty")), "");
  // Opens, then fails with an I/O error at the first read.
  EXPECT_EQ(Files::ReadAllText("/proc/self/mem"), std::nullopt);
}

TEST_F(FilesTest, KeepBesideKeepsTheContentsUnderANewNameEachTime) {
  const std::string path = dir_.File("SavedGame.json");
  ASSERT_TRUE(Files::WriteAllText(path, "old"));
  EXPECT_EQ(Files::KeepBeside(path, "unreadable"), path + ".unreadable");
  EXPECT_EQ(Files::KeepBeside(path, "unreadable"), path + ".unreadable");  // the same file, kept once
  ASSERT_TRUE(Files::WriteAllText(path, "newer"));
  EXPECT_EQ(Files::ReadAllText(path + ".unreadable"), "old");

  EXPECT_EQ(Files::KeepBeside(path, "unreadable"), path + ".unreadable-2");
  ASSERT_TRUE(Files::WriteAllText(path, "newest"));
  EXPECT_EQ(Files::ReadAllText(path + ".unreadable"), "old");
  EXPECT_EQ(Files::ReadAllText(path + ".unreadable-2"), "newer");

  LogCapture log;
  EXPECT_EQ(Files::KeepBeside(dir_.File("missing"), "unreadable"), std::nullopt);
  EXPECT_EQ(log.Count(LogLevel::Error, "Could not keep"), 1);
}

}  // namespace
}  // namespace platform
