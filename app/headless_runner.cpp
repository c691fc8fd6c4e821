// Headless runner: boots the world with a fixed time step and no window, for scripted runs and
// smoke checks. Until the game's scenes exist it runs an empty scene and says so.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/device/device.hpp"
#include "platform/sdk/analytics.hpp"

int main(int argc, char** argv) {
  float seconds = 2.0f;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--seconds" && i + 1 < argc) seconds = std::strtof(argv[++i], nullptr);
    if (arg == "--data-dir" && i + 1 < argc) platform::Device::SetPersistentDataPath(argv[++i]);
  }
  // Analytics events the game sends are kept beside its save data, one JSON object a line.
  platform::sdk::Analytics::SetEventsFile(
      platform::Device::PathJoin(platform::Device::persistentDataPath(), "analytics_events.jsonl"));

  platform::World world;
  world.RunLoadHooks();
  platform::Log::Info("No game scene is registered yet: running an empty scene.");

  const float dt = world.time().fixedDeltaTime();
  const int frames = static_cast<int>(seconds / dt + 0.5f);
  for (int i = 0; i < frames && !world.quitRequested(); ++i) world.Step(dt);
  platform::Device::Quit(world);

  std::printf("headless run: %d frames of %.3f s, %.2f s of game time, %zu objects\n", frames,
              static_cast<double>(dt), static_cast<double>(world.time().time()), world.objectCount());
  return 0;
}
