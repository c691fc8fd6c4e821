#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "platform/device/device.hpp"

namespace platform {

// For tests: a fresh, empty data folder under the system's temporary folder, made the app's
// persistent data folder while this lives, removed with everything in it afterwards.
class TempDataDir {
 public:
  TempDataDir() : previous_(Device::persistentDataPathOverride()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "ballcourse-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    Device::SetPersistentDataPath(path_.string());
  }
  ~TempDataDir() {
    Device::SetPersistentDataPath(previous_);
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDataDir(const TempDataDir&) = delete;
  TempDataDir& operator=(const TempDataDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string File(const std::string& name) const { return (path_ / name).string(); }
  // The names in the folder, sorted: shows what a write left behind.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::string previous_;
  std::filesystem::path path_;
};

}  // namespace platform
