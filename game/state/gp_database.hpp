#pragma once

#include <string>

#include "game/state/save_data.hpp"

// Static operations on the save file "SavedGame.json" in the app's persistent data folder.
class GPDataBase {
 public:
  static std::string GetSavePath();
  // Pretty JSON of a snapshot of the live record: the text the integrity hash covers.
  static std::string SaveObjectJSON();
  // SHA-256 of the text's UTF-8 bytes, as 64 lower-case hex digits.
  static std::string HashGenerator(const std::string& saveContent);
  // Stores the hash in the live record and writes the file (atomically: temp file, then rename).
  // False, with the error logged and the record's hash as it was, when the file was not written.
  // A non-finite float is saved as its field's default, in the record too, with a warning.
  static bool SaveProgress();
  // Whether the run's last SaveProgress failed (false before the first): the run's owner says so
  // at the end, with its own exit code.
  static bool LastSaveFailed();
  // Reads the file into the live record, or creates it; resets the progress on a hash mismatch.
  // A file that cannot be read or parsed is kept aside as "SavedGame.json.unreadable".
  static void LoadProgress();
  static void DeleteProgress();

  // The file's text form of a record, and the reverse. FromJson fills `into` only when the
  // whole text parses and every member has the right type, within its field's range; it throws
  // otherwise.
  static std::string ToJson(const SaveData& data);
  static void FromJson(const std::string& text, SaveData& into);
};
