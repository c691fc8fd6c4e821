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

// A dimmed full-screen panel, hidden, with a titled card in its middle; returns the card.
platform::SceneObject& CardPanel(platform::Transform& canvas, const char* name, const char* title,
                                 platform::Vec2 cardSize, platform::SceneObject*& panel);

// The colours the game's panels share.
namespace palette {
inline constexpr platform::Color kDim{0.03f, 0.04f, 0.1f, 0.72f};
inline constexpr platform::Color kCard{0.16f, 0.2f, 0.36f, 0.97f};
inline constexpr platform::Color kGreen{0.28f, 0.78f, 0.38f, 1};
inline constexpr platform::Color kBlue{0.25f, 0.55f, 0.95f, 1};
inline constexpr platform::Color kRed{0.93f, 0.3f, 0.3f, 1};
inline constexpr platform::Color kGold{1.0f, 0.8f, 0.2f, 1};
inline constexpr platform::Color kGrey{0.45f, 0.48f, 0.55f, 1};
}  // namespace palette

}  // namespace content
