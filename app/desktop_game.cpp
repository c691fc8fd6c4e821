// The desktop game: the same boot as the headless runner, in an SDL window drawn with OpenGL.
// SDL events go to an event sink (the input layer plugs in there); without one, closing the
// window still quits and saves. With --headless, or when no window can be opened, it hands
// over to the headless runner beside it.
#include <SDL.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/auto_player.hpp"
#include "app/run_log.hpp"
#include "app/visit_screens.hpp"
#include "content/content.hpp"
#include "platform/audio/audio_service.hpp"
#include "platform/core/world.hpp"
#include "platform/device/device.hpp"
#include "platform/input/input.hpp"
#include "platform/input/scripted_input.hpp"
#include "platform/render/gl/gl_backend.hpp"
#include "platform/render/gl/gl_window.hpp"
#include "platform/render/renderer.hpp"
#include "platform/sdk/analytics.hpp"
#include "platform/sdk/review.hpp"
#include "platform/sdl/sdl_audio.hpp"
#include "platform/sdl/sdl_input.hpp"
#include "platform/ui/ui_rect.hpp"

namespace {

constexpr const char* kTitle = "Ballcourse";
constexpr float kScreenshotStep = 0.02f;  // screenshots step a fixed time, so they repeat
constexpr float kMaxFrame = 0.1f;         // a stall (a dragged window) is not a jump in game time

struct Options {
  int width = 540;
  int height = 960;
  std::string screenshot;
  std::optional<float> at;
  std::optional<float> seconds;
  std::optional<float> frameTime;  // a fixed frame time in place of the real one
  std::string dataDir;
  bool headless = false;
  bool autoplay = false;
  std::string visit;  // a menu screen the automatic player opens before it launches
  std::string camera{content::kCameraRigs[0]};  // the rig the game scene places
  std::string scene;  // "anim-gallery" in place of the boot scene
  std::string clip;   // the clip the gallery holds on
};

// Gets every SDL event of the frame, before the world steps.
using EventSink = std::function<void(const SDL_Event&)>;

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "desktop_game: %s\n", message.c_str());
  std::exit(2);
}

float ParseSeconds(const char* flag, const char* text) {
  char* end = nullptr;
  errno = 0;
  const float v = std::strtof(text, &end);
  if (end == text || *end != '\0' || errno != 0 || !std::isfinite(v) || v < 0.0f)
    Fail(std::string(flag) + " needs seconds >= 0, got '" + text + "'");
  return v;
}

constexpr const char* kUsage =
    "usage: desktop_game [flags]\n"
    "  --size WxH            the window's size in pixels (64 to 8192 each)\n"
    "  --screenshot FILE     write a PNG of the frame at --at S seconds of game time and exit\n"
    "  --at S                when to take the screenshot (fixed 0.02 s frames, so shots repeat)\n"
    "  --seconds S           quit after S seconds of game time\n"
    "  --frame-time S        step every frame by S seconds (0 < S <= 0.1) instead of the real time\n"
    "  --data-dir DIR        keep the save data in DIR\n"
    "  --autoplay            let the automatic player play\n"
    "  --visit NAME          with --autoplay, first open and close a menu screen (shop, daily, wheel)\n"
    "  --camera NAME         the game camera rig: views, chase, swipe-chase or free-look\n"
    "  --scene NAME          run the scene NAME in place of the game: anim-gallery (the figure's clips)\n"
    "  --clip NAME           with --scene anim-gallery, hold the gallery on the clip NAME\n"
    "  --headless            run the headless runner instead of the window\n"
    "  --help                print this and exit\n";

Options Parse(int argc, char** argv) {
  Options o;
  auto value = [&](int& i) -> const char* {
    if (i + 1 >= argc) Fail(std::string(argv[i]) + " needs a value");
    return argv[++i];
  };
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--size") {
      const char* v = value(i);
      int w = 0, h = 0;
      char tail = 0;
      if (std::sscanf(v, "%dx%d%c", &w, &h, &tail) != 2 || w < 64 || h < 64 || w > 8192 || h > 8192)
        Fail(std::string("--size needs WxH between 64 and 8192, got '") + v + "'");
      o.width = w;
      o.height = h;
    } else if (arg == "--screenshot") {
      o.screenshot = value(i);
    } else if (arg == "--at") {
      o.at = ParseSeconds("--at", value(i));
    } else if (arg == "--seconds") {
      o.seconds = ParseSeconds("--seconds", value(i));
    } else if (arg == "--frame-time") {
      o.frameTime = ParseSeconds("--frame-time", value(i));
      if (*o.frameTime <= 0.0f || *o.frameTime > kMaxFrame) Fail("--frame-time needs seconds in (0, 0.1]");
    } else if (arg == "--data-dir") {
      o.dataDir = value(i);
    } else if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--autoplay") {
      o.autoplay = true;
    } else if (arg == "--visit") {
      o.visit = value(i);
      if (!app::IsVisitScreen(o.visit)) Fail("--visit needs shop, daily or wheel, got '" + o.visit + "'");
    } else if (arg == "--camera") {
      o.camera = value(i);
      if (!content::SetGameCameraRig(o.camera)) {
        std::string names;
        for (std::string_view rig : content::kCameraRigs) names.append(names.empty() ? "" : ", ").append(rig);
        Fail("--camera needs one of " + names + ", got '" + o.camera + "'");
      }
    } else if (arg == "--scene") {
      o.scene = value(i);
      if (o.scene != "anim-gallery") Fail("--scene needs anim-gallery, got '" + o.scene + "'");
    } else if (arg == "--clip") {
      o.clip = value(i);
    } else if (arg == "--help") {
      std::fputs(kUsage, stdout);
      std::exit(0);
    } else {
      Fail("unknown flag '" + arg + "' (see --help)");
    }
  }
  if (!o.visit.empty() && !o.autoplay) Fail("--visit needs --autoplay");
  if (!o.clip.empty() && o.scene.empty()) Fail("--clip needs --scene anim-gallery");
  if (o.at && o.screenshot.empty()) Fail("--at needs --screenshot");
  if (!o.screenshot.empty() && !o.at) Fail("--screenshot needs --at");
  return o;
}

// Replaces this process with the headless runner next to it.
int RunHeadless(const char* self, const Options& o) {
  std::string path = self;
  const std::size_t slash = path.rfind('/');
  path = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + "headless_runner";
  std::vector<std::string> args{path};
  if (!o.dataDir.empty()) args.insert(args.end(), {"--data-dir", o.dataDir});
  if (o.autoplay) args.emplace_back("--autoplay");
  if (!o.visit.empty()) args.insert(args.end(), {"--visit", o.visit});
  if (o.seconds) args.insert(args.end(), {"--seconds", std::to_string(*o.seconds)});
  if (!o.scene.empty()) args.insert(args.end(), {"--scene", o.scene});
  if (!o.clip.empty()) args.insert(args.end(), {"--clip", o.clip});
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  execv(path.c_str(), argv.data());
  std::fprintf(stderr, "desktop_game: cannot run %s: %s\n", path.c_str(), std::strerror(errno));
  return 1;
}

// SDL can open an invisible offscreen window when there is no display; a player would see
// nothing, so without a display server (or a driver asked for by name) the game runs headless.
bool HasDisplay() {
  return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr ||
         std::getenv("SDL_VIDEODRIVER") != nullptr;
}

// The one place the input layer plugs in: it installs its backend on the world's Input (unless
// the input is scripted) and returns a sink that hands it every event. Until then the sink only
// quits on close and passes focus changes, the events the game needs to save and pause.
// With the automatic player the scripted input owns the touches; the window still closes and
// changes focus. Otherwise the mouse, keys and controllers reach the game through SdlInput.
EventSink MakeEventSink(platform::World& world, bool scripted_input) {
  if (scripted_input) {
    return [&world](const SDL_Event& e) {
      if (e.type == SDL_QUIT) world.Quit();
      if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) world.SetFocus(false);
      if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) world.SetFocus(true);
    };
  }
  platform::SdlInput& input =
      platform::Input::Of(world).SetBackend(std::make_unique<platform::SdlInput>(world, nullptr));
  return [&input](const SDL_Event& e) { input.HandleEvent(e); };
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = Parse(argc, argv);
  if (options.headless) return RunHeadless(argv[0], options);

  platform::GlWindow::Options window_options;
  window_options.title = kTitle;
  window_options.width = options.width;
  window_options.height = options.height;
  const bool screenshot = !options.screenshot.empty();
  window_options.vsync = !screenshot;
  window_options.hidden = screenshot;  // drawn offscreen anyway; no window flashes up
  std::string why = "no display";
  std::unique_ptr<platform::GlWindow> window =
      HasDisplay() ? platform::GlWindow::Create(window_options, &why) : nullptr;
  if (!window) {
    if (screenshot) {
      std::fprintf(stderr, "desktop_game: a screenshot needs a display: %s\n", why.c_str());
      return 1;
    }
    std::fprintf(stderr, "desktop_game: %s; running headless\n", why.c_str());
    return RunHeadless(argv[0], options);
  }

  if (!options.dataDir.empty()) platform::Device::SetPersistentDataPath(options.dataDir);
  platform::sdk::Analytics::SetEventsFile(
      platform::Device::PathJoin(platform::Device::persistentDataPath(), "analytics_events.jsonl"));
  app::InstallRunLog();
  content::RegisterAll();
  if (!content::SetGalleryClip(options.clip)) Fail("--clip: no clip '" + options.clip + "'");
  // A person at the window answers the review prompt; the automatic player never would.
  platform::sdk::ReviewManager::SetShowDialog(!options.autoplay);

  int exit_code = 0;
  {
    platform::World world;
    platform::GlBackend& gl =
        platform::Renderer::Of(world).SetBackend(std::make_unique<platform::GlBackend>());
    world.Service<platform::AudioService>().SetBackend(std::make_unique<platform::SdlAudio>());
    platform::SdlInput* sdl_input = nullptr;
    auto track_screen = [&] {
      int dw = 0, dh = 0, lw = 0, lh = 0, ww = 0, wh = 0;
      window->DrawableSize(dw, dh);
      window->LogicalSize(lw, lh);
      window->WindowSize(ww, wh);
      world.screen().width = lw;
      world.screen().height = lh;
      gl.SetOutputSize(dw, dh);
      // The mouse reads in the game's logical pixels, whatever the window's size and density.
      if (sdl_input != nullptr) sdl_input->SetViewSize(ww, wh, lw, lh);
    };
    track_screen();

    std::unique_ptr<app::AutoPlayer> player;
    if (options.autoplay) {
      player = std::make_unique<app::AutoPlayer>(
          platform::Input::Of(world).SetBackend(std::make_unique<platform::ScriptedInput>()));
      if (!options.visit.empty()) player->Visit(options.visit);
    }
    const EventSink sink = MakeEventSink(world, options.autoplay);
    if (!options.autoplay) sdl_input = dynamic_cast<platform::SdlInput*>(platform::Input::Of(world).backend());
    track_screen();

    if (options.scene.empty()) world.RunLoadHooks();  // the gallery needs no save or ads
    world.LoadScene(options.scene == "anim-gallery" ? content::kAnimGalleryScene : content::kBootScene);
    Uint64 last = SDL_GetPerformanceCounter();
    while (!world.quitRequested()) {
      SDL_Event e;
      while (SDL_PollEvent(&e)) sink(e);
      if (world.quitRequested()) break;
      track_screen();

      const Uint64 now = SDL_GetPerformanceCounter();
      const float real = static_cast<float>(static_cast<double>(now - last) / static_cast<double>(SDL_GetPerformanceFrequency()));
      last = now;
      if (player) player->BeforeFrame(world);
      world.Step(options.frameTime ? *options.frameTime : screenshot ? kScreenshotStep : std::min(real, kMaxFrame));

      if (screenshot && world.time().timeAsDouble() + 1e-4 >= *options.at) {
        platform::PixelImage image;
        if (!gl.ReadPixels(nullptr, image) || !platform::WritePng(options.screenshot, image)) {
          std::fprintf(stderr, "desktop_game: could not write %s\n", options.screenshot.c_str());
          exit_code = 1;
        } else {
          std::printf("screenshot at %.2f s of game time: %s (%dx%d)\n", world.time().timeAsDouble(),
                      options.screenshot.c_str(), image.width, image.height);
        }
        break;
      }
      if (!screenshot) {
        int dw = 0, dh = 0;
        window->DrawableSize(dw, dh);
        gl.Present(dw, dh);
        window->Swap();
      }
      if (options.seconds && world.time().time() >= *options.seconds) break;
    }
    platform::Device::Quit(world);
    std::printf("desktop run: %.2f s of game time, scene '%s'\n", world.time().timeAsDouble(),
                world.activeSceneName().c_str());
  }
  return exit_code;
}
