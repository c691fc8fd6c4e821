#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/core/log.hpp"

namespace app {

const char* LevelName(platform::LogLevel level);

// Every save logs the whole record; the console shows it once, at the end, and only when asked.
bool IsSaveRecord(platform::LogLevel level, std::string_view message);

// Where the game's log goes while a run lives: whole, one "[level] text" line a message, to a
// file of its own in the data folder ("logs/run-<UTC time>-<pid>.log", the newest kKept kept);
// to the console (stderr) the warnings and errors, and with `verbose` the information lines
// too, save records aside.
class RunLog {
 public:
  static constexpr int kKept = 5;

  struct Options {
    bool file = true;
    bool console = true;
    bool verbose = false;
  };
  RunLog(const std::string& data_folder, Options options);
  ~RunLog();
  RunLog(const RunLog&) = delete;
  RunLog& operator=(const RunLog&) = delete;

  // The file's path; empty when there is none (not asked for, or it could not be made).
  const std::string& path() const { return path_; }

 private:
  void Write(platform::LogLevel level, std::string_view message);

  Options options_;
  std::string path_;
  std::FILE* file_ = nullptr;
  int sink_ = -1;
};

}  // namespace app
