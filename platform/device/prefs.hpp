#pragma once

#include <string>
#include <string_view>

namespace platform {

// The persisted key-value store for small values (consent, calendar position, claim time).
// Process-wide, loaded from "prefs.json" in the persistent data folder on first use.
//
// - Each key holds one typed value: int, float or string. Reading it as another type gives the
//   default; setting it as another type replaces it.
// - Changes live in memory until Save(), or until Device::Quit saves them. Ending the process
//   without either loses them (a reset of the process statics drops them too, and the next use reads the file).
// - Keys and string values are UTF-8 text: a set with other bytes is refused with an error in the
//   log and changes nothing, so Save() never meets what it cannot write.
// - Save() replaces the file atomically: a crash during a save leaves the previous file whole.
// - A missing file is an empty store. A file that cannot be read is logged as a warning and
//   treated as empty; the next Save() replaces it.
class Prefs {
 public:
  static bool HasKey(std::string_view key);
  static int GetInt(std::string_view key, int default_value = 0);
  static void SetInt(std::string_view key, int value);
  static float GetFloat(std::string_view key, float default_value = 0.0f);
  static void SetFloat(std::string_view key, float value);
  static std::string GetString(std::string_view key, std::string_view default_value = {});
  static void SetString(std::string_view key, std::string_view value);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  // Writes every value to disk; false (and an error in the log) when the file could not be written.
  static bool Save();

  static bool HasUnsavedChanges();
  // Forgets unsaved changes; the next use reads the file again (Device::SetPersistentDataPath
  // does this, so the store follows the folder).
  static void Reload();
  // The backing file in the current data folder.
  static std::string FilePath();
};

}  // namespace platform
