/*
 * Reads, replaces and sets aside whole files. WriteAllText fills a uniquely named temporary file
 * in the target's folder, syncs it, renames it over the target and syncs the folder, so an
 * interrupted save leaves the earlier file in place. RemoveStaleTempFiles later clears what such
 * an interruption left behind, knowing those files by the name pattern CreateTempFile uses. One
 * process-wide hook can run just before the rename.
 */
#include "platform/device/files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <random>
#include <string_view>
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

// write may take fewer bytes than asked: if 6 of 10 go out, the next round starts 6 bytes on with
// 4 left. Empty text succeeds without a write.
bool WriteFully(int fd, const std::string& text) {
  const char* data = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, data, left);
    if (n < 0) {
      // A signal arrived before any byte was taken, so the same range is tried again.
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
  // A bare file name has an empty parent path, which stands for the current folder.
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The rename has already happened by now, so this does not turn the save into a failure.
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

void Fail(const fs::path& path, const std::string& what) {
  Log::Error("Could not write '" + path.string() + "': " + what);
}

// CreateTempFile and IsTempFileName share these two constants; after a change, files left under
// the old pattern are no longer recognised.
constexpr std::size_t kTempDigits = 16;
constexpr std::string_view kTempSuffix = ".tmp";

// Whether `name` is one CreateTempFile makes: "<file>.<16 hex digits>.tmp".
bool IsTempFileName(std::string_view name) {
  // The tail is 1 + 16 + 4 = 21 characters, and at least one more must precede it:
  // "a.0123456789abcdef.tmp" has 22 and passes.
  const std::size_t tail = 1 + kTempDigits + kTempSuffix.size();
  if (name.size() <= tail || !name.ends_with(kTempSuffix)) return false;
  const std::string_view digits = name.substr(name.size() - kTempSuffix.size() - kTempDigits, kTempDigits);
  return name[name.size() - tail] == '.' &&
         digits.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// "<file>.<random>.tmp" beside the file, created exclusively: another writer of the same file,
// in this process or another, always gets a name of its own.
int CreateTempFile(const fs::path& path, fs::path& temp) {
  // One generator per thread needs no lock.
  thread_local std::mt19937_64 random{std::random_device{}()};
  static constexpr char kHex[] = "0123456789abcdef";
  for (int attempt = 0; attempt < 16; ++attempt) {
    std::string suffix(kTempDigits, '0');
    // Each digit uses up the lowest four bits, so 16 digits spend all 64.
    for (std::uint64_t bits = random(); char& c : suffix) {
      c = kHex[bits & 0xf];
      bits >>= 4;
    }
    temp = path;
    // += extends the file name, where / would add a folder level. Staying in the same folder keeps
    // the rename within one file system.
    temp += "." + suffix + std::string(kTempSuffix);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    // Only a taken name is worth another try; other errors go back to the caller with errno still
    // set.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

bool Files::Exists(const std::string& path) {
  std::error_code ec;
  // Symbolic links are followed; folders and failed lookups count as false.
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
  // An error midway drops the part already read, so it cannot pass for the whole file.
  if (!ok) return std::nullopt;
  return text;
}

std::optional<std::string> Files::ReadRegularFile(const std::string& path, std::size_t max_bytes,
                                                  std::string& problem) {
  problem.clear();
  // Non-blocking, so opening a FIFO with no writer returns at once instead of waiting for one.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    // A missing file leaves problem empty, which tells it apart from one that exists but could not
    // be read.
    if (errno != ENOENT) problem = std::strerror(errno);
    return std::nullopt;
  }
  struct stat info {};
  std::optional<std::string> text;
  // Asks the open descriptor, not the path, so the answer describes the very file read below even
  // if the name is replaced meanwhile.
  if (::fstat(fd, &info) != 0) {
    problem = std::strerror(errno);
  } else if (!S_ISREG(info.st_mode)) {
    problem = "it is not a regular file";
  } else if (static_cast<std::uintmax_t>(info.st_size) > max_bytes) {
    problem = "it is larger than " + std::to_string(max_bytes) + " bytes";
  } else {
    std::string read;
    std::array<char, 16384> buf{};
    for (;;) {
      // One byte past the cap shows a file that grew since the check.
      const std::size_t want = std::min(buf.size(), max_bytes + 1 - read.size());
      // With a cap of 10 and 8 bytes read, want is 3. At 10 bytes it is still 1, so a result of 0
      // there means the end of the file.
      const ssize_t n = ::read(fd, buf.data(), want);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        problem = std::strerror(errno);
        break;
      }
      if (n == 0) {
        text = std::move(read);
        break;
      }
      read.append(buf.data(), static_cast<std::size_t>(n));
      if (read.size() > max_bytes) {
        problem = "it is larger than " + std::to_string(max_bytes) + " bytes";
        break;
      }
    }
  }
  ::close(fd);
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
  // The data must be on disk before the rename, or a power cut could leave the new name on
  // incomplete content.
  const bool written = WriteFully(fd, text) && ::fsync(fd) == 0;
  // close may overwrite errno, so the cause of a failed write is kept for the message.
  const int saved_errno = errno;
  const bool closed = ::close(fd) == 0;
  if (!written || !closed) {
    Fail(temp, std::strerror(written ? errno : saved_errno));
    fs::remove(temp, ec);
    return false;
  }
  // At this point the temporary file is complete and the target still has its old content.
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
  // Removing a file that does not exist sets no error, so it counts as success.
  fs::remove(path, ec);
  return !ec;
}

std::optional<std::string> Files::KeepBeside(const std::string& path, const std::string& label) {
  std::error_code ec;
  for (int n = 1; n < 100; ++n) {
    // For the label "bad" the names run "x.bad", "x.bad-2" and so on up to "x.bad-99".
    std::string kept = path + "." + label;
    if (n > 1) {
      kept += '-';
      kept += std::to_string(n);
    }
    // Looks at the link itself, so a symbolic link that points nowhere still counts as a taken
    // name.
    if (fs::exists(fs::symlink_status(kept, ec))) {
      if (fs::equivalent(path, kept, ec)) return kept;  // kept already, by an earlier run
      continue;
    }
    // A hard link keeps the present content even when WriteAllText later renames a new file over
    // path, since that replaces only the name. The copy serves where links cannot be made.
    fs::create_hard_link(path, kept, ec);
    if (ec) fs::copy_file(path, kept, ec);
    if (!ec) return kept;
    Log::Error("Could not keep '" + path + "' as '" + kept + "': " + ec.message());
    return std::nullopt;
  }
  Log::Error("Could not keep '" + path + "': every name for it is taken");
  return std::nullopt;
}

int Files::RemoveStaleTempFiles(const std::string& folder, std::chrono::seconds age) {
  std::error_code ec;
  // The margin spares files that another writer is still filling: with an age of one hour, one
  // changed 59 minutes ago stays.
  const auto cutoff = fs::file_time_type::clock::now() - age;
  int removed = 0;
  // A folder that cannot be opened gives an empty range, and the result is 0.
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    if (!IsTempFileName(entry.path().filename().string()) || !entry.is_regular_file(ec)) continue;
    const auto changed = entry.last_write_time(ec);
    // remove returns false if the file has gone in the meantime, so only files deleted here are
    // counted.
    if (!ec && changed < cutoff && fs::remove(entry.path(), ec)) ++removed;
  }
  return removed;
}

void Files::SetBeforeReplaceHook(std::function<void(const fs::path& temp)> hook) {
  BeforeReplaceHook() = std::move(hook);
}

}  // namespace platform
