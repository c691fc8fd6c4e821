#include "game/state/gp_database.hpp"

#include <openssl/evp.h>

#include <array>
#include <charconv>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

#include "platform/core/log.hpp"
#include "platform/device/device.hpp"
#include "platform/device/files.hpp"

using nlohmann::ordered_json;

namespace {

constexpr const char* kFileName = "SavedGame.json";

// Floats go out in their shortest form that reads back to the same float ("0.1", not
// "0.10000000149011612"), so write -> read -> write gives the same text and the hash holds.
ordered_json FloatValue(float f) {
  std::array<char, 32> buf{};
  auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), f);
  if (ec == std::errc()) {
    double d = 0.0;
    auto [p, ec2] = std::from_chars(buf.data(), end, d);
    if (ec2 == std::errc() && static_cast<float>(d) == f) return d;
  }
  return static_cast<double>(f);
}

ordered_json ItemJson(const Item& item) {
  ordered_json j;
  j["isUnlocked"] = item.isUnlocked;
  j["watchedVideosCount"] = item.watchedVideosCount;
  return j;
}

ordered_json ItemsJson(const ItemList& items) {
  ordered_json arr = ordered_json::array();
  if (items)
    for (const Item& item : *items) arr.push_back(ItemJson(item));
  return arr;
}

[[noreturn]] void WrongType(const std::string& member, const char* expected) {
  throw std::runtime_error("member \"" + member + "\" is not " + expected);
}

void Read(const ordered_json& j, const char* member, int& out) {
  auto it = j.find(member);
  if (it == j.end()) return;
  if (!it->is_number_integer()) WrongType(member, "an integer");
  out = it->get<int>();
}

void Read(const ordered_json& j, const char* member, float& out) {
  auto it = j.find(member);
  if (it == j.end()) return;
  if (!it->is_number()) WrongType(member, "a number");
  out = static_cast<float>(it->get<double>());
}

void Read(const ordered_json& j, const char* member, bool& out) {
  auto it = j.find(member);
  if (it == j.end()) return;
  if (!it->is_boolean()) WrongType(member, "true or false");
  out = it->get<bool>();
}

void Read(const ordered_json& j, const char* member, std::string& out) {
  auto it = j.find(member);
  if (it == j.end()) return;
  if (it->is_null()) {
    out.clear();
    return;
  }
  if (!it->is_string()) WrongType(member, "a string");
  out = it->get<std::string>();
}

const ordered_json* ReadArray(const ordered_json& j, const char* member) {
  auto it = j.find(member);
  if (it == j.end()) return nullptr;
  if (!it->is_array()) WrongType(member, "a list");
  for (const auto& e : *it)
    if (!e.is_object()) WrongType(member, "a list of objects");
  return &*it;
}

void Read(const ordered_json& j, const char* member, ItemList& out) {
  const ordered_json* arr = ReadArray(j, member);
  if (arr == nullptr) return;
  auto items = std::make_shared<std::vector<Item>>();
  for (const auto& e : *arr) {
    Item item;
    Read(e, "isUnlocked", item.isUnlocked);
    Read(e, "watchedVideosCount", item.watchedVideosCount);
    items->push_back(item);
  }
  out = std::move(items);  // lists are replaced whole
}

void Read(const ordered_json& j, const char* member, std::vector<LevelData>& out) {
  const ordered_json* arr = ReadArray(j, member);
  if (arr == nullptr) return;
  std::vector<LevelData> levels;
  for (const auto& e : *arr) {
    LevelData level;
    Read(e, "isUnlocked", level.isUnlocked);
    levels.push_back(level);
  }
  out = std::move(levels);
}

std::string ReadWholeFile(const std::string& path) {
  std::optional<std::string> text = platform::Files::ReadAllText(path);
  if (!text) throw std::runtime_error("cannot read " + path);
  return *std::move(text);
}

}  // namespace

std::string GPDataBase::GetSavePath() {
  return (std::filesystem::path(platform::Device::persistentDataPath()) / kFileName).string();
}

std::string GPDataBase::ToJson(const SaveData& d) {
  ordered_json j;
  j["coins"] = d.coins;
  j["removeAds"] = d.removeAds;
  ordered_json levels = ordered_json::array();
  for (const LevelData& l : d.levelDatas) levels.push_back(ordered_json{{"isUnlocked", l.isUnlocked}});
  j["levelDatas"] = levels;
  j["balls"] = ItemsJson(d.balls);
  j["skyBoxes"] = ItemsJson(d.skyBoxes);
  j["roadTextures"] = ItemsJson(d.roadTextures);
  j["hashOfSaveData"] = d.hashOfSaveData;  // unset is written as ""
  j["volume"] = FloatValue(d.volume);
  j["lastSelectedLevel"] = d.lastSelectedLevel;
  j["carInspectCount"] = d.carInspectCount;
  j["lastSelectedBall"] = d.lastSelectedBall;
  j["lastSelectedSkyBoxTextures"] = d.lastSelectedSkyBoxTextures;
  j["lastSelectedRoadTextures"] = d.lastSelectedRoadTextures;
  j["magnet"] = d.magnet;
  j["key"] = d.key;
  j["leftPrizeValue"] = FloatValue(d.leftPrizeValue);
  j["rightPrizeValue"] = FloatValue(d.rightPrizeValue);
  j["ballPower"] = FloatValue(d.ballPower);
  return j.dump(4);
}

void GPDataBase::FromJson(const std::string& text, SaveData& into) {
  const ordered_json j = ordered_json::parse(text);  // throws on invalid JSON
  if (!j.is_object()) throw std::runtime_error("the save file does not hold an object");
  SaveData next = into;  // members missing from the text keep their current values
  Read(j, "coins", next.coins);
  Read(j, "removeAds", next.removeAds);
  Read(j, "levelDatas", next.levelDatas);
  Read(j, "balls", next.balls);
  Read(j, "skyBoxes", next.skyBoxes);
  Read(j, "roadTextures", next.roadTextures);
  Read(j, "hashOfSaveData", next.hashOfSaveData);
  Read(j, "volume", next.volume);
  Read(j, "lastSelectedLevel", next.lastSelectedLevel);
  Read(j, "carInspectCount", next.carInspectCount);
  Read(j, "lastSelectedBall", next.lastSelectedBall);
  Read(j, "lastSelectedSkyBoxTextures", next.lastSelectedSkyBoxTextures);
  Read(j, "lastSelectedRoadTextures", next.lastSelectedRoadTextures);
  Read(j, "magnet", next.magnet);
  Read(j, "key", next.key);
  Read(j, "leftPrizeValue", next.leftPrizeValue);
  Read(j, "rightPrizeValue", next.rightPrizeValue);
  Read(j, "ballPower", next.ballPower);
  into = std::move(next);
}

std::string GPDataBase::SaveObjectJSON() { return ToJson(SaveData::SaveObjectCreator()); }

std::string GPDataBase::HashGenerator(const std::string& saveContent) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  if (EVP_Digest(saveContent.data(), saveContent.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1)
    throw std::runtime_error("SHA-256 failed");
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    hex.push_back(kHex[digest[i] >> 4]);
    hex.push_back(kHex[digest[i] & 0x0f]);
  }
  return hex;
}

void GPDataBase::SaveProgress() {
  SaveData::Instance->hashOfSaveData = HashGenerator(SaveObjectJSON());
  const std::string text = ToJson(*SaveData::Instance);
  platform::Log::Info(text);
  platform::Files::WriteAllText(GetSavePath(), text);
}

void GPDataBase::LoadProgress() {
  const std::string path = GetSavePath();
  if (platform::Files::Exists(path)) {
    // Parsed into a copy first: a half-read or mistyped file never reaches the live record.
    try {
      FromJson(ReadWholeFile(path), *SaveData::Instance);
    } catch (const std::exception& e) {
      platform::Log::Warning(std::string("Save file could not be read (") + e.what() +
                             "); starting from the default progress.");
      return;
    }
    if (HashGenerator(SaveObjectJSON()) != SaveData::Instance->hashOfSaveData) {
      SaveData::Instance = std::make_shared<SaveData>();
      DeleteProgress();
      SaveProgress();
      platform::Log::Warning("Save file modification detected, Resetting your progress !");
    }
    platform::Log::Info("Game save file successfully loaded from: " + path);
  } else {
    SaveProgress();
    platform::Log::Info("Game save file successfully created at: " + path);
  }
}

void GPDataBase::DeleteProgress() {
  const std::string path = GetSavePath();
  if (platform::Files::Exists(path)) platform::Files::Delete(path);
}
