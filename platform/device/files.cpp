#include "platform/device/files.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/core/log.hpp"
#include "platform/core/statics.hpp"

namespace platform {
namespace fs = std::filesystem;

namespace {

std::function<void(const fs::path&)>& BeforeReplaceHook() {
  static std::function<void(const fs::path&)> hook;
  return hook;
}

const StaticReset reset_hook([] { BeforeReplaceHook() = nullptr; });

bool WriteFully(int fd, const std::string& text) {
  const char* data = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// The rename itself must reach the disk too, or a power cut can bring the old name back.
void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

void Fail(const fs::path& path, const std::string& what) {
  Log::Error("Could not write '" + path.string() + "': " + what);
}

}  // namespace

bool Files::Exists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

std::optional<std::string> Files::ReadAllText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return text.str();
}

fs::path Files::TempPathFor(const fs::path& path) {
  fs::path temp = path;
  temp += ".tmp";
  return temp;
}

bool Files::WriteAllText(const std::string& path_text, const std::string& text) {
  const fs::path path(path_text);
  std::error_code ec;
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  if (ec) {
    Fail(path, ec.message());
    return false;
  }
  const fs::path temp = TempPathFor(path);
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    Fail(path, std::strerror(errno));
    return false;
  }
  const bool written = WriteFully(fd, text) && ::fsync(fd) == 0;
  const int saved_errno = errno;
  const bool closed = ::close(fd) == 0;
  if (!written || !closed) {
    Fail(path, std::strerror(written ? errno : saved_errno));
    fs::remove(temp, ec);
    return false;
  }
  if (const auto& hook = BeforeReplaceHook()) hook(temp);
  fs::rename(temp, path, ec);
  if (ec) {
    Fail(path, ec.message());
    fs::remove(temp, ec);
    return false;
  }
  SyncFolder(path.parent_path());
  return true;
}

bool Files::Delete(const std::string& path) {
  std::error_code ec;
  fs::remove(path, ec);
  return !ec;
}

void Files::SetBeforeReplaceHook(std::function<void(const fs::path& temp)> hook) {
  BeforeReplaceHook() = std::move(hook);
}

}  // namespace platform
