#pragma once

#include <cstdio>
#include <string_view>

#include "game/state/gp_database.hpp"
#include "game/state/save_data.hpp"
#include "platform/core/log.hpp"

namespace app {

inline const char* LevelName(platform::LogLevel level) {
  switch (level) {
    case platform::LogLevel::Info: return "info";
    case platform::LogLevel::Warning: return "warning";
    case platform::LogLevel::Error: return "error";
  }
  return "?";
}

// Every save logs the whole record; the executables show it once, at the end, and only when
// asked.
inline bool IsSaveRecord(platform::LogLevel level, std::string_view message) {
  return level == platform::LogLevel::Info && SaveData::Instance && message == GPDataBase::ToJson(*SaveData::Instance);
}

// The game's log on stderr, one "[level] text" line a message, without the save record.
inline int InstallRunLog() {
  return platform::Log::AddSink([](platform::LogLevel level, std::string_view message) {
    if (IsSaveRecord(level, message)) return;
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
  });
}

}  // namespace app
