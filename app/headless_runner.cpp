// Headless runner: boots the game with a fixed time step and no window, the way the phone
// would, and plays a scripted player: it taps the privacy panel's Accept button when the panel
// shows. It prints what happened, so a run can be read (and compared) as text.
#include <cstdio>
#include <string>
#include <string_view>

#include "app/auto_player.hpp"
#include "app/run_log.hpp"
#include "app/runner_options.hpp"
#include "content/content.hpp"
#include "game/state/gp_database.hpp"
#include "game/state/save_data.hpp"
#include "platform/core/log.hpp"
#include "platform/core/statics.hpp"
#include "platform/core/world.hpp"
#include "platform/device/device.hpp"
#include "platform/input/input.hpp"
#include "platform/input/scripted_input.hpp"
#include "platform/sdk/analytics.hpp"
#include "platform/ui/ui_rect.hpp"

namespace {

// Centre of a UI element, in screen pixels.
platform::Vec2 ScreenCentre(const platform::SceneObject& object) {
  const auto corners = object.GetComponent<platform::UiRect>()->GetWorldCorners();
  const platform::Vec3 c = (corners[0] + corners[2]) * 0.5f;
  return {c.x, c.y};
}

}  // namespace

int main(int argc, char** argv) {
  const app::Parsed<app::RunnerOptions> parsed = app::ParseRunnerArgs(argc, argv);
  if (!parsed.ok()) {
    std::fprintf(stderr, "headless_runner: %s\n", parsed.error.c_str());
    return 2;
  }
  const app::RunnerOptions& options = parsed.options;
  if (options.help) {
    std::fputs(app::RunnerHelp().c_str(), stdout);
    return 0;
  }

  // Settle the data folder before anything saves, so a bad one is one clear error, not a run
  // that logs a failure at every save and then reports success.
  std::string folder = options.data_dir;
  if (folder.empty()) {
    // The device's own complaint would come first; the one line below says it all.
    const int quiet = platform::Log::AddSink([](platform::LogLevel, std::string_view) {});
    folder = platform::Device::persistentDataPath();
    platform::Log::RemoveSink(quiet);
  }
  if (const std::optional<std::string> problem = app::DataFolderProblem(folder)) {
    std::fprintf(stderr, "headless_runner: %s\n", problem->c_str());
    return 1;
  }
  if (!options.data_dir.empty()) platform::Device::SetPersistentDataPath(options.data_dir);

  // Line by line, so the run's own lines and the game's log (on stderr) interleave in order.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const int sink = app::InstallRunLog();
  // Analytics events the game sends are kept beside its save data, one JSON object a line.
  platform::sdk::Analytics::SetEventsFile(
      platform::Device::PathJoin(platform::Device::persistentDataPath(), "analytics_events.jsonl"));

  content::RegisterAll();
  if (!content::SetGalleryClip(options.clip)) {
    std::fprintf(stderr, "headless_runner: --clip: no clip '%s'\n", options.clip.c_str());
    return 2;
  }
  platform::StaticsOwner statics;  // the app owns the run, so it resets the statics after its world
  platform::World world;
  platform::ScriptedInput& player =
      platform::Input::Of(world).SetBackend(std::make_unique<platform::ScriptedInput>());
  if (options.scene.empty()) world.RunLoadHooks();  // the gallery needs no save or ads
  world.LoadScene(options.scene == "anim-gallery" ? content::kAnimGalleryScene : content::kBootScene);
  std::printf("[%6.2f s] scene '%s'\n", 0.0, world.activeSceneName().c_str());

  const float dt = world.time().fixedDeltaTime();
  const int frames = static_cast<int>(options.seconds / dt + 0.5f);
  bool tapped = false;
  std::string scene = world.activeSceneName();
  app::AutoPlayer autoplayer(player);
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
  }
  platform::Device::Quit(world);
  if (options.autoplay) std::printf("automatic player: %d levels finished\n", autoplayer.levelsFinished());
  std::printf("headless run: %d frames of %.3f s, %.2f s of game time, scene '%s', %zu objects\n", frames,
              static_cast<double>(dt), static_cast<double>(world.time().time()), world.activeSceneName().c_str(),
              world.objectCount());
  if (options.profile) std::fputs(world.profile().Table().c_str(), stdout);
  if (options.verbose) {
    std::printf("save record in %s:\n%s\n", GPDataBase::GetSavePath().c_str(),
                GPDataBase::ToJson(*SaveData::Instance).c_str());
  }
  platform::Log::RemoveSink(sink);
  return 0;
}
