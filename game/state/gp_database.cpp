#include "game/state/gp_database.hpp"

#include <openssl/evp.h>

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

#include "platform/core/instance.hpp"
#include "platform/core/log.hpp"
#include "platform/device/device.hpp"
#include "platform/device/files.hpp"

using nlohmann::ordered_json;

namespace {

constexpr const char* kFileName = "SavedGame.json";

// The file's text is written directly, member by member in field order, in the layout of a
// 4-space pretty printer. Building a JSON tree first cost more than the rest of a save.
class Writer {
 public:
  void Open() { out_ += "{\n"; }
  void Close() { out_ += "\n}"; }
  void Int(const char* key, int v) { Key(key) += std::to_string(v); }
  void Bool(const char* key, bool v) { Key(key) += v ? "true" : "false"; }
  void String(const char* key, const std::string& v) { Key(key) += nlohmann::json(v).dump(); }
  // The shortest form that reads back to the same float ("0.1", "1.0"), so write -> read ->
  // write gives the same text and the hash holds. Non-finite values have no JSON form.
  void Float(const char* key, float v) {
    std::string& out = Key(key);
    if (!std::isfinite(v)) {
      out += "null";
      return;
    }
    std::array<char, 32> buf{};
    auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), v);
    std::string_view text(buf.data(), static_cast<std::size_t>(end - buf.data()));
    out += text;
    if (text.find_first_of(".e") == std::string_view::npos) out += ".0";
  }
  void Items(const char* key, const ItemList& items) {
    Objects(key, items ? items->size() : 0, [&](std::size_t i) {
      Bool("isUnlocked", (*items)[i].isUnlocked);
      Int("watchedVideosCount", (*items)[i].watchedVideosCount);
    });
  }
  void Levels(const char* key, const std::vector<LevelData>& levels) {
    Objects(key, levels.size(), [&](std::size_t i) { Bool("isUnlocked", levels[i].isUnlocked); });
  }
  std::string Take() { return std::move(out_); }

 private:
  std::string& Key(const char* key) {
    if (!first_) out_ += ",\n";
    first_ = false;
    out_.append(static_cast<std::size_t>(depth_) * 4, ' ');
    out_ += '"';
    out_ += key;
    out_ += "\": ";
    return out_;
  }
  template <class F>
  void Objects(const char* key, std::size_t count, F&& members) {
    std::string& out = Key(key);
    if (count == 0) {
      out += "[]";
      return;
    }
    out += "[\n";
    for (std::size_t i = 0; i < count; ++i) {
      if (i > 0) out_ += ",\n";
      out_.append(static_cast<std::size_t>(depth_ + 1) * 4, ' ');
      out_ += "{\n";
      depth_ += 2;
      first_ = true;
      members(i);
      depth_ -= 2;
      out_ += '\n';
      out_.append(static_cast<std::size_t>(depth_ + 1) * 4, ' ');
      out_ += '}';
    }
    out_ += '\n';
    out_.append(static_cast<std::size_t>(depth_) * 4, ' ');
    out_ += ']';
    first_ = false;
  }

  std::string out_;
  int depth_ = 1;
  bool first_ = true;
};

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
  Writer w;
  w.Open();
  w.Int("coins", d.coins);
  w.Bool("removeAds", d.removeAds);
  w.Levels("levelDatas", d.levelDatas);
  w.Items("balls", d.balls);
  w.Items("skyBoxes", d.skyBoxes);
  w.Items("roadTextures", d.roadTextures);
  w.String("hashOfSaveData", d.hashOfSaveData);  // unset is written as ""
  w.Float("volume", d.volume);
  w.Int("lastSelectedLevel", d.lastSelectedLevel);
  w.Int("carInspectCount", d.carInspectCount);
  w.Int("lastSelectedBall", d.lastSelectedBall);
  w.Int("lastSelectedSkyBoxTextures", d.lastSelectedSkyBoxTextures);
  w.Int("lastSelectedRoadTextures", d.lastSelectedRoadTextures);
  w.Int("magnet", d.magnet);
  w.Int("key", d.key);
  w.Float("leftPrizeValue", d.leftPrizeValue);
  w.Float("rightPrizeValue", d.rightPrizeValue);
  w.Float("ballPower", d.ballPower);
  w.Close();
  return w.Take();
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
  SaveData& live = platform::Require(SaveData::Instance);
  live.hashOfSaveData = HashGenerator(SaveObjectJSON());
  const std::string text = ToJson(live);
  platform::Log::Info(text);
  platform::Files::WriteAllText(GetSavePath(), text);
}

void GPDataBase::LoadProgress() {
  SaveData& live = platform::Require(SaveData::Instance);
  const std::string path = GetSavePath();
  if (platform::Files::Exists(path)) {
    // Parsed into a copy first: a half-read or mistyped file never reaches the live record.
    try {
      FromJson(ReadWholeFile(path), live);
    } catch (const std::exception& e) {
      platform::Log::Warning(std::string("Save file could not be read (") + e.what() +
                             "); starting from the default progress.");
      return;
    }
    if (HashGenerator(SaveObjectJSON()) != live.hashOfSaveData) {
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
