/*
 * Copies the game's log to a file and the console for as long as a RunLog lives. The constructor
 * opens the file, clears out old ones and registers a sink as its last step; from then on each
 * message passes through Write, which filters for the console only. The destructor undoes this in
 * reverse.
 */
#include "app/run_log.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

#include "game/state/gp_database.hpp"
#include "game/state/save_data.hpp"

namespace app {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFolder = "logs";
constexpr std::string_view kPrefix = "run-";
constexpr std::string_view kSuffix = ".log";

// "run-20270102-095500-1234.log": names sort by their start time.
std::string FileName() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
  // The process id keeps apart two runs started within the same second.
  return std::string(kPrefix).append(stamp).append("-").append(std::to_string(::getpid())).append(kSuffix);
}

// Leaves the newest `keep` run logs in the folder, this run's (`own`) among them whatever its
// name sorts after: a clock set back names it before older runs' logs.
void RemoveOldLogs(const fs::path& folder, const fs::path& own, std::size_t keep) {
  std::error_code ec;
  std::vector<fs::path> logs;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (name == own.filename()) continue;
    if (name.starts_with(kPrefix) && name.ends_with(kSuffix) && entry.is_regular_file(ec)) logs.push_back(entry.path());
  }
  // With `keep` 5, four others may stay: of seven older logs the loop below removes indexes 0, 1
  // and 2, the earliest names.
  if (keep > 0) --keep;  // the place of this run's own
  if (logs.size() <= keep) return;
  std::sort(logs.begin(), logs.end());
  for (std::size_t i = 0; i + keep < logs.size(); ++i) fs::remove(logs[i], ec);
}

void Print(std::FILE* to, platform::LogLevel level, std::string_view message) {
  // A string_view need not end in a zero byte, so the length is passed along.
  std::fprintf(to, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
}

}  // namespace

const char* LevelName(platform::LogLevel level) {
  switch (level) {
    case platform::LogLevel::Info: return "info";
    case platform::LogLevel::Warning: return "warning";
    case platform::LogLevel::Error: return "error";
  }
  return "?";
}

bool IsSaveRecord(platform::LogLevel level, std::string_view message) {
  // Recognised by content: the message must equal the JSON of the save as it is now, so a record
  // stops matching once the save changes.
  return level == platform::LogLevel::Info && SaveData::Instance && message == GPDataBase::ToJson(*SaveData::Instance);
}

RunLog::RunLog(const std::string& data_folder, Options options) : options_(options) {
  if (options_.file) {
    const fs::path folder = fs::path(data_folder) / kFolder;
    std::error_code ec;
    fs::create_directories(folder, ec);
    const fs::path file = folder / FileName();
    file_ = ec ? nullptr : std::fopen(file.c_str(), "w");
    if (file_ != nullptr) {
      std::setvbuf(file_, nullptr, _IOLBF, 0);  // a crash keeps every line written before it
      path_ = file.string();
      // Runs only once the new file is open, so a run that cannot make its log deletes no older
      // one.
      RemoveOldLogs(folder, file, kKept);
    } else if (options_.console) {
      std::fprintf(stderr, "[warning] the run log '%s' could not be made: %s\n", file.c_str(),
                   ec ? ec.message().c_str() : std::strerror(errno));
    }
  }
  // The sink holds `this`, which is why a RunLog cannot be copied. It is added even without a
  // file, for the console.
  sink_ = platform::Log::AddSink([this](platform::LogLevel level, std::string_view message) { Write(level, message); });
}

RunLog::~RunLog() {
  // The sink goes first; a message arriving after fclose would be written to a closed file.
  platform::Log::RemoveSink(sink_);
  if (file_ != nullptr) std::fclose(file_);
}

void RunLog::Write(platform::LogLevel level, std::string_view message) {
  if (file_ != nullptr) Print(file_, level, message);
  if (!options_.console) return;
  // `verbose` is tested first, so the save is turned into JSON only when the line might be shown.
  if (level == platform::LogLevel::Info && (!options_.verbose || IsSaveRecord(level, message))) return;
  Print(stderr, level, message);
}

}  // namespace app
