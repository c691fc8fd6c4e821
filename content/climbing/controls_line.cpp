// The climbing course's controls, one line per scheme along the bottom of the view.
#include <algorithm>

#include "content/climbing/climbing.hpp"
#include "content/ui_kit.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/graphic.hpp"

namespace content::climbing {
namespace {

struct ControlsLine {
  const char* name;
  const char* text;
  float y;  // in lines from the strip's middle
};
constexpr ControlsLine kControlsLines[] = {
    {"KeyboardControls",
     "Keyboard + mouse:  WASD move   Shift run   Space jump / grab / vault   C drop / slide   Mouse look   Esc quit",
     0.5f},
    {"GamepadControls",
     "Gamepad:  Left stick move   RT run   A jump / grab / vault   B drop / slide   Right stick look   Esc quit",
     -0.5f},
};

}  // namespace

void BuildControlsLine(platform::World& world) {
  platform::SceneObject& canvas = platform::CreateCanvas(world, "ControlsCanvas", 10);
  // Sized for the screen the scene opens on (1920 high, as wide as its shape makes it): a phone
  // held upright has room for a small line, a landscape window for a larger one.
  const float width = static_cast<float>(std::max(world.screen().width, 320));
  const int font = std::clamp(static_cast<int>((width - 16.0f) / 64.0f), 12, 44);
  const float line = static_cast<float>(font) * 1.5f;
  platform::SceneObject& strip =
      Icon(canvas.transform(), "ControlsStrip", {0.05f, 0.07f, 0.14f, 0.55f}, platform::Vec2(0.0f),
           {width, 2.0f * line + 12.0f}, false);
  Pin(strip, {0.5f, 0.0f}, {0.0f, 0.0f});
  for (const auto& [name, text, y] : kControlsLines) {
    platform::SceneObject& label =
        Label(strip.transform(), name, text, font, {0.0f, y * line}, {width - 16.0f, line});
    label.GetComponent<platform::Text>()->color = {1.0f, 0.98f, 0.92f, 1.0f};
  }
}

}  // namespace content::climbing
