#pragma once

#include <chrono>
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
  // The text of a regular file of at most `max_bytes`. Anything else (a FIFO, a device, a
  // folder, a larger file, a read error) is empty with `problem` saying why, and is neither
  // waited on nor read past the cap; a missing file is empty with `problem` empty.
  static std::optional<std::string> ReadRegularFile(const std::string& path, std::size_t max_bytes,
                                                    std::string& problem);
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

  // Removes the temporary files of writes in `folder` ("<file>.<16 hex digits>.tmp") last
  // changed more than `age` ago: left by a process that died mid-write, as a write in progress
  // takes milliseconds. Returns how many went.
  static int RemoveStaleTempFiles(const std::string& folder, std::chrono::seconds age);

  // Test hook: runs after the temporary file is complete and before it replaces the target. A
  // hook that throws stands for the process dying at that moment: the exception propagates and
  // the target is left as it was. Cleared with the process statics.
  static void SetBeforeReplaceHook(std::function<void(const std::filesystem::path& temp)> hook);
};

}  // namespace platform
