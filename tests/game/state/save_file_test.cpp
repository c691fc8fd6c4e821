/*
 * Covers the save file from the JSON text to the recovery from bad files. SaveProgress writes the
 * live SaveData::Instance through ToJson, together with a hash over a snapshot of its covered
 * members; LoadProgress reads the file into that record, recomputes the hash and resets the
 * progress if the two differ. Files that cannot be parsed or read, or are too large, are moved
 * aside instead. The record is static and the file lies in a temporary folder, so the fixture
 * renews both for each test, and Boot stands for a restart of the game.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>

#include "game/state/gp_database.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/device/device.hpp"
#include "platform/device/files.hpp"
#include "platform/device/temp_data_dir.hpp"

namespace {

using platform::LogCapture;
using platform::LogLevel;

class SaveFileTest : public ::testing::Test {
 protected:
  // LoadProgress and SaveProgress throw without a record, so one has to exist before the test body
  // runs.
  void SetUp() override { SaveData::Instance = std::make_shared<SaveData>(); }

  // A missing file reads as empty text, which fails a comparison cleanly instead of dereferencing
  // an empty optional.
  std::string FileText() { return platform::Files::ReadAllText(GPDataBase::GetSavePath()).value_or(""); }
  void WriteFile(const std::string& text) { platform::Files::WriteAllText(GPDataBase::GetSavePath(), text); }
  // Boots as the game does: a default record, then the load.
  void Boot() {
    // Replacing the record first means that values seen after the load come from the file or the
    // defaults, not from what the test had set.
    SaveData::Instance = std::make_shared<SaveData>();
    GPDataBase::LoadProgress();
  }
  // The ordered type keeps the members as they stand in the file. Plain nlohmann::json sorts its
  // keys, which would break the order check and the byte for byte reprint.
  nlohmann::ordered_json FileJson() { return nlohmann::ordered_json::parse(FileText()); }

  platform::TempDataDir dir;
};

TEST_F(SaveFileTest, FirstStartCreatesTheFileWithTheDefaultsAndTheirHash) {
  LogCapture log;
  GPDataBase::LoadProgress();
  const auto j = FileJson();
  EXPECT_EQ(j["coins"], 0);
  EXPECT_EQ(j["volume"], 1.0);
  EXPECT_EQ(j["ballPower"], 50.0);
  EXPECT_TRUE(j["balls"].empty());
  // The hash is taken over text in which the hash member itself is still empty, since a digest
  // cannot include itself.
  EXPECT_EQ(j["hashOfSaveData"], GPDataBase::HashGenerator(GPDataBase::ToJson(SaveData())));
  // Members in field order.
  std::vector<std::string> keys;
  for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"coins", "removeAds", "levelDatas", "balls", "skyBoxes", "roadTextures",
                                            "hashOfSaveData", "volume", "lastSelectedLevel", "carInspectCount",
                                            "lastSelectedBall", "lastSelectedSkyBoxTextures",
                                            "lastSelectedRoadTextures", "magnet", "key", "leftPrizeValue",
                                            "rightPrizeValue", "ballPower"}));
  const auto infos = log.Texts(LogLevel::Info);
  ASSERT_EQ(infos.size(), 2u);
  // Creating the file logs its whole text first and the success message second.
  EXPECT_EQ(infos[0], FileText());
  EXPECT_EQ(infos[1], "Game save file successfully created at: " + GPDataBase::GetSavePath());
}

TEST_F(SaveFileTest, ASavedFileLoadsBackUnchangedAndPasses) {
  SaveData& s = *SaveData::Instance;
  s.coins = 1234;
  s.removeAds = true;
  s.balls->assign({Item(true, 0), Item(false, 2)});
  s.skyBoxes->push_back(Item(true, 1));
  // This and the fractions below have no exact binary form, so they come back equal only if the
  // printed text identifies the float uniquely.
  s.volume = 0.1f;
  s.lastSelectedLevel = 29;
  s.leftPrizeValue = 1.0f / 3.0f;
  s.rightPrizeValue = 0.7f;
  s.ballPower = 73.3f;
  s.key = 3;
  GPDataBase::SaveProgress();
  // Copied after the save, because saving also stores the new hash in the live record and equality
  // compares that member. The copy shares its item lists with the old record, which is harmless
  // here as Boot builds a new one.
  const SaveData saved = *SaveData::Instance;
  // The text is plain pretty JSON: the library re-prints it byte for byte.
  EXPECT_EQ(nlohmann::ordered_json::parse(FileText()).dump(4), FileText());

  LogCapture log;
  Boot();
  EXPECT_EQ(*SaveData::Instance, saved);
  EXPECT_EQ(log.Count(LogLevel::Warning, ""), 0);
  EXPECT_EQ(log.Texts(LogLevel::Info).back(), "Game save file successfully loaded from: " + GPDataBase::GetSavePath());
}

TEST_F(SaveFileTest, AChangedCoveredMemberResetsTheProgress) {
  SaveData::Instance->coins = 50;
  SaveData::Instance->lastSelectedLevel = 4;
  GPDataBase::SaveProgress();
  auto j = FileJson();
  // The stored hash still belongs to the text with 50 coins, so the digest recomputed at load no
  // longer matches.
  j["coins"] = 99999;
  WriteFile(j.dump(4));

  LogCapture log;
  Boot();
  // The expected record is the default one plus its hash, as the reset is saved at once. The level
  // index 4 is lost as well, although it was not edited.
  EXPECT_EQ(*SaveData::Instance, [] {
    SaveData d;
    d.hashOfSaveData = GPDataBase::HashGenerator(GPDataBase::ToJson(SaveData()));
    return d;
  }());
  // With the reset already on disk, the next boot finds a matching file and does not warn again.
  EXPECT_EQ(FileJson()["coins"], 0);
  const auto& entries = log.Entries();
  ASSERT_GE(entries.size(), 2u);
  EXPECT_EQ(entries[entries.size() - 2].text, "Save file modification detected, Resetting your progress !");
  EXPECT_EQ(entries[entries.size() - 2].level, LogLevel::Warning);
  EXPECT_EQ(entries.back().text, "Game save file successfully loaded from: " + GPDataBase::GetSavePath());
}

TEST_F(SaveFileTest, UncoveredMembersMayChangeAndAnEmptyOrMissingHashFails) {
  SaveData::Instance->coins = 7;
  GPDataBase::SaveProgress();
  const auto original = FileJson();

  struct Case {
    const char* what;
    std::function<void(nlohmann::ordered_json&)> edit;
    bool passes;
  };
  // The hash covers only the members that the snapshot carries, so edits to the others pass. A
  // missing member keeps its default when read: without "magnet" the value is still 0 and the
  // hashed text stays the same, while without "coins" the 7 becomes 0 and the digest changes.
  const Case cases[] = {
      {"carInspectCount", [](auto& j) { j["carInspectCount"] = 12; }, true},
      {"levelDatas", [](auto& j) { j["levelDatas"] = {{{"isUnlocked", true}}}; }, true},
      {"unknown member", [](auto& j) { j["somethingNew"] = 1; }, true},
      {"empty hash", [](auto& j) { j["hashOfSaveData"] = ""; }, false},
      {"no hash", [](auto& j) { j.erase("hashOfSaveData"); }, false},
      {"missing covered member", [](auto& j) { j.erase("coins"); }, false},
      {"missing member at its default", [](auto& j) { j.erase("magnet"); }, true},
  };
  for (const Case& c : cases) {
    // Every case edits a fresh copy, so the changes do not add up.
    auto j = original;
    c.edit(j);
    WriteFile(j.dump(4));
    Boot();
    // Coins tell the outcomes apart: 7 means the file was accepted, 0 that the progress was reset.
    EXPECT_EQ(SaveData::Instance->coins, c.passes ? 7 : 0) << c.what;
  }
}

TEST_F(SaveFileTest, AFileThatDoesNotParseKeepsTheDefaultsAndIsReplacedByTheNextSave) {
  struct Case {
    const char* what;
    std::string text;
  };
  // An int ends at 2147483647 and -2147483648, so -2147483649 misses by one. A float ends near
  // 3.4e38, which leaves 1e39 and -3.5e38 outside; converted regardless, they would become
  // infinite.
  const Case cases[] = {
      {"not JSON", "{\"coins\": 5,"},
      {"not an object", "[1, 2]"},
      {"wrong type", "{\"coins\": \"lots\", \"hashOfSaveData\": \"x\"}"},
      {"wrong item type", "{\"balls\": [{\"isUnlocked\": 3}]}"},
      {"list of numbers", "{\"balls\": [1]}"},
      // Out of range counts as the wrong type; wrapped, these would read as 0 and 5.
      {"int at 2^32", "{\"coins\": 4294967296}"},
      {"int wrapping to 5", "{\"coins\": 4294967301}"},
      {"int below range", "{\"coins\": -2147483649}"},
      {"int at 2^64 - 1", "{\"coins\": 18446744073709551615}"},
      {"int past 2^64", "{\"coins\": 100000000000000000000}"},
      {"item int out of range", "{\"balls\": [{\"watchedVideosCount\": 4294967296}]}"},
      {"float overflow", "{\"volume\": 1e39}"},
      {"negative float overflow", "{\"volume\": -3.5e38}"},
  };
  const std::string kept = GPDataBase::GetSavePath() + ".unreadable";
  for (const Case& c : cases) {
    // Removed before each case, so that a file kept by the previous one cannot pass for this
    // one's.
    std::filesystem::remove(kept);
    WriteFile(c.text);
    LogCapture log;
    SaveData::Instance = std::make_shared<SaveData>();
    SaveData::Instance->coins = 3;  // stands for the boot hook's record
    GPDataBase::LoadProgress();
    // Neither 0, which would point to a reset or a wrapped number, nor 5, which would point to a
    // value taken from a rejected file.
    EXPECT_EQ(SaveData::Instance->coins, 3) << c.what;
    // Lists must not be half filled either: one bad item rejects the file as a whole.
    EXPECT_TRUE(SaveData::Instance->balls->empty()) << c.what;
    EXPECT_EQ(log.Count(LogLevel::Warning, "Save file could not be read"), 1) << c.what;
    EXPECT_EQ(log.Count(LogLevel::Warning, "The file is kept as '" + kept + "'"), 1) << c.what;
    EXPECT_EQ(FileText(), c.text) << c.what;  // untouched until the next save
  }
  EXPECT_TRUE(GPDataBase::SaveProgress());
  EXPECT_EQ(platform::Files::ReadAllText(kept), cases[std::size(cases) - 1].text);  // outlives the save
  // The replaced file is valid again, so the 3 coins now come from disk.
  Boot();
  EXPECT_EQ(SaveData::Instance->coins, 3);
}

TEST_F(SaveFileTest, AFileThatCannotBeReadIsKeptBeforeASaveReplacesIt) {
  // Opens, then fails with an I/O error at the first read, as a failing disk would.
  const std::string path = GPDataBase::GetSavePath();
  // Relies on Linux's /proc. The link is what lies at the save path, so moving the save aside
  // moves the link.
  std::filesystem::create_symlink("/proc/self/mem", path);
  LogCapture log;
  GPDataBase::LoadProgress();
  EXPECT_EQ(log.Count(LogLevel::Warning, "Save file could not be read (cannot read " + path), 1);
  EXPECT_EQ(log.Count(LogLevel::Warning, "The file is kept as '" + path + ".unreadable'"), 1);
  // Equality includes the hash, so a record still equal to the defaults shows that the load did
  // not go on to save.
  EXPECT_EQ(*SaveData::Instance, SaveData());

  EXPECT_TRUE(GPDataBase::SaveProgress());
  // Still being a link shows that the entry was renamed, not copied through to its target, which
  // could not have been read.
  EXPECT_EQ(std::filesystem::read_symlink(path + ".unreadable"), "/proc/self/mem");
  EXPECT_EQ(FileJson()["coins"], 0);
}

TEST_F(SaveFileTest, AFailedWriteIsReportedAndTheNextSaveTriesAgain) {
  // A folder where the file should be makes the replace step fail.
  const std::string path = GPDataBase::GetSavePath();
  // The inner folder keeps the outer one from being empty, so it cannot be replaced as an empty
  // directory could.
  std::filesystem::create_directories(path + "/in-the-way");
  SaveData::Instance->coins = 500;
  // A recognisable text that no digest can equal: it has to survive, because the hash in memory
  // may change only once the file is really written.
  SaveData::Instance->hashOfSaveData = "of the last save";
  LogCapture log;
  EXPECT_FALSE(GPDataBase::SaveProgress());
  EXPECT_TRUE(GPDataBase::LastSaveFailed());  // the run's owner reports it at the end
  EXPECT_EQ(log.Count(LogLevel::Error, "Could not write '" + path + "'"), 1);
  EXPECT_EQ(SaveData::Instance->coins, 500);
  EXPECT_EQ(SaveData::Instance->hashOfSaveData, "of the last save");

  // No file to load: the boot's save fails the same way, and says nothing of success.
  GPDataBase::LoadProgress();
  EXPECT_EQ(log.Count(LogLevel::Error, "Could not write"), 2);
  EXPECT_EQ(log.Count(LogLevel::Info, "successfully"), 0);
  // The only entry is the blocking folder itself, which bears the save file's name.
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"SavedGame.json"});  // no temporary file left

  std::filesystem::remove_all(path);
  EXPECT_TRUE(GPDataBase::SaveProgress());
  // The flag describes the latest save and not the whole run, so a success clears it.
  EXPECT_FALSE(GPDataBase::LastSaveFailed());
  Boot();
  EXPECT_EQ(SaveData::Instance->coins, 500);
}

// A record of 55 MB would load into hundreds of MB and be saved again; above the cap the file
// is kept aside unread, like any unreadable save, and the boot goes on from the defaults.
TEST_F(SaveFileTest, ASaveLargerThanTheCapIsKeptAsideUnread) {
  SaveData::Instance->coins = 500;
  SaveData::Instance->balls->assign(200000, Item(true, 7));  // validly signed, about 11 MB
  ASSERT_TRUE(GPDataBase::SaveProgress());
  const auto size = std::filesystem::file_size(GPDataBase::GetSavePath());
  // Guards the test itself: 8 * 1024 * 1024 is 8388608, the cap named in the warning, and a
  // smaller file would load normally.
  ASSERT_GT(size, 8u * 1024 * 1024);
  LogCapture log;
  Boot();
  // The content would have passed the hash check with 500 coins, so defaults mean that the size
  // alone decided. The empty hash also shows that nothing was saved in its place.
  EXPECT_EQ(*SaveData::Instance, SaveData());
  EXPECT_EQ(log.Count(LogLevel::Warning, "it is larger than 8388608 bytes"), 1);
  const std::string kept = GPDataBase::GetSavePath() + ".unreadable";
  EXPECT_EQ(log.Count(LogLevel::Warning, "The file is kept as '" + kept + "'"), 1);
  // An equal size shows that the file was kept whole and not cut at the cap.
  EXPECT_EQ(std::filesystem::file_size(kept), size);
}

// Killed writes leave "<file>.<16 hex>.tmp" behind. The run's first save removes those older
// than ten minutes; a write in progress (fresh) and other files stay.
TEST_F(SaveFileTest, TheFirstSaveOfARunRemovesStaleTempFilesOnly) {
  const auto age = [&](const std::string& name, std::chrono::minutes old) {
    const std::string path = dir.File(name);
    platform::Files::WriteAllText(path + ".plain", "x");
    std::filesystem::rename(path + ".plain", path);
    // Has to come last, because writing the file stamps it with the current time.
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - old);
  };
  // One minute past the limit of ten, so this one goes.
  age("SavedGame.json.0123456789abcdef.tmp", std::chrono::minutes(11));
  // Files left by other writers in the folder are matched by the same pattern, whatever name comes
  // before the digits.
  age("prefs.json.fedcba9876543210.tmp", std::chrono::minutes(600));
  age("SavedGame.json.00000000000000aa.tmp", std::chrono::minutes(1));  // a write in progress
  age("notes.tmp", std::chrono::minutes(600));                          // not ours
  // Old enough, but it has four digits where the pattern wants sixteen.
  age("SavedGame.json.0123.tmp", std::chrono::minutes(600));            // not ours
  // Sixteen digits, but the pattern takes lower case only.
  age("SavedGame.json.0123456789ABCDEF.tmp", std::chrono::minutes(600));  // not ours
  ASSERT_TRUE(GPDataBase::SaveProgress());
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"SavedGame.json", "SavedGame.json.00000000000000aa.tmp",
                                                   "SavedGame.json.0123.tmp", "SavedGame.json.0123456789ABCDEF.tmp",
                                                   "notes.tmp"}));
  // Once a run: a later save leaves what a later crash may have left.
  age("SavedGame.json.1111111111111111.tmp", std::chrono::minutes(11));
  ASSERT_TRUE(GPDataBase::SaveProgress());
  EXPECT_TRUE(std::filesystem::exists(dir.File("SavedGame.json.1111111111111111.tmp")));
}

TEST_F(SaveFileTest, ANonFiniteFloatIsSavedAsItsDefaultAndTheRestLoads) {
  SaveData& s = *SaveData::Instance;
  s.coins = 500;
  s.volume = std::numeric_limits<float>::quiet_NaN();
  s.ballPower = std::numeric_limits<float>::infinity();
  s.rightPrizeValue = -std::numeric_limits<float>::infinity();
  s.leftPrizeValue = 0.5f;
  LogCapture log;
  ASSERT_TRUE(GPDataBase::SaveProgress());
  for (const char* field : {"volume", "ballPower", "rightPrizeValue"})
    EXPECT_EQ(log.Count(LogLevel::Warning, std::string("'") + field + "' is not a finite number"), 1) << field;
  // One warning for each of the three fields and none besides, so the finite 0.5 passes without
  // comment.
  EXPECT_EQ(log.Count(LogLevel::Warning, ""), 3);
  // The live record is corrected as well as the text, so the game and the file hold the same
  // values after the save.
  EXPECT_EQ(s.volume, 1.0f);
  EXPECT_EQ(s.ballPower, 50.0f);
  EXPECT_EQ(s.rightPrizeValue, 0.0f);
  EXPECT_EQ(FileJson()["volume"], 1.0);

  // This works only because the hash is computed after the replacement. Taken from the old values
  // it would not match the file, and the coins would be reset to 0.
  Boot();
  EXPECT_EQ(SaveData::Instance->coins, 500);
  EXPECT_EQ(SaveData::Instance->leftPrizeValue, 0.5f);
  EXPECT_EQ(log.Count(LogLevel::Warning, ""), 3);  // no reset

  // The text alone never holds what the reader refuses either.
  SaveData nan;
  nan.volume = std::numeric_limits<float>::quiet_NaN();
  // ToJson makes the replacement on its own, without SaveProgress having corrected the record
  // first.
  EXPECT_EQ(GPDataBase::ToJson(nan), GPDataBase::ToJson(SaveData()));
}

// The digest comes out as 64 lower case hex digits, the form in which hashOfSaveData is stored and
// compared.
TEST(HashTest, MatchesPublishedSha256Vectors) {
  EXPECT_EQ(GPDataBase::HashGenerator(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(GPDataBase::HashGenerator("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(SaveJsonTest, AwkwardFloatsRoundTripToTheSameTextAndBits) {
  // 7.038531e-26 read through a double is rounded twice and comes back one bit off.
  const float values[] = {0.1f,       1.0f / 3.0f, 0.7f,         73.3f,        16777217.0f,
                          1e-45f,     FLT_MIN,     FLT_MAX,      -0.0f,        -2.5f,
                          123456.79f, 1e20f,       3.0e-8f,      0.30000001f,  std::nextafter(1.0f, 2.0f),
                          7.038531e-26f};
  for (float v : values) {
    SaveData d;
    d.volume = v;
    // Negating runs each value with both signs; -0.0 becomes plain zero here.
    d.ballPower = -v;
    const std::string text = GPDataBase::ToJson(d);
    SaveData back;
    GPDataBase::FromJson(text, back);
    // Compared as bits because -0.0 == 0.0 holds for floats, so a lost sign would go unnoticed
    // with EXPECT_EQ.
    EXPECT_EQ(std::memcmp(&back.volume, &d.volume, sizeof(float)), 0) << text;
    // The hash is computed from text, so a value that printed differently after loading would look
    // like a changed file and reset the progress.
    EXPECT_EQ(GPDataBase::ToJson(back), text);
  }
  SaveData d;
  d.volume = 0.1f;
  // Printed as a double, 0.1f would read 0.10000000149011612.
  EXPECT_NE(GPDataBase::ToJson(d).find("\"volume\": 0.1,"), std::string::npos);  // the short form
}

TEST(SaveJsonTest, NumbersAtTheEdgesOfTheirRangeRead) {
  SaveData d;
  GPDataBase::FromJson(R"({"coins": 2147483647, "key": -2147483648, "volume": 3.4028235e38, "ballPower": 7,
                           "magnet": 0})",
                       d);
  EXPECT_EQ(d.coins, 2147483647);
  // Written as a subtraction because 2147483648 does not fit an int, and the minus sign is applied
  // only after the literal.
  EXPECT_EQ(d.key, -2147483647 - 1);
  // The decimal is slightly above the exact FLT_MAX but rounds to it, so the range check must
  // judge the rounded float and not the text's value.
  EXPECT_EQ(d.volume, FLT_MAX);
  EXPECT_EQ(d.ballPower, 7.0f);  // an integer serves for a float
}

TEST(SaveJsonTest, TheLayoutIsPinnedByteForByte) {
  // Any change here changes every hash, so every existing file would be reset.
  SaveData d;
  // Nearly every member gets a value other than its default, so one printed in the wrong place
  // would show.
  d.coins = -12;
  d.removeAds = true;
  d.levelDatas = {LevelData(true), LevelData(false)};
  d.balls->assign({Item(true, 0), Item(false, 3)});
  d.roadTextures->push_back(Item(false, -1));
  // The quote inside checks the escaping, which the text must show as a backslash and a quote.
  d.hashOfSaveData = "ab\"c";
  d.volume = 0.1f;
  d.lastSelectedLevel = 7;
  d.carInspectCount = 2;
  d.lastSelectedBall = 1;
  d.lastSelectedSkyBoxTextures = 4;
  d.lastSelectedRoadTextures = 5;
  d.magnet = 6;
  d.key = 3;
  // Very large and very small floats switch to an exponent with a sign and at least two digits,
  // giving 1e+20 and 3e-08.
  d.leftPrizeValue = 1e20f;
  d.rightPrizeValue = 3.0e-8f;
  // The untouched ballPower shows that a whole float keeps its ".0", and skyBoxes that an empty
  // list stays on one line. The text ends at the closing brace, without a line break.
  EXPECT_EQ(GPDataBase::ToJson(d), R"({
    "coins": -12,
    "removeAds": true,
    "levelDatas": [
        {
            "isUnlocked": true
        },
        {
            "isUnlocked": false
        }
    ],
    "balls": [
        {
            "isUnlocked": true,
            "watchedVideosCount": 0
        },
        {
            "isUnlocked": false,
            "watchedVideosCount": 3
        }
    ],
    "skyBoxes": [],
    "roadTextures": [
        {
            "isUnlocked": false,
            "watchedVideosCount": -1
        }
    ],
    "hashOfSaveData": "ab\"c",
    "volume": 0.1,
    "lastSelectedLevel": 7,
    "carInspectCount": 2,
    "lastSelectedBall": 1,
    "lastSelectedSkyBoxTextures": 4,
    "lastSelectedRoadTextures": 5,
    "magnet": 6,
    "key": 3,
    "leftPrizeValue": 1e+20,
    "rightPrizeValue": 3e-08,
    "ballPower": 50.0
})");
}

TEST(SaveDataTest, TheSnapshotConstructorPutsEachArgumentInItsField) {
  auto balls = std::make_shared<std::vector<Item>>(1, Item(true, 1));
  auto skyBoxes = std::make_shared<std::vector<Item>>(2, Item(false, 2));
  auto roads = std::make_shared<std::vector<Item>>(3, Item(true, 3));
  // Neighbouring arguments convert to each other silently, so their values all differ: with the
  // two prize values swapped, 4.5 would appear where 3.5 is expected.
  const SaveData s(1.5f, 2, 3.5f, 4.5f, 5, 6, 7, 0.25f, true, 9, 10, 11, balls, skyBoxes, roads);
  EXPECT_EQ(s.ballPower, 1.5f);
  EXPECT_EQ(s.lastSelectedLevel, 2);
  EXPECT_EQ(s.leftPrizeValue, 3.5f);
  EXPECT_EQ(s.rightPrizeValue, 4.5f);
  EXPECT_EQ(s.key, 5);
  EXPECT_EQ(s.magnet, 6);
  EXPECT_EQ(s.coins, 7);
  EXPECT_EQ(s.volume, 0.25f);
  EXPECT_TRUE(s.removeAds);
  EXPECT_EQ(s.lastSelectedBall, 9);
  EXPECT_EQ(s.lastSelectedSkyBoxTextures, 10);
  EXPECT_EQ(s.lastSelectedRoadTextures, 11);
  // Comparing shared pointers compares addresses, so this and the next two lines show that the
  // lists are taken over and not copied.
  EXPECT_EQ(s.balls, balls);
  EXPECT_EQ(s.skyBoxes, skyBoxes);
  EXPECT_EQ(s.roadTextures, roads);
  // This member and the two after it are not constructor arguments and must start at their
  // defaults.
  EXPECT_EQ(s.carInspectCount, 0);
  EXPECT_TRUE(s.levelDatas.empty());
  EXPECT_TRUE(s.hashOfSaveData.empty());
}

TEST(SaveDataTest, EqualityComparesEveryFieldAndItemListsByContent) {
  const SaveData base;
  EXPECT_EQ(base, SaveData());
  SaveData copy;
  copy.balls = std::make_shared<std::vector<Item>>();  // another list, same contents
  // The pointers differ, so this holds only if equality looks at the items behind them.
  EXPECT_EQ(copy, base);
  // Each edit changes one field of an otherwise default record, so a comparison that skipped that
  // field would still report equality.
  const std::function<void(SaveData&)> edits[] = {
      [](SaveData& d) { d.coins = 1; },
      [](SaveData& d) { d.levelDatas.emplace_back(true); },
      [](SaveData& d) { d.roadTextures->emplace_back(); },
      [](SaveData& d) { d.hashOfSaveData = "x"; },
      [](SaveData& d) { d.carInspectCount = 1; },
      [](SaveData& d) { d.ballPower = 1.0f; },
  };
  for (std::size_t i = 0; i < std::size(edits); ++i) {
    // A new record on each pass keeps the edits apart. It needs lists of its own too, or the added
    // road texture would also appear in `base`.
    SaveData changed;
    edits[i](changed);
    EXPECT_NE(changed, base) << "edit " << i;
  }
}

TEST(SaveDataTest, TheSnapshotSharesItemListsAndLeavesUncoveredFieldsAtDefaults) {
  platform::World world;
  SaveData::Instance = std::make_shared<SaveData>();
  SaveData& live = *SaveData::Instance;
  live.carInspectCount = 9;
  live.levelDatas.push_back(LevelData(true));
  live.hashOfSaveData = "abc";
  live.coins = 5;
  live.volume = 0.5f;
  live.lastSelectedRoadTextures = 2;
  // This is the record that the hash is taken over, so whatever it leaves out may change in the
  // file without causing a reset.
  const SaveData snap = SaveData::SaveObjectCreator();
  // Because the list is shared, a later change to the live items is visible through the snapshot
  // as well.
  EXPECT_EQ(snap.balls, live.balls);  // the same list, not a copy
  EXPECT_EQ(snap.carInspectCount, 0);
  EXPECT_TRUE(snap.levelDatas.empty());
  // Leaving the hash out keeps the digest independent of the previous one; otherwise saving the
  // same progress twice would give two different hashes.
  EXPECT_TRUE(snap.hashOfSaveData.empty());
  EXPECT_EQ(snap.coins, 5);
  EXPECT_EQ(snap.volume, 0.5f);
  EXPECT_EQ(snap.lastSelectedRoadTextures, 2);
}

}  // namespace
