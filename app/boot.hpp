#pragma once

// The one boot of the game: both executables, the level benchmark and the tests start the game
// through Boot, so nothing boots differently from the game.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/run_log.hpp"
#include "content/content.hpp"

namespace platform {
class ScriptedInput;
class World;
}  // namespace platform

namespace app {

struct BootOptions {
  std::string dataDir;                      // empty: the device's data folder as it stands
  std::string scene = content::kBootScene;  // the first scene
  RunLog::Options log;
  // Installs the world's input backend; empty: scripted input, which the boot hands back.
  std::function<void(platform::World&)> input;
  // Runs after the load hooks, before the first scene: a benchmark or a test picks its level here.
  std::function<void(platform::World&)> beforeScene;
};

// What the boot left. It owns the run log: keep it while the world runs.
struct BootedRun {
  static constexpr int kBootFailed = 1;  // the exit code of a boot that stopped

  std::string error;  // why the boot stopped, one line; empty when it did not
  std::string dataFolder;
  std::unique_ptr<RunLog> log;
  platform::ScriptedInput* scripted = nullptr;  // the backend the boot installed, if scripted

  bool ok() const { return error.empty(); }
  std::string logPath() const { return log ? log->path() : std::string(); }
};

// In this order: the data folder (settled and checked, so a bad one is one clear error before
// anything saves), the analytics events file beside the save, the run log, the registration of
// the content, the input backend, the load hooks (the save record and the ad facade) and the
// first scene. A data folder that cannot serve, or a load hook that fails, stops it before any
// scene loads.
BootedRun Boot(platform::World& world, const BootOptions& options);

// The run's last lines, after the quit's saves: the save record when `verbose`, where the save
// and the run log are, and, when the last save failed, that it did. The exit code: 0, or
// kSaveFailed.
inline constexpr int kSaveFailed = 3;
int EndRun(const BootedRun& run, bool verbose);

// Why `folder` cannot be the app's data folder (something else is in the way, it cannot be made,
// or nothing can be written in it), or nothing when it can. Probes with a file of its own,
// removed again.
std::optional<std::string> DataFolderProblem(const std::string& folder);

}  // namespace app
