#include "platform/device/files.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <random>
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

// "<file>.<random>.tmp" beside the file, created exclusively: another writer of the same file,
// in this process or another, always gets a name of its own.
int CreateTempFile(const fs::path& path, fs::path& temp) {
  thread_local std::mt19937_64 random{std::random_device{}()};
  static constexpr char kHex[] = "0123456789abcdef";
  for (int attempt = 0; attempt < 16; ++attempt) {
    std::string suffix(16, '0');
    for (std::uint64_t bits = random(); char& c : suffix) {
      c = kHex[bits & 0xf];
      bits >>= 4;
    }
    temp = path;
    temp += "." + suffix + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

bool Files::Exists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

// Plain reads: a stream would report a read error (EIO) as a short, successful read.
std::optional<std::string> Files::ReadAllText(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string text;
  std::array<char, 16384> buf{};
  bool ok = true;
  for (;;) {
    const ssize_t n = ::read(fd, buf.data(), buf.size());
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    text.append(buf.data(), static_cast<std::size_t>(n));
  }
  ::close(fd);
  if (!ok) return std::nullopt;
  return text;
}

bool Files::WriteAllText(const std::string& path_text, const std::string& text) {
  const fs::path path(path_text);
  std::error_code ec;
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  if (ec) {
    Fail(path.parent_path(), ec.message());
    return false;
  }
  fs::path temp;
  const int fd = CreateTempFile(path, temp);
  if (fd < 0) {
    Fail(temp, std::strerror(errno));
    return false;
  }
  const bool written = WriteFully(fd, text) && ::fsync(fd) == 0;
  const int saved_errno = errno;
  const bool closed = ::close(fd) == 0;
  if (!written || !closed) {
    Fail(temp, std::strerror(written ? errno : saved_errno));
    fs::remove(temp, ec);
    return false;
  }
  if (const auto& hook = BeforeReplaceHook()) hook(temp);
  fs::rename(temp, path, ec);
  if (ec) {
    Fail(path, "it could not be replaced by '" + temp.string() + "': " + ec.message());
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

std::optional<std::string> Files::KeepBeside(const std::string& path, const std::string& label) {
  std::error_code ec;
  for (int n = 1; n < 100; ++n) {
    std::string kept = path + "." + label;
    if (n > 1) {
      kept += '-';
      kept += std::to_string(n);
    }
    if (fs::exists(fs::symlink_status(kept, ec))) {
      if (fs::equivalent(path, kept, ec)) return kept;  // kept already, by an earlier run
      continue;
    }
    fs::create_hard_link(path, kept, ec);
    if (ec) fs::copy_file(path, kept, ec);
    if (!ec) return kept;
    Log::Error("Could not keep '" + path + "' as '" + kept + "': " + ec.message());
    return std::nullopt;
  }
  Log::Error("Could not keep '" + path + "': every name for it is taken");
  return std::nullopt;
}

void Files::SetBeforeReplaceHook(std::function<void(const fs::path& temp)> hook) {
  BeforeReplaceHook() = std::move(hook);
}

}  // namespace platform
