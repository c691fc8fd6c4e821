/*
 * Holds typed settings in one process-wide map and moves them to and from a JSON document. The
 * first access through Loaded() reads the file; setters go through Put(), which checks the text
 * with Acceptable() before it touches the map and marks it dirty. ReadValue() and WriteValue()
 * translate between a value and the one-member object that stores it with its type. Save() writes
 * the whole map to the path remembered at load. The map has no lock, so calls from different
 * threads must not overlap.
 */
#include "platform/device/prefs.hpp"

#include <cmath>
#include <cstdint>
#include <utility>
#include <map>
#include <optional>
#include <variant>

#include <nlohmann/json.hpp>

#include "platform/core/log.hpp"
#include "platform/core/statics.hpp"
#include "platform/device/device.hpp"
#include "platform/device/files.hpp"

namespace platform {
namespace {

using Json = nlohmann::json;
using Value = std::variant<int, float, std::string>;

constexpr int kFormat = 1;
constexpr const char* kFileName = "prefs.json";

struct Store {
  // Set even when the file is missing or unreadable, so a bad file is read and warned about once,
  // not on each access.
  bool loaded = false;
  bool dirty = false;
  std::string path;  // the file the values came from
  // std::less<> lets find() take a string_view without building a std::string.
  std::map<std::string, Value, std::less<>> values;
};

Store& TheStore() {
  static Store store;
  return store;
}

const StaticReset reset_store([] { TheStore() = Store{}; });

// Expects an object with exactly one member, named after the type: {"int": 5} gives the int 5. An
// empty result makes LoadFrom() skip that one setting and keep the rest.
std::optional<Value> ReadValue(const Json& entry) {
  if (!entry.is_object() || entry.size() != 1) return std::nullopt;
  const auto it = entry.begin();
  const std::string& type = it.key();
  const Json& v = it.value();
  // Out of range is an unknown form: 2^64 - 1 must not wrap to -1, nor 1e39 become infinity.
  if (type == "int" && v.is_number_unsigned()) {
    const auto n = v.get<std::uint64_t>();
    if (!std::in_range<int>(n)) return std::nullopt;
    return Value(static_cast<int>(n));
  }
  // Parsed numbers get here only when negative: the parser stores the others as unsigned, and
  // is_number_integer() is true for those too, so the unsigned test has to come first.
  if (type == "int" && v.is_number_integer()) {
    const auto n = v.get<std::int64_t>();
    if (!std::in_range<int>(n)) return std::nullopt;
    return Value(static_cast<int>(n));
  }
  // Whole numbers are accepted as well, so {"float": 2} reads as 2.0.
  if (type == "float" && v.is_number()) {
    const float f = v.get<float>();
    if (!std::isfinite(f)) return std::nullopt;
    return Value(f);
  }
  if (type == "string" && v.is_string()) return Value(v.get<std::string>());
  return std::nullopt;
}

Json WriteValue(const Value& value) {
  return std::visit(
      [](const auto& v) -> Json {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, int>) return {{"int", v}};
        if constexpr (std::is_same_v<T, float>) {
          // JSON has no NaN or infinity: such a value is written as null and reads back as missing.
          if (!std::isfinite(v)) return {{"float", nullptr}};
          // Widening to double is exact, so the cast back in ReadValue() yields the same float.
          return {{"float", static_cast<double>(v)}};
        }
        if constexpr (std::is_same_v<T, std::string>) return {{"string", v}};
      },
      value);
}

// The store is reset and marked loaded before any reading, so each early return leaves a usable,
// clean store bound to `path`.
void LoadFrom(Store& store, const std::string& path) {
  store = Store{};
  store.loaded = true;
  store.path = path;
  if (!Files::Exists(path)) return;
  const std::optional<std::string> text = Files::ReadAllText(path);
  auto unreadable = [&](const std::string& why) {
    Log::Warning("The saved settings in '" + path + "' could not be read (" + why +
                 "); starting with none.");
    store.values.clear();
  };
  if (!text) return unreadable("the file cannot be opened");
  const Json doc = Json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) return unreadable("not valid JSON");
  // The order matters: operator[] on a const object needs the key to exist, so contains() guards
  // each lookup.
  if (!doc.is_object() || !doc.contains("format") || doc["format"] != kFormat ||
      !doc.contains("values") || !doc["values"].is_object())
    return unreadable("not a settings file of format " + std::to_string(kFormat));
  for (const auto& [key, entry] : doc["values"].items()) {
    if (std::optional<Value> v = ReadValue(entry)) {
      store.values.emplace(key, std::move(*v));
    } else {
      Log::Warning("The saved setting '" + key + "' has an unknown form and was skipped.");
    }
  }
}

Store& Loaded() {
  Store& store = TheStore();
  if (!store.loaded) LoadFrom(store, Prefs::FilePath());
  return store;
}

// Null both for an absent key and for one that holds another type. The pointer leads into the map,
// so it must be used before the key is changed or the store reset.
template <class T>
const T* Find(std::string_view key) {
  const Store& store = Loaded();
  const auto it = store.values.find(key);
  return it == store.values.end() ? nullptr : std::get_if<T>(&it->second);
}

// Asks the JSON writer itself, so what is accepted here can always be saved.
bool IsUtf8(std::string_view text) {
  try {
    (void)Json(text).dump();
    return true;
  } catch (const Json::type_error&) {
    return false;
  }
}

// The JSON writer refuses text that is not UTF-8, and one such value would make every later
// save throw, the one at quit included; so it is refused here, where the caller can be named.
bool Acceptable(std::string_view key, const Value& value) {
  const std::string* text = std::get_if<std::string>(&value);
  const bool key_ok = IsUtf8(key);
  if (key_ok && (text == nullptr || IsUtf8(*text))) return true;
  // The replacing error handler keeps the message itself from throwing on the very bytes being
  // reported.
  const std::string shown = Json(key).dump(-1, ' ', false, Json::error_handler_t::replace);
  Log::Error("The setting " + shown + " was not set: its " + (key_ok ? "value" : "key") +
             " is not UTF-8 text.");
  return false;
}

// The check comes before Loaded(), so a refused set neither reads the file nor marks anything
// dirty.
void Put(std::string_view key, Value value) {
  if (!Acceptable(key, value)) return;
  Store& store = Loaded();
  store.values.insert_or_assign(std::string(key), std::move(value));
  store.dirty = true;
}

}  // namespace

std::string Prefs::FilePath() { return Device::PathJoin(Device::persistentDataPath(), kFileName); }

bool Prefs::HasKey(std::string_view key) {
  const Store& store = Loaded();
  return store.values.find(key) != store.values.end();
}

int Prefs::GetInt(std::string_view key, int default_value) {
  const int* v = Find<int>(key);
  return v != nullptr ? *v : default_value;
}

float Prefs::GetFloat(std::string_view key, float default_value) {
  const float* v = Find<float>(key);
  return v != nullptr ? *v : default_value;
}

std::string Prefs::GetString(std::string_view key, std::string_view default_value) {
  const std::string* v = Find<std::string>(key);
  return v != nullptr ? *v : std::string(default_value);
}

void Prefs::SetInt(std::string_view key, int value) { Put(key, value); }
void Prefs::SetFloat(std::string_view key, float value) { Put(key, value); }
void Prefs::SetString(std::string_view key, std::string_view value) {
  Put(key, std::string(value));
}

void Prefs::DeleteKey(std::string_view key) {
  Store& store = Loaded();
  const auto it = store.values.find(key);
  if (it == store.values.end()) return;
  store.values.erase(it);
  store.dirty = true;
}

// Going through Loaded() matters even though the values are dropped: it sets the path that the
// next Save() writes to.
void Prefs::DeleteAll() {
  Store& store = Loaded();
  store.values.clear();
  store.dirty = true;
}

// Writes to the path the values were loaded from, not to a freshly computed FilePath(). A failed
// write leaves `dirty` set, so the changes still count as unsaved.
bool Prefs::Save() {
  Store& store = Loaded();
  Json values = Json::object();
  for (const auto& [key, value] : store.values) values[key] = WriteValue(value);
  const Json doc = {{"format", kFormat}, {"values", std::move(values)}};
  if (!Files::WriteAllText(store.path, doc.dump(2) + "\n")) return false;
  store.dirty = false;
  return true;
}

// Skips Loaded() on purpose: asking never reads the file, and a store not yet loaded has nothing
// to save.
bool Prefs::HasUnsavedChanges() { return TheStore().dirty; }

void Prefs::Reload() { TheStore() = Store{}; }

}  // namespace platform
