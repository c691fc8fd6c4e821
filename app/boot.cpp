#include "app/boot.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "content/climbing/grab_graph.hpp"
#include "game/state/gp_database.hpp"
#include "game/state/save_data.hpp"
#include "platform/core/log.hpp"
#include "platform/core/resources.hpp"
#include "platform/core/world.hpp"
#include "platform/device/device.hpp"
#include "platform/input/input.hpp"
#include "platform/input/scripted_input.hpp"
#include "platform/sdk/analytics.hpp"

namespace app {

namespace fs = std::filesystem;

namespace {

// The folder the run keeps its data in: the one asked for, else the device's own. The device's
// complaint about a missing home would come first; the boot's one line says it all.
std::string SettleFolder(const std::string& asked) {
  if (!asked.empty()) return asked;
  const int quiet = platform::Log::AddSink([](platform::LogLevel, std::string_view) {});
  std::string folder = platform::Device::persistentDataPath();
  platform::Log::RemoveSink(quiet);
  return folder;
}

}  // namespace

std::optional<std::string> DataFolderProblem(const std::string& folder) {
  std::error_code ec;
  const fs::file_status status = fs::status(folder, ec);
  if (fs::exists(status) && !fs::is_directory(status))
    return "the data folder '" + folder + "' is not a folder: something else has that name";
  if (!fs::exists(status)) {
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder))
      return "cannot make the data folder '" + folder + "': " + (ec ? ec.message() : std::string("it did not appear"));
  }
  // Unique to this process, so two runs sharing a folder do not trip over each other's probe.
  const fs::path probe = fs::path(folder) / std::string(".write-check-").append(std::to_string(::getpid()));
  std::FILE* file = std::fopen(probe.c_str(), "wb");
  bool written = file != nullptr;
  if (file != nullptr) {
    written = std::fputs("ok\n", file) >= 0;
    written = std::fclose(file) == 0 && written;
    fs::remove(probe, ec);
  }
  // The error of the probe's open can mislead (a folder of /proc says it has no such file).
  if (!written) return "the data folder '" + folder + "' is not writable: no file can be made in it";
  return std::nullopt;
}

BootedRun Boot(platform::World& world, const BootOptions& options) {
  BootedRun run;
  run.dataFolder = SettleFolder(options.dataDir);
  if (std::optional<std::string> problem = DataFolderProblem(run.dataFolder)) {
    run.error = *std::move(problem);
    return run;
  }
  if (!options.dataDir.empty()) platform::Device::SetPersistentDataPath(options.dataDir);
  platform::sdk::Analytics::SetEventsFile(platform::Device::PathJoin(run.dataFolder, "analytics_events.jsonl"));
  run.log = std::make_unique<RunLog>(run.dataFolder, options.log);

  content::RegisterAll();
  if (!platform::Scenes::Contains(options.scene)) {
    run.error = "no scene is registered as '" + options.scene + "'";
    return run;
  }
  if (options.input) {
    options.input(world);
  } else {
    run.scripted = &platform::Input::Of(world).SetBackend(std::make_unique<platform::ScriptedInput>());
  }
  // A hook that failed has logged its error; a game without its save record or its facade is
  // not played.
  if (!world.RunLoadHooks()) {
    run.error = "the boot failed in a load hook (the error above); nothing was played";
    return run;
  }
  if (options.beforeScene) options.beforeScene(world);
  world.LoadScene(options.scene);
  // A scene's grab-point graph is laid as the editor would, between frames, before play.
  content::BuildGrabGraphs(world);
  return run;
}

int EndRun(const BootedRun& run, bool verbose) {
  const std::string save_path = GPDataBase::GetSavePath();
  if (const SaveData* save = SaveData::Instance.get()) {
    if (verbose) std::printf("save record in %s:\n%s\n", save_path.c_str(), GPDataBase::ToJson(*save).c_str());
    std::printf("save: %s (LEVEL %d next, %d coins, %d keys)\n", save_path.c_str(), save->lastSelectedLevel + 1,
                save->coins, save->key);
  }
  if (!run.logPath().empty()) std::printf("run log: %s\n", run.logPath().c_str());
  if (!GPDataBase::LastSaveFailed()) return 0;
  std::printf("the last save failed: %s does not hold the progress since the last good save (see the errors above)\n",
              save_path.c_str());
  return kSaveFailed;
}

}  // namespace app
