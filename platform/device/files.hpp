#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace platform {

// Whole-file text operations for save data. Writes are atomic: the text goes to a temporary file
// beside the target, is flushed to the disk, and then renamed over the target, so a reader (or
// the next run after a crash) sees either the old contents or the new, never a torn file. Each
// write has a temporary file of its own, so two processes writing one folder never share one.
class Files {
 public:
  static bool Exists(const std::string& path);
  // Empty when the file is missing or cannot be read to its end.
  static std::optional<std::string> ReadAllText(const std::string& path);
  // Replaces the file's contents atomically, creating the folder when needed. On failure the old
  // file is untouched, the error (naming the file that failed) is logged and the result is false.
  static bool WriteAllText(const std::string& path, const std::string& text);
  // True when the file is gone afterwards (also when it never existed).
  static bool Delete(const std::string& path);
  // Keeps the file's present contents under "<path>.<label>" (or "<path>.<label>-2", ...) so that
  // replacing the file later cannot lose them. Needs no read: a second name for the same file
  // where the file system allows it, else a copy. Returns the kept name; logs an error and
  // returns empty when that fails.
  static std::optional<std::string> KeepBeside(const std::string& path, const std::string& label);

  // Test hook: runs after the temporary file is complete and before it replaces the target. A
  // hook that throws stands for the process dying at that moment: the exception propagates and
  // the target is left as it was. Cleared with the process statics.
  static void SetBeforeReplaceHook(std::function<void(const std::filesystem::path& temp)> hook);
};

}  // namespace platform
