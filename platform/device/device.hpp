#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class World;

// A device query or setting that the device refused.
class DeviceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class Reachability { NotReachable, ViaCarrier, ViaLocalArea };

// The app and the device it runs on, as the game sees them. Process-wide.
//
// Two kinds of state live here:
// - the app's identity and its data folder, which the app sets once at start-up and which
//   survive a reset of the statics;
// - device stand-ins (memory, quality, reachability, sleep timeout, the editor flag, the logs of
//   opened links and shared texts), which tests drive and which the statics reset clears.
class Device {
 public:
  // ---- Files -------------------------------------------------------------------------------
  // The app's persistent data folder, created on first use. Chosen, first match wins, by
  // SetPersistentDataPath (the app's --data-dir flag), the BALLCOURSE_DATA_DIR environment
  // variable, $XDG_DATA_HOME/ballcourse, then ~/.local/share/ballcourse.
  static std::string persistentDataPath();
  // An empty path clears the override. The persisted store follows the move.
  static void SetPersistentDataPath(std::string path);
  static const std::string& persistentDataPathOverride();
  static std::string PathJoin(std::string_view folder, std::string_view name);

  // ---- App identity ------------------------------------------------------------------------
  static const std::string& version();
  static void SetVersion(std::string version);
  static const std::string& productName();
  static void SetProductName(std::string name);
  // The package identifier (reverse-domain form).
  static const std::string& identifier();
  static void SetIdentifier(std::string id);
  // Always false in the app; tests may pretend otherwise.
  static bool isEditor();
  static void SetIsEditor(bool editor);

  // Runs the quit run points, raises the world's quit request and then writes any unsaved
  // persisted values, as a phone engine does when the app is closed.
  static void Quit(World& world);

  // ---- Screen ------------------------------------------------------------------------------
  static constexpr int kNeverSleep = -1;
  static constexpr int kSystemSleepSetting = -2;
  static int sleepTimeout();
  static void SetSleepTimeout(int timeout);

  // ---- Hardware ----------------------------------------------------------------------------
  // Throws DeviceError when the stand-in is set to fail.
  static int systemMemorySize();
  static void SetSystemMemorySize(int megabytes);
  // A message makes later queries throw it; nullopt makes them answer again.
  static void SetSystemMemoryFailure(std::optional<std::string> message);

  // ---- Rendering quality -------------------------------------------------------------------
  static constexpr int kQualityLevelCount = 6;
  static const std::vector<std::string>& qualityNames();
  static int qualityLevel();
  // Throws DeviceError for an index outside 0..5 or while the stand-in is set to fail; the level
  // is then unchanged.
  static void SetQualityLevel(int index);
  static void SetQualityFailure(std::optional<std::string> message);

  // ---- Network -----------------------------------------------------------------------------
  static Reachability internetReachability();
  static void SetInternetReachability(Reachability reachability);

  // ---- Links and sharing -------------------------------------------------------------------
  // Records every request. When a browser handler is installed (the desktop app), only web links
  // (see IsWebLink) are passed on; anything else is refused with a warning.
  static void OpenURL(const std::string& url);
  static const std::vector<std::string>& openedUrls();
  using UrlHandler = std::function<void(const std::string& url)>;
  static void SetBrowserHandler(UrlHandler handler);
  // An http:// or https:// link with a host and no whitespace or control characters.
  static bool IsWebLink(std::string_view url);
  // A handler that starts the desktop's browser on the link as a single argument, with no shell
  // in between.
  static UrlHandler SystemBrowserHandler();

  struct SharedText {
    std::string title;
    std::string text;
    bool operator==(const SharedText&) const = default;
  };
  // Offers plain text through the share sheet; here it is recorded.
  static void ShareText(std::string title, std::string text);
  static const std::vector<SharedText>& sharedTexts();
};

}  // namespace platform
