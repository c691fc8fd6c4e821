#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/core/statics.hpp"
#include "platform/device/device.hpp"
#include "platform/device/temp_data_dir.hpp"

namespace platform {
namespace {

class DeviceTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // The handler set by a test refers to that test's locals, so it must be gone before a later
    // test opens a link.
    Device::SetBrowserHandler(nullptr);
    Statics::ResetAll();
  }
};

// Sets or clears an environment variable for one scope.
class ScopedEnv {
 public:
  // A null value removes the variable for the scope, which is not the same as setting it to an
  // empty one.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // Copied into a string at once, since the pointer from getenv may not survive the change that
    // follows.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      // The variable did not exist before, so it is removed again rather than left empty.
      unsetenv(name_);
    }
  }
  // A copy would restore the variable a second time, at the end of its own life.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive the object, as a string literal does.
  const char* name_;
  std::optional<std::string> old_;
};

TEST_F(DeviceTest, DataFolderFollowsFlagThenEnvironmentThenUserDataDirectory) {
  namespace fs = std::filesystem;
  TempDataDir root;  // restores the app's override afterwards
  // An empty path clears the override, so the lookup falls through to the environment.
  Device::SetPersistentDataPath("");
  const std::string env_dir = root.File("from-env");
  const std::string xdg_dir = root.File("xdg");
  const std::string home_dir = root.File("home");
  {
    // All three variables are set at once to show that this one comes first. Its folder is used as
    // it stands, while the other two get a subfolder for the app.
    ScopedEnv a("BALLCOURSE_DATA_DIR", env_dir.c_str());
    ScopedEnv b("XDG_DATA_HOME", xdg_dir.c_str());
    ScopedEnv c("HOME", home_dir.c_str());
    EXPECT_EQ(Device::persistentDataPath(), env_dir);
    EXPECT_TRUE(fs::is_directory(env_dir));  // made on demand

    // The flag wins although the environment variable is still set.
    Device::SetPersistentDataPath(root.File("flag"));
    EXPECT_EQ(Device::persistentDataPath(), root.File("flag"));
    Device::SetPersistentDataPath("");
  }
  {
    ScopedEnv a("BALLCOURSE_DATA_DIR", nullptr);
    ScopedEnv b("XDG_DATA_HOME", xdg_dir.c_str());
    EXPECT_EQ(Device::persistentDataPath(), Device::PathJoin(xdg_dir, "ballcourse"));
  }
  {
    ScopedEnv a("BALLCOURSE_DATA_DIR", nullptr);
    ScopedEnv b("XDG_DATA_HOME", nullptr);
    ScopedEnv c("HOME", home_dir.c_str());
    EXPECT_EQ(Device::persistentDataPath(), home_dir + "/.local/share/ballcourse");
  }
  // A slash is added only where the folder does not already end in one.
  EXPECT_EQ(Device::PathJoin("/data", "SavedGame.json"), "/data/SavedGame.json");
  EXPECT_EQ(Device::PathJoin("/data/", "SavedGame.json"), "/data/SavedGame.json");
}

TEST_F(DeviceTest, MemoryQueryAndQualityLevelFailAsTestsAsk) {
  Device::SetSystemMemorySize(3000);
  EXPECT_EQ(Device::systemMemorySize(), 3000);
  Device::SetSystemMemoryFailure("no sysinfo");
  // The inner catch checks the message and throws again, so that the macro still sees the
  // exception and can check its type.
  EXPECT_THROW(
      {
        try {
          Device::systemMemorySize();
        } catch (const DeviceError& e) {
          EXPECT_STREQ(e.what(), "no sysinfo");
          throw;
        }
      },
      DeviceError);

  EXPECT_EQ(Device::qualityNames().size(), 6u);
  Device::SetQualityLevel(2);
  // Six names make levels 0 to 5 valid, so these are the nearest values outside. A refused level
  // leaves the current one in place.
  for (int bad : {-1, 6}) {
    EXPECT_THROW(Device::SetQualityLevel(bad), DeviceError) << bad;
    EXPECT_EQ(Device::qualityLevel(), 2);
  }
  Device::SetQualityFailure("driver lost");
  // Level 0 is in range, so it is the simulated failure that refuses it.
  EXPECT_THROW(Device::SetQualityLevel(0), DeviceError);
  EXPECT_EQ(Device::qualityLevel(), 2);
}

TEST_F(DeviceTest, StandInsResetAtTeardownButTheAppIdentityStays) {
  Device::SetVersion("1.4");
  Device::SetIsEditor(true);
  Device::SetSleepTimeout(Device::kNeverSleep);
  Device::SetInternetReachability(Reachability::NotReachable);
  Device::SetQualityFailure("x");
  Device::OpenURL("https://example.org");
  Device::ShareText("Share", "hello");

  // Called here as well as in TearDown, so the effect of the reset can be checked.
  Statics::ResetAll();
  EXPECT_EQ(Device::version(), "1.4");
  EXPECT_FALSE(Device::isEditor());
  EXPECT_EQ(Device::sleepTimeout(), Device::kSystemSleepSetting);
  EXPECT_EQ(Device::internetReachability(), Reachability::ViaLocalArea);
  // Shows that the simulated failure was cleared too.
  EXPECT_NO_THROW(Device::SetQualityLevel(0));
  EXPECT_TRUE(Device::openedUrls().empty());
  EXPECT_TRUE(Device::sharedTexts().empty());
  // The reset leaves the version alone, so it is put back by hand for later tests.
  Device::SetVersion("1.0.0");
}

TEST_F(DeviceTest, OnlyWebLinksReachTheBrowserButEveryRequestIsRecorded) {
  std::vector<std::string> opened;
  Device::SetBrowserHandler([&](const std::string& url) { opened.push_back(url); });
  // The scheme must be http or https in either case and be followed by a host. Spaces, semicolons
  // and line breaks are refused anywhere, and nothing may come before the scheme.
  const struct {
    const char* url;
    bool passed;
  } kCases[] = {
      {"https://example.org/privacy", true},
      {"http://example.org/details?id=org.ballcourse.game", true},
      {"HTTPS://EXAMPLE.ORG", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"market://details?id=x", false},
      {"mailto:someone@example.org", false},
      {"https://", false},
      {"https:///etc/passwd", false},
      {"https://example.org/a b", false},
      {"https://example.org/;rm -rf ~", false},
      {"https://example.org/\n--new-window", false},
      {"-https://example.org", false},
      {"", false},
  };
  LogCapture log;
  std::vector<std::string> expected_open, expected_record;
  for (const auto& c : kCases) {
    Device::OpenURL(c.url);
    // Recorded whether or not the link is passed on.
    expected_record.push_back(c.url);
    if (c.passed) expected_open.push_back(c.url);
  }
  EXPECT_EQ(opened, expected_open);
  EXPECT_EQ(Device::openedUrls(), expected_record);
  // One warning for each refused link: 14 requests less the 3 passed make 11.
  EXPECT_EQ(log.Count(LogLevel::Warning, "Refused to open"),
            static_cast<int>(expected_record.size() - expected_open.size()));
}

TEST_F(DeviceTest, ShareSheetRecordsTitleAndText) {
  Device::ShareText("Share", "Check out Ball Course? \nhttps://example.org");
  // Stops the test on a wrong size, before the element is read.
  ASSERT_EQ(Device::sharedTexts().size(), 1u);
  EXPECT_EQ(Device::sharedTexts()[0],
            (Device::SharedText{"Share", "Check out Ball Course? \nhttps://example.org"}));
}

}  // namespace
}  // namespace platform
