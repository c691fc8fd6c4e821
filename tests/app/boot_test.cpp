#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/boot.hpp"
#include "app/run_log.hpp"
#include "climbing/grab_points.hpp"
#include "content/climbing/grab_graph.hpp"
#include "game/state/gp_database.hpp"
#include "game/state/save_data.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/device/files.hpp"
#include "platform/device/temp_data_dir.hpp"

namespace {

namespace fs = std::filesystem;

// The whole log goes to the run's file; the console shows warnings and errors, and with
// --verbose the information lines too, but never the save record that every save logs.
TEST(RunLogTest, TheFileHasEveryLineAndTheConsoleOnlyWhatItShows) {
  struct Case {
    bool verbose;
    std::vector<std::string> console;
  };
  const Case cases[] = {
      {false, {"[warning] a warning", "[error] an error"}},
      {true, {"[info] Touch phase Began", "[warning] a warning", "[error] an error"}},
  };
  for (const Case& c : cases) {
    platform::TempDataDir data;
    SaveData::Instance = std::make_shared<SaveData>();
    std::string path;
    ::testing::internal::CaptureStderr();
    {
      app::RunLog log(data.path().string(), {.verbose = c.verbose});
      path = log.path();
      platform::Log::Info("Touch phase Began");
      platform::Log::Info(GPDataBase::ToJson(*SaveData::Instance));
      platform::Log::Warning("a warning");
      platform::Log::Error("an error");
    }
    const std::string console = ::testing::internal::GetCapturedStderr();
    std::string expected;
    for (const std::string& line : c.console) expected += line + "\n";
    EXPECT_EQ(console, expected) << c.verbose;
    ASSERT_EQ(fs::path(path).parent_path(), data.path() / "logs");
    const std::string file = platform::Files::ReadAllText(path).value_or("");
    EXPECT_EQ(file, "[info] Touch phase Began\n[info] " + GPDataBase::ToJson(*SaveData::Instance) +
                        "\n[warning] a warning\n[error] an error\n");
    SaveData::Instance.reset();
  }
}

TEST(RunLogTest, OnlyTheNewestRunLogsAreKept) {
  platform::TempDataDir data;
  fs::create_directories(data.path() / "logs");
  for (int day = 1; day <= 7; ++day) std::ofstream(data.path() / "logs" / ("run-2020010" + std::to_string(day) + "-000000-1.log"));
  std::ofstream(data.path() / "logs" / "notes.txt");
  app::RunLog log(data.path().string(), {.console = false});
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(data.path() / "logs")) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  const std::vector<std::string> kept = {"notes.txt",
                                         "run-20200104-000000-1.log",
                                         "run-20200105-000000-1.log",
                                         "run-20200106-000000-1.log",
                                         "run-20200107-000000-1.log",
                                         fs::path(log.path()).filename()};
  EXPECT_EQ(names, kept);
}

// Logs named later than this run's (the clock was set back since, or a pid sorts after this
// one's in the same second) are kept before older ones, but never in place of this run's own:
// the file it writes to and names at the end stays.
TEST(RunLogTest, NewerNamedLogsNeverRemoveThisRunsOwn) {
  platform::TempDataDir data;
  fs::create_directories(data.path() / "logs");
  for (int pid = 1; pid <= 6; ++pid)
    std::ofstream(data.path() / "logs" / ("run-29991231-235959-" + std::to_string(pid) + ".log"));
  app::RunLog log(data.path().string(), {.console = false});
  ASSERT_FALSE(log.path().empty());
  EXPECT_TRUE(fs::exists(log.path()));
  platform::Log::Error("still written");
  EXPECT_EQ(platform::Files::ReadAllText(log.path()).value_or(""), "[error] still written\n");
  int logs = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(data.path() / "logs")) ++logs;
  EXPECT_EQ(logs, app::RunLog::kKept);
}

// A scene booted straight into (--scene) is played with its grab graph laid, as the editor
// would leave it; a name no scene has stops the boot before anything is played.
TEST(BootTest, ASceneBootedIntoHasItsGrabGraphAndAnUnknownOneStopsTheBoot) {
  platform::TempDataDir data;
  {
    platform::World world;
    const app::BootedRun run = app::Boot(world, {.scene = content::kLedgeCourseScene, .log = {.console = false}});
    ASSERT_TRUE(run.ok()) << run.error;
    EXPECT_EQ(world.activeSceneName(), content::kLedgeCourseScene);
    EXPECT_TRUE(world.isPlaying());
    const auto* low = world.Find("Low Ledge")->GetComponentInChildren<Climbing::HandlePoints>();
    ASSERT_NE(low, nullptr);
    EXPECT_EQ(low->pointsInOrder.size(), 6u);
  }
  platform::World world;
  const app::BootedRun run = app::Boot(world, {.scene = "Nope", .log = {.console = false}});
  EXPECT_EQ(run.error, "no scene is registered as 'Nope'");
  EXPECT_EQ(world.activeSceneName(), "");
}

// A save that failed at the end of the run (a full disk) is the run's last line and exit 3,
// never a quiet success.
TEST(EndRunTest, ALastSaveThatFailedIsTheLastLineAndExitCodeThree) {
  platform::TempDataDir data;
  SaveData::Instance = std::make_shared<SaveData>();
  const app::BootedRun run;
  struct Case {
    bool in_the_way;  // a folder where the file should be makes the save fail
    int exit_code;
    std::string last_line_starts;
  };
  for (const Case& c : {Case{true, app::kSaveFailed, "the last save failed: "},
                        Case{false, 0, "save: " + GPDataBase::GetSavePath()}}) {
    fs::remove_all(GPDataBase::GetSavePath());
    if (c.in_the_way) fs::create_directories(GPDataBase::GetSavePath() + "/in-the-way");
    GPDataBase::SaveProgress();
    ::testing::internal::CaptureStdout();
    const int code = app::EndRun(run, false);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, c.exit_code);
    const std::string last = out.substr(out.rfind('\n', out.size() - 2) + 1);
    EXPECT_EQ(last.rfind(c.last_line_starts, 0), 0u) << out;
  }
}

}  // namespace
