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
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/auto_player.hpp"
#include "app/boot.hpp"
#include "app/runner_options.hpp"
#include "content/content.hpp"
#include "platform/audio/audio_service.hpp"
#include "platform/core/statics.hpp"
#include "platform/core/world.hpp"
#include "platform/device/device.hpp"
#include "platform/input/input.hpp"
#include "platform/input/scripted_input.hpp"
#include "platform/render/gl/gl_backend.hpp"
#include "platform/render/debug_view.hpp"
#include "platform/render/gl/gl_window.hpp"
#include "platform/render/renderer.hpp"
#include "platform/sdk/review.hpp"
#include "platform/sdl/sdl_audio.hpp"
#include "platform/sdl/sdl_input.hpp"
#include "platform/sdl/virtual_pad.hpp"
#include "platform/ui/ui_rect.hpp"

namespace {

constexpr const char* kTitle = "Ballcourse";
constexpr float kScreenshotStep = 0.02f;  // screenshots step a fixed time, so they repeat

constexpr SDL_Keycode kDebugViewKey = SDLK_F3;

// Gets every SDL event of the frame, before the world steps.
using EventSink = std::function<void(const SDL_Event&)>;

// Replaces this process with the headless runner next to it, with the flags it serves.
int RunHeadless(int argc, char** argv) {
  std::string path = argv[0];
  const std::size_t slash = path.rfind('/');
  path = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + "headless_runner";
  std::vector<std::string> args = app::ArgsWithoutWindowFlags(argc, argv);
  args.insert(args.begin(), path);
  std::vector<char*> pointers;
  for (std::string& a : args) pointers.push_back(a.data());
  pointers.push_back(nullptr);
  execv(path.c_str(), pointers.data());
  std::fprintf(stderr, "desktop_game: cannot run %s: %s\n", path.c_str(), std::strerror(errno));
  return 1;
}

// SDL can open an invisible offscreen window when there is no display; a player would see
// nothing, so without a display server (or a driver asked for by name) the game runs headless.
bool HasDisplay() {
  return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr ||
         std::getenv("SDL_VIDEODRIVER") != nullptr;
}

// The window's input: the sink that gets every SDL event, and the backend it feeds.
struct WindowInput {
  EventSink sink;
  platform::SdlInput* sdl = nullptr;            // the mouse, keys and controllers; null when scripted
  platform::ScriptedInput* scripted = nullptr;  // the automatic player's touches
};

// The one place the input layer plugs in: it installs its backend on the world's Input and
// returns the sink that hands it every event. With the automatic player the scripted input
// owns the touches, and the sink only quits on close and passes focus changes, the events the
// game needs to save and pause. Otherwise the mouse, keys and controllers reach the game
// through SdlInput.
WindowInput MakeEventSink(platform::World& world, bool scripted_input) {
  WindowInput input;
  if (scripted_input) {
    input.scripted = &platform::Input::Of(world).SetBackend(std::make_unique<platform::ScriptedInput>());
    input.sink = [&world](const SDL_Event& e) {
      if (e.type == SDL_QUIT) world.Quit();
      if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) world.SetFocus(false);
      if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) world.SetFocus(true);
    };
    return input;
  }
  input.sdl = &platform::Input::Of(world).SetBackend(std::make_unique<platform::SdlInput>(world, nullptr));
  input.sink = [sdl = input.sdl](const SDL_Event& e) { sdl->HandleEvent(e); };
  return input;
}

}  // namespace

int main(int argc, char** argv) {
  const app::Parsed<app::RunnerOptions> parsed = app::ParseRunnerArgs(argc, argv);
  if (!parsed.ok()) {
    std::fprintf(stderr, "desktop_game: %s\n", parsed.error.c_str());
    return 2;
  }
  const app::RunnerOptions& options = parsed.options;
  if (options.help) {
    std::fputs(app::RunnerHelp().c_str(), stdout);
    return 0;
  }
  // The hand-over drops the window's flags, and a screenshot dropped would end 0 without one.
  if (options.headless && !options.screenshot.empty()) {
    std::fprintf(stderr, "desktop_game: --screenshot needs the window: run without --headless\n");
    return 2;
  }
  if (options.headless) return RunHeadless(argc, argv);
  if (!options.camera.empty()) content::SetGameCameraRig(options.camera);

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
    return RunHeadless(argc, argv);
  }

  // A person at the window answers the review prompt; the automatic player never would.
  platform::sdk::ReviewManager::SetShowDialog(!options.autoplay);
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  int exit_code = 0;
  platform::StaticsOwner statics;
  {
    platform::World world;
    platform::GlBackend& gl =
        platform::Renderer::Of(world).SetBackend(std::make_unique<platform::GlBackend>());
    world.Service<platform::AudioService>().SetBackend(std::make_unique<platform::SdlAudio>());
    WindowInput input;
    auto track_screen = [&] {
      int dw = 0, dh = 0, lw = 0, lh = 0, ww = 0, wh = 0;
      window->DrawableSize(dw, dh);
      window->LogicalSize(lw, lh);
      window->WindowSize(ww, wh);
      world.screen().width = lw;
      world.screen().height = lh;
      gl.SetOutputSize(dw, dh);
      // The mouse reads in the game's logical pixels, whatever the window's size and density.
      if (input.sdl != nullptr) input.sdl->SetViewSize(ww, wh, lw, lh);
    };
    track_screen();

    const app::BootedRun run = app::Boot(
        world, {.dataDir = options.data_dir,
                .scene = options.scene.empty() ? std::string(content::kBootScene) : options.scene,
                .log = {.verbose = options.verbose},
                .input = [&](platform::World& w) {
                  input = MakeEventSink(w, options.autoplay);
                  track_screen();
                }});
    if (!run.ok()) {
      std::fprintf(stderr, "desktop_game: %s\n", run.error.c_str());
      return app::BootedRun::kBootFailed;
    }
    if (!run.logPath().empty()) std::printf("run log: %s\n", run.logPath().c_str());
    // The pad script's controller: SdlInput (up since the boot) finds it like a plugged-in pad.
    std::unique_ptr<platform::VirtualPad> pad;
    if (!options.pad_script.empty()) {
      std::vector<platform::VirtualPad::Change> changes;
      if (auto error = platform::VirtualPad::Parse(options.pad_script, changes)) {
        std::fprintf(stderr, "desktop_game: --pad-script %s: %s\n", options.pad_script_file.c_str(), error->c_str());
        return 2;
      }
      SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");  // a hidden or unfocused window still reads it
      pad = std::make_unique<platform::VirtualPad>(std::move(changes));
      if (!pad->Attach()) {
        std::fprintf(stderr, "desktop_game: --pad-script: no virtual controller: %s\n", SDL_GetError());
        return 2;
      }
    }
    std::unique_ptr<app::AutoPlayer> player;
    if (input.scripted != nullptr) {
      player = std::make_unique<app::AutoPlayer>(*input.scripted);
      if (!options.write_pad_script.empty()) player->climbingHands = app::ClimbingPilot::Hands::Gamepad;
      if (!options.visit.empty()) player->Visit(options.visit);
    }

    // The debug view shows the physics shapes too, so courses can be tuned by eye.
    platform::DebugView& debug_view = platform::DebugView::Of(world);
    debug_view.physics = true;
    debug_view.SetEnabled(options.debug_draw);

    bool shot_taken = false;
    Uint64 last = SDL_GetPerformanceCounter();
    while (!world.quitRequested()) {
      SDL_Event e;
      while (SDL_PollEvent(&e)) {
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == kDebugViewKey && e.key.repeat == 0) debug_view.Toggle();
        input.sink(e);
      }
      if (world.quitRequested()) break;
      track_screen();

      const Uint64 now = SDL_GetPerformanceCounter();
      const float real = static_cast<float>(static_cast<double>(now - last) / static_cast<double>(SDL_GetPerformanceFrequency()));
      last = now;
      if (player) player->BeforeFrame(world);
      if (pad) pad->Apply(world.time().timeAsDouble());
      world.Step(options.frame_time ? *options.frame_time
                 : screenshot      ? kScreenshotStep
                                   : std::min(real, static_cast<float>(app::kMaxFrameTime)));

      if (screenshot && world.time().timeAsDouble() + 1e-4 >= *options.at) {
        platform::PixelImage image;
        if (!gl.ReadPixels(nullptr, image) || !platform::WritePng(options.screenshot, image)) {
          std::fprintf(stderr, "desktop_game: could not write %s\n", options.screenshot.c_str());
          exit_code = 1;
        } else {
          shot_taken = true;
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
    // A run that quit before --at wrote nothing: that is not a screenshot taken.
    if (screenshot && !shot_taken && exit_code == 0) {
      std::fprintf(stderr, "desktop_game: no screenshot written: the game quit at %.2f s, before --at\n",
                   world.time().timeAsDouble());
      exit_code = 1;
    }
    platform::Device::Quit(world);
    if (player && !options.write_pad_script.empty() && !player->WritePadScript(options.write_pad_script)) {
      std::fprintf(stderr, "desktop_game: cannot write %s\n", options.write_pad_script.c_str());
      exit_code = 1;
    }
    std::printf("desktop run: %.2f s of game time, scene '%s'\n", world.time().timeAsDouble(),
                world.activeSceneName().c_str());
    if (options.profile) std::fputs(world.profile().Table().c_str(), stdout);
    const int end = app::EndRun(run, options.verbose);
    if (exit_code == 0) exit_code = end;
  }
  return exit_code;
}
