#include "game/state/gp_database.hpp"

#include <openssl/evp.h>

#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/core/instance.hpp"
#include "platform/core/log.hpp"
#include "platform/core/statics.hpp"
#include "platform/device/device.hpp"
#include "platform/device/files.hpp"

namespace {

constexpr const char* kFileName = "SavedGame.json";
// Far above any real record (a few KiB): a larger file is kept aside unread, like any other
// unreadable save, rather than parsed into hundreds of MB.
constexpr std::size_t kMaxSaveBytes = 8 * 1024 * 1024;

bool last_save_failed = false;
bool swept_temp_files = false;  // once a run, at its first save
const platform::StaticReset reset_run_state([] {
  last_save_failed = false;
  swept_temp_files = false;
});
// Older than any write in progress (milliseconds): the temp file of a write that was killed.
constexpr std::chrono::minutes kStaleTempAge{10};

// The file's text is written directly, member by member in field order, in the layout of a
// 4-space pretty printer. Building a JSON tree first cost more than the rest of a save.
class Writer {
 public:
  template <class Record>
  void Top(const Record& record) {
    out_ += "{\n";
    Members(record);
    out_ += "\n}";
  }
  std::string Take() { return std::move(out_); }

 private:
  template <class Record>
  void Members(const Record& record) {
    Record::ForEachField([&](const char* key, auto member, auto...) { Value(Key(key), record.*member, member); });
  }

  template <class Record>
  void Value(std::string& out, int v, int Record::*) {
    out += std::to_string(v);
  }
  template <class Record>
  void Value(std::string& out, bool v, bool Record::*) {
    out += v ? "true" : "false";
  }
  template <class Record>
  void Value(std::string& out, const std::string& v, std::string Record::*) {
    out += nlohmann::json(v).dump();
  }
  // The shortest form that reads back to the same float ("0.1", "1.0"), so write -> read ->
  // write gives the same text and the hash holds. JSON has no form for a non-finite value, and
  // the reader would refuse the file, so such a value is written as the field's default.
  template <class Record>
  void Value(std::string& out, float v, float Record::*member) {
    if (!std::isfinite(v)) v = Record{}.*member;
    std::array<char, 32> buf{};
    auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), v);
    std::string_view text(buf.data(), static_cast<std::size_t>(end - buf.data()));
    out += text;
    if (text.find_first_of(".e") == std::string_view::npos) out += ".0";
  }
  template <class Record, class Element>
  void Value(std::string& out, const std::shared_ptr<std::vector<Element>>& list,
             std::shared_ptr<std::vector<Element>> Record::*) {
    static const std::vector<Element> kEmpty;
    List(out, list ? *list : kEmpty);
  }
  template <class Record, class Element>
  void Value(std::string& out, const std::vector<Element>& list, std::vector<Element> Record::*) {
    List(out, list);
  }

  template <class Element>
  void List(std::string& out, const std::vector<Element>& list) {
    if (list.empty()) {
      out += "[]";
      return;
    }
    out += "[\n";
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (i > 0) out_ += ",\n";
      out_.append(static_cast<std::size_t>(depth_ + 1) * 4, ' ');
      out_ += "{\n";
      depth_ += 2;
      first_ = true;
      Members(list[i]);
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

  std::string& Key(const char* key) {
    if (!first_) out_ += ",\n";
    first_ = false;
    out_.append(static_cast<std::size_t>(depth_) * 4, ' ');
    out_ += '"';
    out_ += key;
    out_ += "\": ";
    return out_;
  }

  std::string out_;
  int depth_ = 1;
  bool first_ = true;
};

// Floats are parsed straight from their text to float: through a double they would be rounded
// twice, and a few finite floats would not read back to themselves. A float that overflows
// fails the parse.
using FileJson = nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t, std::uint64_t, float>;

[[noreturn]] void WrongType(const std::string& member, const char* expected) {
  throw std::runtime_error("member \"" + member + "\" is not " + expected);
}

// A number outside int's range counts as the wrong type: wrapped, it would pass the hash.
void Read(const FileJson& v, const char* member, int& out) {
  std::optional<int> n;
  if (v.is_number_unsigned()) {
    if (const auto u = v.get<std::uint64_t>(); std::in_range<int>(u)) n = static_cast<int>(u);
  } else if (v.is_number_integer()) {
    if (const auto i = v.get<std::int64_t>(); std::in_range<int>(i)) n = static_cast<int>(i);
  }
  if (!n) WrongType(member, "an integer in range");
  out = *n;
}

void Read(const FileJson& v, const char* member, float& out) {
  if (!v.is_number()) WrongType(member, "a number");
  out = v.get<float>();
}

void Read(const FileJson& v, const char* member, bool& out) {
  if (!v.is_boolean()) WrongType(member, "true or false");
  out = v.get<bool>();
}

void Read(const FileJson& v, const char* member, std::string& out) {
  if (v.is_null()) {
    out.clear();
    return;
  }
  if (!v.is_string()) WrongType(member, "a string");
  out = v.get<std::string>();
}

template <class Element>
void Read(const FileJson& v, const char* member, std::vector<Element>& out);
template <class Element>
void Read(const FileJson& v, const char* member, std::shared_ptr<std::vector<Element>>& out);

template <class Record>
void ReadMembers(const FileJson& j, Record& into) {
  Record::ForEachField([&](const char* member, auto field, auto...) {
    const auto it = j.find(member);
    if (it != j.end()) Read(*it, member, into.*field);  // a missing member keeps the current value
  });
}

template <class Element>
void Read(const FileJson& v, const char* member, std::vector<Element>& out) {
  if (!v.is_array()) WrongType(member, "a list");
  std::vector<Element> list;
  for (const auto& e : v) {
    if (!e.is_object()) WrongType(member, "a list of objects");
    ReadMembers(e, list.emplace_back());
  }
  out = std::move(list);  // lists are replaced whole
}

template <class Element>
void Read(const FileJson& v, const char* member, std::shared_ptr<std::vector<Element>>& out) {
  auto list = std::make_shared<std::vector<Element>>();
  Read(v, member, *list);
  out = std::move(list);
}

std::string ReadWholeFile(const std::string& path) {
  std::string problem;
  std::optional<std::string> text = platform::Files::ReadRegularFile(path, kMaxSaveBytes, problem);
  if (!text) throw std::runtime_error("cannot read " + path + (problem.empty() ? "" : ": " + problem));
  return *std::move(text);
}

// JSON has no form for a non-finite float. The field's default takes its place in the record,
// not only in the text, so the record, its hash and the file agree.
void StoreFiniteFloats(SaveData& record) {
  SaveData::ForEachField([&](const char* name, auto member, auto) {
    if constexpr (std::is_same_v<std::remove_cvref_t<decltype(record.*member)>, float>) {
      if (std::isfinite(record.*member)) return;
      record.*member = SaveData{}.*member;
      platform::Log::Warning(std::string("The save record's '") + name +
                             "' is not a finite number; its default is saved in its place.");
    }
  });
}

}  // namespace

std::string GPDataBase::GetSavePath() {
  return (std::filesystem::path(platform::Device::persistentDataPath()) / kFileName).string();
}

std::string GPDataBase::ToJson(const SaveData& d) {
  Writer w;
  w.Top(d);
  return w.Take();
}

void GPDataBase::FromJson(const std::string& text, SaveData& into) {
  const FileJson j = FileJson::parse(text);  // throws on invalid JSON
  if (!j.is_object()) throw std::runtime_error("the save file does not hold an object");
  SaveData next = into;  // members missing from the text keep their current values
  ReadMembers(j, next);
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

bool GPDataBase::SaveProgress() {
  SaveData& live = platform::Require(SaveData::Instance);
  StoreFiniteFloats(live);
  std::string previous_hash = std::move(live.hashOfSaveData);
  live.hashOfSaveData = HashGenerator(SaveObjectJSON());
  const std::string text = ToJson(live);
  platform::Log::Info(text);
  if (!std::exchange(swept_temp_files, true))
    platform::Files::RemoveStaleTempFiles(platform::Device::persistentDataPath(), kStaleTempAge);
  last_save_failed = !platform::Files::WriteAllText(GetSavePath(), text);
  if (!last_save_failed) return true;
  // The record stays as it was, with the hash of the last save or load; the next save tries again.
  live.hashOfSaveData = std::move(previous_hash);
  return false;
}

bool GPDataBase::LastSaveFailed() { return last_save_failed; }

void GPDataBase::LoadProgress() {
  SaveData& live = platform::Require(SaveData::Instance);
  const std::string path = GetSavePath();
  if (platform::Files::Exists(path)) {
    // Parsed into a copy first: a half-read or mistyped file never reaches the live record.
    try {
      FromJson(ReadWholeFile(path), live);
    } catch (const std::exception& e) {
      // Nobody has looked at what it holds: keep it, as the next save replaces the file.
      const std::optional<std::string> kept = platform::Files::KeepBeside(path, "unreadable");
      platform::Log::Warning(std::string("Save file could not be read (") + e.what() +
                             "); starting from the default progress. " +
                             (kept ? "The file is kept as '" + *kept + "'."
                                   : std::string("The file could not be kept and the next save replaces it.")));
      return;
    }
    if (HashGenerator(SaveObjectJSON()) != live.hashOfSaveData) {
      SaveData::Instance = std::make_shared<SaveData>();
      DeleteProgress();
      SaveProgress();
      platform::Log::Warning("Save file modification detected, Resetting your progress !");
    }
    platform::Log::Info("Game save file successfully loaded from: " + path);
  } else if (SaveProgress()) {
    platform::Log::Info("Game save file successfully created at: " + path);
  }
}

void GPDataBase::DeleteProgress() {
  const std::string path = GetSavePath();
  if (platform::Files::Exists(path)) platform::Files::Delete(path);
}
