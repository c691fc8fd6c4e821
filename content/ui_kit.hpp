#pragma once

#include <string>

#include "platform/core/world.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/ui_rect.hpp"

// Small builders the content uses to lay out screens: panels, labels and wired buttons.
namespace content {

// A full-screen image under `parent`.
platform::SceneObject& Panel(platform::Transform& parent, std::string name, platform::Color color);
// A text centred at `position` (pixels from the parent's centre) in a box of `size`.
platform::SceneObject& Label(platform::Transform& parent, std::string name, std::string text, int font_size,
                             platform::Vec2 position, platform::Vec2 size);
// A button whose click calls `operation` on `target` (with `argument`).
platform::SceneObject& WireButton(platform::Transform& parent, std::string name, std::string caption,
                                  platform::Vec2 position, platform::Vec2 size, platform::Object& target,
                                  std::string operation, platform::MethodArg argument = {});

}  // namespace content

namespace platform {
class Slider;
}

namespace content {

// A plain image of `size` at `position`; `round` gives it rounded corners (a circle when square).
platform::SceneObject& Icon(platform::Transform& parent, std::string name, platform::Color color,
                            platform::Vec2 position, platform::Vec2 size, bool round = true);
// A horizontal slider from `min` to `max` whose changes call `operation` on `target` with the value.
platform::Slider& WireSlider(platform::Transform& parent, std::string name, platform::Vec2 position,
                             platform::Vec2 size, float min, float max, platform::Behaviour& target,
                             std::string operation);
// Pins a UI element to a corner or edge of its parent: `anchor` in 0..1 per axis, `offset` in
// pixels from that point.
void Pin(platform::SceneObject& element, platform::Vec2 anchor, platform::Vec2 offset);

}  // namespace content
