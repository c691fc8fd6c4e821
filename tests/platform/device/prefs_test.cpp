/*
 * Checks the key-value store that lives in memory and reaches its JSON file only on Save. The
 * tests set values, save, and then call Reload or reset the statics, so that what they read next
 * has come through the file. They also damage the file, interrupt or block the save, and move the
 * data folder, to show what is kept each time. The fixture gives each test an empty data folder
 * and drops the values in memory afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/core/statics.hpp"
#include "platform/core/world.hpp"
#include "platform/device/device.hpp"
#include "platform/device/files.hpp"
#include "platform/device/prefs.hpp"
#include "platform/device/temp_data_dir.hpp"

namespace platform {
namespace {

// Thrown from the hook to leave a save halfway. A type of its own keeps it apart from errors the
// save might raise itself.
struct SimulatedCrash : std::runtime_error {
  SimulatedCrash() : std::runtime_error("power cut") {}
};

class PrefsTest : public ::testing::Test {
 protected:
  void TearDown() override { Statics::ResetAll(); }

  // Goes past Prefs to put any bytes into the file, in binary mode so none are translated. The
  // temporary stream closes at the end of the statement, so the text is on disk on return; values
  // already in memory do not change until a reload.
  static void WriteRaw(const std::string& text) {
    std::ofstream(Prefs::FilePath(), std::ios::binary) << text;
  }

  TempDataDir dir_;
};

TEST_F(PrefsTest, EveryTypeSurvivesSaveAndReload) {
  Prefs::SetInt("Consent", 1);
  // The lowest int, written as a subtraction because 2147483648 does not fit an int.
  Prefs::SetInt("negative", -2147483647 - 1);
  Prefs::SetFloat("volume", 0.1f);
  // The smallest normal float, which a short decimal form could lose.
  Prefs::SetFloat("tiny", 1.17549435e-38f);
  Prefs::SetString("LastClaimedDate", "2026-12-26 09:30:00");
  Prefs::SetString("unicode", "caf\xC3\xA9 \"quoted\"\n");
  Prefs::SetString("empty", "");
  ASSERT_TRUE(Prefs::Save());

  Prefs::Reload();
  EXPECT_EQ(Prefs::GetInt("Consent"), 1);
  EXPECT_EQ(Prefs::GetInt("negative"), -2147483647 - 1);
  EXPECT_EQ(Prefs::GetFloat("volume"), 0.1f);  // bit-exact, not merely close
  EXPECT_EQ(Prefs::GetFloat("tiny"), 1.17549435e-38f);
  EXPECT_EQ(Prefs::GetString("LastClaimedDate"), "2026-12-26 09:30:00");
  EXPECT_EQ(Prefs::GetString("unicode"), "caf\xC3\xA9 \"quoted\"\n");
  EXPECT_TRUE(Prefs::HasKey("empty"));
  // A stored empty string is a value, so the fallback is not used.
  EXPECT_EQ(Prefs::GetString("empty", "fallback"), "");
}

TEST_F(PrefsTest, MissingKeysAndOtherTypesReadAsTheDefault) {
  Prefs::SetString("text", "5");
  Prefs::SetInt("number", 5);
  EXPECT_EQ(Prefs::GetInt("absent"), 0);
  EXPECT_EQ(Prefs::GetInt("absent", 7), 7);
  // The text "5" is not converted to a number, nor is the int 5 read as a float below.
  EXPECT_EQ(Prefs::GetInt("text", -1), -1);
  EXPECT_EQ(Prefs::GetFloat("number", 2.5f), 2.5f);
  EXPECT_EQ(Prefs::GetString("number"), "");
  EXPECT_EQ(Prefs::GetString("absent"), "");

  // Setting as another type replaces the value.
  Prefs::SetFloat("number", 1.5f);
  // A key has one value of one type, so the int is gone once a float is set.
  EXPECT_EQ(Prefs::GetInt("number", -1), -1);
  EXPECT_EQ(Prefs::GetFloat("number"), 1.5f);
}

TEST_F(PrefsTest, DeletesReachTheFileOnlyWhenSaved) {
  Prefs::SetInt("a", 1);
  Prefs::SetInt("b", 2);
  ASSERT_TRUE(Prefs::Save());

  Prefs::DeleteKey("a");
  EXPECT_FALSE(Prefs::HasKey("a"));
  EXPECT_TRUE(Prefs::HasUnsavedChanges());
  Prefs::Reload();  // unsaved delete is forgotten
  EXPECT_TRUE(Prefs::HasKey("a"));

  // The reload brought the key back, so it has to be deleted again before saving.
  Prefs::DeleteKey("a");
  ASSERT_TRUE(Prefs::Save());
  Prefs::Reload();
  EXPECT_FALSE(Prefs::HasKey("a"));
  EXPECT_TRUE(Prefs::HasKey("b"));

  Prefs::DeleteAll();
  ASSERT_TRUE(Prefs::Save());
  Prefs::Reload();
  EXPECT_FALSE(Prefs::HasKey("b"));
}

TEST_F(PrefsTest, ACrashBetweenWritingAndReplacingLeavesTheOldFileWhole) {
  Prefs::SetInt("currentDay", 3);
  Prefs::SetString("LastClaimedDate", "2026-01-01 00:00:00");
  ASSERT_TRUE(Prefs::Save());
  const auto before = Files::ReadAllText(Prefs::FilePath());

  Prefs::SetInt("currentDay", 4);
  Prefs::SetString("LastClaimedDate", "2026-01-02 00:00:00");
  bool temp_was_complete = false;
  std::string leftover;
  // Runs when the temporary file is written but has not yet replaced the real one, which is where
  // a crash could do most harm.
  Files::SetBeforeReplaceHook([&](const std::filesystem::path& temp) {
    temp_was_complete = Files::ReadAllText(temp.string())->find("2026-01-02") != std::string::npos;
    // Kept because the name differs for each write and is needed for the folder listing at the
    // end.
    leftover = temp.filename();
    throw SimulatedCrash();
  });
  EXPECT_THROW(Prefs::Save(), SimulatedCrash);
  EXPECT_TRUE(temp_was_complete);
  EXPECT_EQ(Files::ReadAllText(Prefs::FilePath()), before);

  // The next run starts from the old file, ignores the leftover and can save over the file. The
  // leftover stays: it cannot be told from another process's write in progress.
  Statics::ResetAll();
  // The reset dropped both the values in memory and the hook; with the hook in place the save
  // below would throw again.
  EXPECT_EQ(Prefs::GetInt("currentDay"), 3);
  EXPECT_EQ(Prefs::GetString("LastClaimedDate"), "2026-01-01 00:00:00");
  Prefs::SetInt("currentDay", 5);
  ASSERT_TRUE(Prefs::Save());
  Prefs::Reload();
  EXPECT_EQ(Prefs::GetInt("currentDay"), 5);
  EXPECT_EQ(dir_.Names(), (std::vector<std::string>{"prefs.json", leftover}));
}

TEST_F(PrefsTest, UnreadableFilesLoadEmptyWithAWarningAndTheNextSaveReplacesThem) {
  using namespace std::string_literals;
  // Each of these makes the whole file unreadable, including valid JSON of the wrong shape, with
  // an unknown format number or with none. The s suffix keeps the text that starts with a zero
  // byte from ending there.
  const std::string kBadFiles[] = {
      "{\"format\": 1, \"values\": {\"Consent\": {\"int\": 1}",  // cut short
      "",
      "\x00\xff garbage"s,
      "[1, 2, 3]",
      "{\"format\": 99, \"values\": {}}",
      "{\"values\": {\"Consent\": 1}}",
  };
  for (const std::string& bad : kBadFiles) {
    SCOPED_TRACE(bad);
    WriteRaw(bad);
    Prefs::Reload();
    // The capture starts after Reload and still sees the warning, so the file is read at the first
    // access and not by Reload itself.
    LogCapture log;
    EXPECT_FALSE(Prefs::HasKey("Consent"));
    EXPECT_EQ(log.Count(LogLevel::Warning, "could not be read"), 1);

    Prefs::SetInt("Consent", 1);
    ASSERT_TRUE(Prefs::Save());
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("Consent"), 1);
  }
}

TEST_F(PrefsTest, MalformedEntriesAreSkippedAndTheRestKept) {
  WriteRaw(R"({"format": 1, "values": {
      "good": {"int": 4},
      "huge": {"int": 99999999999},
      "wrongType": {"int": "4"},
      "unknown": {"bool": true},
      "bare": 4,
      "max64": {"int": 18446744073709551615},
      "hugeFloat": {"float": 1e39},
      "word": {"string": "ok"}}})");
  LogCapture log;
  EXPECT_EQ(Prefs::GetInt("good"), 4);
  EXPECT_EQ(Prefs::GetString("word"), "ok");
  // The two large integers do not fit an int, and 1e39 is beyond the largest float, about 3.4e38.
  // The others have the wrong type, an unknown type name or no type at all. Each is dropped alone,
  // with one warning, which makes six.
  for (const char* key : {"huge", "wrongType", "unknown", "bare", "max64", "hugeFloat"})
    EXPECT_FALSE(Prefs::HasKey(key)) << key;
  EXPECT_EQ(log.Count(LogLevel::Warning, "was skipped"), 6);
}

TEST_F(PrefsTest, TextThatIsNotUtf8IsRefusedWhenSetAndSavesGoOn) {
  const struct {
    const char* what;
    const char* bytes;
  } kCases[] = {
      {"lone continuation byte", "\x80"},
      {"cut-short sequence", "ab\xC3"},
      {"overlong slash", "\xC0\xAF"},
      {"surrogate half", "\xED\xA0\x80"},
      {"past U+10FFFF", "\xF4\x90\x80\x80"},
      {"Latin-1 byte", "caf\xE9"},
  };
  Prefs::SetString("LastClaimedDate", "2026-01-01 00:00:00");
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    LogCapture log;
    Prefs::SetString("LastClaimedDate", c.bytes);
    // Here the value is fine and the key is the bad text, so each case logs two errors.
    Prefs::SetInt(c.bytes, 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "is not UTF-8 text"), 2);
    // A refused set leaves the earlier value in place.
    EXPECT_EQ(Prefs::GetString("LastClaimedDate"), "2026-01-01 00:00:00");
    EXPECT_FALSE(Prefs::HasKey(c.bytes));
    bool saved = false;
    // The refused text never got into the stored values, so it cannot make a later save throw or
    // fail.
    EXPECT_NO_THROW(saved = Prefs::Save());
    EXPECT_TRUE(saved);
  }
  Prefs::SetString("smile", "\xF0\x9F\x98\x80");  // four bytes, and fine
  ASSERT_TRUE(Prefs::Save());
  Prefs::Reload();
  EXPECT_EQ(Prefs::GetString("smile"), "\xF0\x9F\x98\x80");
  EXPECT_EQ(Prefs::GetString("LastClaimedDate"), "2026-01-01 00:00:00");
}

TEST_F(PrefsTest, TheEndOfARunDropsUnsavedValuesAndQuitSavesThem) {
  {
    // Declared first, so it ends last: the world is torn down, then the statics are reset and the
    // unsaved value is lost.
    StaticsOwner run;
    World world;
    Prefs::SetInt("Consent", 1);
  }
  EXPECT_FALSE(Prefs::HasKey("Consent"));

  {
    StaticsOwner run;
    World world;
    Prefs::SetInt("Consent", 1);
    Device::Quit(world);
    EXPECT_TRUE(world.quitRequested());
    EXPECT_FALSE(Prefs::HasUnsavedChanges());
  }
  // The end of the run emptied the memory, so this value comes from the file that Quit saved.
  EXPECT_EQ(Prefs::GetInt("Consent"), 1);
}

TEST_F(PrefsTest, QuitSavesWhatTheQuitRunPointsWrote) {
  struct SavesOnQuit : Behaviour {
    // Adds to the old count instead of setting 1, so a second call would show.
    void OnQuitting() override { Prefs::SetInt("quitCount", Prefs::GetInt("quitCount") + 1); }
  };
  {
    World world;
    world.CreateObject().AddComponent<SavesOnQuit>();
    Device::Quit(world);
  }
  // One and not two: tearing down the world after Quit does not call OnQuitting again.
  EXPECT_EQ(Prefs::GetInt("quitCount"), 1);
}

TEST_F(PrefsTest, FollowsTheDataFolderWhenItMoves) {
  Prefs::SetInt("here", 1);
  ASSERT_TRUE(Prefs::Save());
  {
    // Takes over as the data folder until the end of the block. The store has to notice the change
    // and must not carry values over from the first folder.
    TempDataDir other;
    EXPECT_FALSE(Prefs::HasKey("here"));
    EXPECT_EQ(Prefs::FilePath(), other.File("prefs.json"));
  }
  EXPECT_EQ(Prefs::GetInt("here"), 1);
}

TEST_F(PrefsTest, AFailedSaveKeepsTheChangesPendingAndLogsAnError) {
  Prefs::SetInt("a", 1);
  // A folder where the file should be makes the replace step fail.
  std::filesystem::create_directories(Prefs::FilePath());
  // A file inside keeps the folder from being an empty one that could simply be removed.
  std::ofstream(Prefs::FilePath() + "/keep") << "x";
  LogCapture log;
  EXPECT_FALSE(Prefs::Save());
  // The values stay marked as unsaved, so a later save can try again.
  EXPECT_TRUE(Prefs::HasUnsavedChanges());
  EXPECT_EQ(log.Count(LogLevel::Error, "Could not write"), 1);
  EXPECT_EQ(dir_.Names(), std::vector<std::string>{"prefs.json"});  // no temporary file left
}

}  // namespace
}  // namespace platform
