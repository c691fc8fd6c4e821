/*
 * Answers the game's questions about its app and device from two process-wide records, which the
 * setters write and the getters read. The data folder is worked out afresh on each request, from
 * the override or else the environment. OpenURL logs a link, then lets it through to the installed
 * handler only if IsWebLink accepts it. Quit lets the world finish before it looks for unsaved
 * preferences.
 */
#include "platform/device/device.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/core/log.hpp"
#include "platform/core/statics.hpp"
#include "platform/core/world.hpp"
#include "platform/device/prefs.hpp"

// POSIX leaves this declaration to the program. The browser process is started with it and so
// inherits the session's variables.
extern char** environ;

namespace platform {
namespace fs = std::filesystem;

namespace {

struct AppIdentity {
  // Empty means no override, which sends persistentDataPath to DefaultDataPath.
  std::string data_path_override;
  std::string version = "1.0.0";
  std::string product_name = "Ball Course";
  std::string identifier = "org.ballcourse.game";
  // While this is empty, OpenURL only records links.
  Device::UrlHandler browser;
};

// Stand-ins for what a phone would report; tests set them.
struct DeviceState {
  bool editor = false;
  int sleep_timeout = Device::kSystemSleepSetting;
  int memory_mb = 4096;
  // While set, systemMemorySize throws this text; memory_mb is kept, so clearing it brings the old
  // number back.
  std::optional<std::string> memory_failure;
  // An index into qualityNames; 5 is "Ultra".
  int quality = 5;
  std::optional<std::string> quality_failure;
  Reachability reachability = Reachability::ViaLocalArea;
  std::vector<std::string> opened_urls;
  std::vector<Device::SharedText> shared;
};

// Built on the first call, so it is ready even if another file's static initialiser asks for it
// early.
AppIdentity& Identity() {
  static AppIdentity identity;
  return identity;
}

DeviceState& State() {
  static DeviceState state;
  return state;
}

// Assigning a fresh record resets every field at once, including fields added later.
const StaticReset reset_device([] { State() = DeviceState{}; });

// Unset and empty variables look the same to the caller, so DefaultDataPath passes over both.
std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

std::string DefaultDataPath() {
  // Used exactly as given, while the other choices add a folder of the app's own: HOME=/home/u
  // gives /home/u/.local/share/ballcourse.
  if (std::string dir = Env("BALLCOURSE_DATA_DIR"); !dir.empty()) return dir;
  if (std::string xdg = Env("XDG_DATA_HOME"); !xdg.empty())
    return (fs::path(xdg) / "ballcourse").string();
  if (std::string home = Env("HOME"); !home.empty())
    return (fs::path(home) / ".local" / "share" / "ballcourse").string();
  return (fs::current_path() / "ballcourse-data").string();
}

}  // namespace

// ---- Files -------------------------------------------------------------------------------------

std::string Device::persistentDataPath() {
  std::string path = Identity().data_path_override;
  if (path.empty()) path = DefaultDataPath();
  // A folder that already exists is no error. After a real failure the path is still returned, so
  // callers must expect their own file access to fail.
  std::error_code ec;
  fs::create_directories(path, ec);
  if (ec) Log::Error("Could not create the data folder '" + path + "': " + ec.message());
  return path;
}

void Device::SetPersistentDataPath(std::string path) {
  Identity().data_path_override = std::move(path);
  // Must follow the assignment, so that the reload happens with the new folder in place.
  Prefs::Reload();
}

const std::string& Device::persistentDataPathOverride() { return Identity().data_path_override; }

// An absolute name replaces the folder: "/data" and "/tmp/x" give "/tmp/x".
std::string Device::PathJoin(std::string_view folder, std::string_view name) {
  return (fs::path(folder) / fs::path(name)).string();
}

// ---- App identity ------------------------------------------------------------------------------

const std::string& Device::version() { return Identity().version; }
void Device::SetVersion(std::string version) { Identity().version = std::move(version); }
const std::string& Device::productName() { return Identity().product_name; }
void Device::SetProductName(std::string name) { Identity().product_name = std::move(name); }
const std::string& Device::identifier() { return Identity().identifier; }
void Device::SetIdentifier(std::string id) { Identity().identifier = std::move(id); }
bool Device::isEditor() { return State().editor; }
void Device::SetIsEditor(bool editor) { State().editor = editor; }

void Device::Quit(World& world) {
  world.Quit();
  // Asked only after world.Quit, so that values changed while quitting are written too.
  if (Prefs::HasUnsavedChanges()) Prefs::Save();
}

// ---- Screen and hardware -----------------------------------------------------------------------

int Device::sleepTimeout() { return State().sleep_timeout; }
void Device::SetSleepTimeout(int timeout) { State().sleep_timeout = timeout; }

int Device::systemMemorySize() {
  if (State().memory_failure) throw DeviceError(*State().memory_failure);
  return State().memory_mb;
}
void Device::SetSystemMemorySize(int megabytes) { State().memory_mb = megabytes; }
void Device::SetSystemMemoryFailure(std::optional<std::string> message) {
  State().memory_failure = std::move(message);
}

// The list must hold kQualityLevelCount names, because SetQualityLevel checks against that
// constant and not against the size of the list.
const std::vector<std::string>& Device::qualityNames() {
  static const std::vector<std::string> names{"Very Low", "Low",       "Medium",
                                              "High",     "Very High", "Ultra"};
  return names;
}

int Device::qualityLevel() { return State().quality; }

void Device::SetQualityLevel(int index) {
  // A set failure wins over the range check, and both come before the assignment.
  if (State().quality_failure) throw DeviceError(*State().quality_failure);
  if (index < 0 || index >= kQualityLevelCount)
    throw DeviceError("Quality level " + std::to_string(index) + " is out of range 0.." +
                      std::to_string(kQualityLevelCount - 1));
  State().quality = index;
}

void Device::SetQualityFailure(std::optional<std::string> message) {
  State().quality_failure = std::move(message);
}

Reachability Device::internetReachability() { return State().reachability; }
void Device::SetInternetReachability(Reachability reachability) {
  State().reachability = reachability;
}

// ---- Links and sharing -------------------------------------------------------------------------

bool Device::IsWebLink(std::string_view url) {
  std::string_view rest;
  auto starts = [&](std::string_view scheme) {
    if (url.size() < scheme.size()) return false;
    for (std::size_t i = 0; i < scheme.size(); ++i) {
      const char c = url[i];
      const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
      if (lower != scheme[i]) return false;
    }
    rest = url.substr(scheme.size());
    return true;
  };
  if (!starts("https://") && !starts("http://")) return false;
  // A host must follow; a link that opens with a slash or is empty would let the handler guess.
  if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#')
    return false;
  for (const char c : url) {
    // Where char is signed, a byte from 0x80 up would be negative and count as <= 0x20, so links
    // with UTF-8 letters would be refused.
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) return false;
  }
  return true;
}

void Device::OpenURL(const std::string& url) {
  // Logged ahead of both checks, so the list also holds links that were refused or had no handler.
  State().opened_urls.push_back(url);
  if (!Identity().browser) return;
  if (!IsWebLink(url)) {
    Log::Warning("Refused to open '" + url + "': only http and https links are opened.");
    return;
  }
  Identity().browser(url);
}

// The reference is to the live list: later calls to OpenURL extend it and a statics reset empties
// it.
const std::vector<std::string>& Device::openedUrls() { return State().opened_urls; }

void Device::SetBrowserHandler(UrlHandler handler) { Identity().browser = std::move(handler); }

Device::UrlHandler Device::SystemBrowserHandler() {
  return [](const std::string& url) {
    // The link is one argv entry: no shell parses it, so no character in it can run a command.
    std::string program = "xdg-open";
    // argv needs writable characters, hence the copy; both strings must outlive the spawn call.
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // Looks the program up on PATH. The result is an error number, and when it is not 0 there is
    // no child to wait for.
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
      Log::Warning("Could not start the browser for '" + url + "'.");
      return;
    }
    int status = 0;
    // Collects the finished child, which would otherwise remain as a zombie. The caller is held
    // until xdg-open exits, and its exit status is not used.
    waitpid(pid, &status, 0);
  };
}

void Device::ShareText(std::string title, std::string text) {
  State().shared.push_back({std::move(title), std::move(text)});
}

const std::vector<Device::SharedText>& Device::sharedTexts() { return State().shared; }

}  // namespace platform
