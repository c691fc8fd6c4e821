#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "game/state/gp_database.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/device/device.hpp"
#include "platform/device/files.hpp"

namespace {

using platform::LogCapture;
using platform::LogLevel;

class SaveFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("ballcourse-save-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    platform::Device::SetPersistentDataPath(dir.string());
    SaveData::Instance = std::make_shared<SaveData>();
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  std::string FileText() { return platform::Files::ReadAllText(GPDataBase::GetSavePath()).value_or(""); }
  void WriteFile(const std::string& text) { platform::Files::WriteAllText(GPDataBase::GetSavePath(), text); }
  // Boots as the game does: a default record, then the load.
  void Boot() {
    SaveData::Instance = std::make_shared<SaveData>();
    GPDataBase::LoadProgress();
  }
  nlohmann::ordered_json FileJson() { return nlohmann::ordered_json::parse(FileText()); }

  std::filesystem::path dir;
};

TEST_F(SaveFileTest, FirstStartCreatesTheFileWithTheDefaultsAndTheirHash) {
  LogCapture log;
  GPDataBase::LoadProgress();
  const auto j = FileJson();
  EXPECT_EQ(j["coins"], 0);
  EXPECT_EQ(j["volume"], 1.0);
  EXPECT_EQ(j["ballPower"], 50.0);
  EXPECT_TRUE(j["balls"].empty());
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
  EXPECT_EQ(infos[0], FileText());
  EXPECT_EQ(infos[1], "Game save file successfully created at: " + GPDataBase::GetSavePath());
}

TEST_F(SaveFileTest, ASavedFileLoadsBackUnchangedAndPasses) {
  SaveData& s = *SaveData::Instance;
  s.coins = 1234;
  s.removeAds = true;
  s.balls->assign({Item(true, 0), Item(false, 2)});
  s.skyBoxes->push_back(Item(true, 1));
  s.volume = 0.1f;
  s.lastSelectedLevel = 29;
  s.leftPrizeValue = 1.0f / 3.0f;
  s.rightPrizeValue = 0.7f;
  s.ballPower = 73.3f;
  s.key = 3;
  GPDataBase::SaveProgress();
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
  j["coins"] = 99999;
  WriteFile(j.dump(4));

  LogCapture log;
  Boot();
  EXPECT_EQ(*SaveData::Instance, [] {
    SaveData d;
    d.hashOfSaveData = GPDataBase::HashGenerator(GPDataBase::ToJson(SaveData()));
    return d;
  }());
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
    auto j = original;
    c.edit(j);
    WriteFile(j.dump(4));
    Boot();
    EXPECT_EQ(SaveData::Instance->coins, c.passes ? 7 : 0) << c.what;
  }
}

TEST_F(SaveFileTest, AFileThatDoesNotParseKeepsTheDefaultsAndIsReplacedByTheNextSave) {
  struct Case {
    const char* what;
    std::string text;
  };
  const Case cases[] = {
      {"not JSON", "{\"coins\": 5,"},
      {"not an object", "[1, 2]"},
      {"wrong type", "{\"coins\": \"lots\", \"hashOfSaveData\": \"x\"}"},
      {"wrong item type", "{\"balls\": [{\"isUnlocked\": 3}]}"},
      {"list of numbers", "{\"balls\": [1]}"},
  };
  for (const Case& c : cases) {
    WriteFile(c.text);
    LogCapture log;
    SaveData::Instance = std::make_shared<SaveData>();
    SaveData::Instance->coins = 3;  // stands for the boot hook's record
    GPDataBase::LoadProgress();
    EXPECT_EQ(SaveData::Instance->coins, 3) << c.what;
    EXPECT_TRUE(SaveData::Instance->balls->empty()) << c.what;
    EXPECT_EQ(log.Count(LogLevel::Warning, "Save file could not be read"), 1) << c.what;
    EXPECT_EQ(FileText(), c.text) << c.what;  // untouched until the next save
  }
  GPDataBase::SaveProgress();
  Boot();
  EXPECT_EQ(SaveData::Instance->coins, 3);
}

TEST(HashTest, MatchesPublishedSha256Vectors) {
  EXPECT_EQ(GPDataBase::HashGenerator(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(GPDataBase::HashGenerator("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(SaveJsonTest, AwkwardFloatsRoundTripToTheSameTextAndBits) {
  const float values[] = {0.1f,           1.0f / 3.0f,    0.7f,  73.3f,     16777217.0f, 1e-45f, FLT_MIN,
                          FLT_MAX,        -0.0f,          -2.5f, 123456.79f, 1e20f,      3.0e-8f, 0.30000001f,
                          std::nextafter(1.0f, 2.0f)};
  for (float v : values) {
    SaveData d;
    d.volume = v;
    d.ballPower = -v;
    const std::string text = GPDataBase::ToJson(d);
    SaveData back;
    GPDataBase::FromJson(text, back);
    EXPECT_EQ(std::memcmp(&back.volume, &d.volume, sizeof(float)), 0) << text;
    EXPECT_EQ(GPDataBase::ToJson(back), text);
  }
  SaveData d;
  d.volume = 0.1f;
  EXPECT_NE(GPDataBase::ToJson(d).find("\"volume\": 0.1,"), std::string::npos);  // the short form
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
  const SaveData snap = SaveData::SaveObjectCreator();
  EXPECT_EQ(snap.balls, live.balls);  // the same list, not a copy
  EXPECT_EQ(snap.carInspectCount, 0);
  EXPECT_TRUE(snap.levelDatas.empty());
  EXPECT_TRUE(snap.hashOfSaveData.empty());
  EXPECT_EQ(snap.coins, 5);
  EXPECT_EQ(snap.volume, 0.5f);
  EXPECT_EQ(snap.lastSelectedRoadTextures, 2);
}

}  // namespace
