// Headless runner: boots the game with a fixed time step and no window, the way the phone
// would, and plays a scripted player: it taps the privacy panel's Accept button when the panel
// shows. It prints the run's progress, so a run can be read (and compared) as text; the game's
// own log goes to the run log in the data folder.
#include <cstdio>
#include <string>
#include <string_view>

#include "app/auto_player.hpp"
#include "app/boot.hpp"
#include "app/runner_options.hpp"
#include "game/state/save_data.hpp"
#include "game/ui/ui_controller.hpp"
#include "platform/core/statics.hpp"
#include "platform/core/world.hpp"
#include "platform/device/device.hpp"
#include "platform/input/scripted_input.hpp"
#include "platform/ui/ui_rect.hpp"

namespace {

// Centre of a UI element, in screen pixels.
platform::Vec2 ScreenCentre(const platform::SceneObject& object) {
  const auto corners = object.GetComponent<platform::UiRect>()->GetWorldCorners();
  const platform::Vec3 c = (corners[0] + corners[2]) * 0.5f;
  return {c.x, c.y};
}

// The lines a newcomer reads as the run goes: each level started and finished, with the coins
// and keys held at that moment.
class Progress {
 public:
  void Watch(const platform::World& world) {
    const SaveData* save = SaveData::Instance.get();
    const UIController* ui = UIController::Instance.get();
    if (save == nullptr || ui == nullptr || !ui->gamePlayPanel) return;
    const bool playing = ui->gamePlayPanel->activeInHierarchy();
    if (level_ >= 0 && save->lastSelectedLevel != level_) {
      Say(world, "LEVEL " + std::to_string(level_ + 1) + " finished, " + Holdings(*save) + "; LEVEL " +
                     std::to_string(save->lastSelectedLevel + 1) + " next");
    } else if (playing && !playing_) {
      Say(world, "LEVEL " + std::to_string(save->lastSelectedLevel + 1) + " started, " + Holdings(*save));
    }
    level_ = save->lastSelectedLevel;
    playing_ = playing;
  }

  static std::string Holdings(const SaveData& save) {
    return std::to_string(save.coins) + " coins, " + std::to_string(save.key) + (save.key == 1 ? " key" : " keys");
  }

 private:
  static void Say(const platform::World& world, const std::string& line) {
    std::printf("[%6.2f s] %s\n", static_cast<double>(world.time().time()), line.c_str());
  }
  int level_ = -1;
  bool playing_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  const app::Parsed<app::RunnerOptions> parsed = app::ParseRunnerArgs(argc, argv);
  std::optional<std::string> error = parsed.ok() ? app::WindowFlagGiven(parsed) : parsed.error;
  if (error) {
    std::fprintf(stderr, "headless_runner: %s\n", error->c_str());
    return 2;
  }
  const app::RunnerOptions& options = parsed.options;
  if (options.help) {
    std::fputs(app::RunnerHelp().c_str(), stdout);
    return 0;
  }

  // Line by line, so the run's own lines and the console's log lines (on stderr) interleave in order.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  platform::StaticsOwner statics;  // the app owns the run, so it resets the statics after its world
  platform::World world;
  const app::BootedRun run =
      app::Boot(world, {.dataDir = options.data_dir,
                        .scene = options.scene.empty() ? std::string(content::kBootScene) : options.scene,
                        .log = {.verbose = options.verbose}});
  if (!run.ok()) {
    std::fprintf(stderr, "headless_runner: %s\n", run.error.c_str());
    return app::BootedRun::kBootFailed;
  }
  platform::ScriptedInput& player = *run.scripted;
  if (!run.logPath().empty()) std::printf("run log: %s\n", run.logPath().c_str());
  std::printf("[%6.2f s] scene '%s'\n", 0.0, world.activeSceneName().c_str());

  const float dt = world.time().fixedDeltaTime();
  const int frames = static_cast<int>(options.seconds.value_or(app::kDefaultSeconds) / dt + 0.5f);
  bool tapped = false;
  std::string scene = world.activeSceneName();
  app::AutoPlayer autoplayer(player);
  if (!options.write_pad_script.empty()) autoplayer.climbingHands = app::ClimbingPilot::Hands::Gamepad;
  Progress progress;
  if (!options.visit.empty()) autoplayer.Visit(options.visit);
  for (int i = 0; i < frames && !world.quitRequested(); ++i) {
    if (options.autoplay) {
      autoplayer.BeforeFrame(world);
      const std::string news = autoplayer.TakeNews();
      if (!news.empty()) std::printf("[%6.2f s] %s\n", static_cast<double>(world.time().time()), news.c_str());
    } else if (options.tap_accept && !tapped) {
      platform::SceneObject* panel = world.Find("PrivacyPanel");
      platform::SceneObject* accept = world.Find("AcceptButton");
      if (panel != nullptr && accept != nullptr) {
        const platform::Vec2 at = ScreenCentre(*accept);
        player.At(world.time().frameCount() + 1).Tap(0, at);
        std::printf("[%6.2f s] privacy panel shown: tapping Accept at (%.0f, %.0f)\n",
                    static_cast<double>(world.time().time()), static_cast<double>(at.x),
                    static_cast<double>(at.y));
        tapped = true;
      }
    }
    world.Step(dt);
    if (world.activeSceneName() != scene) {
      scene = world.activeSceneName();
      std::printf("[%6.2f s] scene '%s' loaded\n", static_cast<double>(world.time().time()), scene.c_str());
    }
    progress.Watch(world);
  }
  platform::Device::Quit(world);
  if (options.autoplay) std::printf("automatic player: %d levels finished\n", autoplayer.levelsFinished());
  if (!options.write_pad_script.empty()) {
    if (!autoplayer.WritePadScript(options.write_pad_script)) {
      std::fprintf(stderr, "headless_runner: cannot write %s\n", options.write_pad_script.c_str());
      return 1;
    }
    std::printf("pad script: %s\n", options.write_pad_script.c_str());
  }
  std::printf("headless run: %d frames of %.3f s, %.2f s of game time, scene '%s', %zu objects\n", frames,
              static_cast<double>(dt), static_cast<double>(world.time().time()), world.activeSceneName().c_str(),
              world.objectCount());
  if (options.profile) std::fputs(world.profile().Table().c_str(), stdout);
  return app::EndRun(run, options.verbose);
}
