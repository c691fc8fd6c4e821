#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace platform {

// Whole-file text operations for save data. Writes are atomic: the text goes to a temporary file
// beside the target, is flushed to the disk, and then renamed over the target, so a reader (or
// the next run after a crash) sees either the old contents or the new, never a torn file.
class Files {
 public:
  static bool Exists(const std::string& path);
  // Empty when the file is missing or cannot be read.
  static std::optional<std::string> ReadAllText(const std::string& path);
  // Replaces the file's contents atomically, creating the folder when needed. On failure the old
  // file is untouched, the error is logged and the result is false.
  static bool WriteAllText(const std::string& path, const std::string& text);
  // True when the file is gone afterwards (also when it never existed).
  static bool Delete(const std::string& path);

  // The temporary file WriteAllText uses for `path`.
  static std::filesystem::path TempPathFor(const std::filesystem::path& path);

  // Test hook: runs after the temporary file is complete and before it replaces the target. A
  // hook that throws stands for the process dying at that moment: the exception propagates and
  // the target is left as it was. Cleared with the process statics.
  static void SetBeforeReplaceHook(std::function<void(const std::filesystem::path& temp)> hook);
};

}  // namespace platform
