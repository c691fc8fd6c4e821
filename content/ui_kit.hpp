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
// A button whose click calls `operation` on `target`.
platform::SceneObject& WireButton(platform::Transform& parent, std::string name, std::string caption,
                                  platform::Vec2 position, platform::Vec2 size, platform::Behaviour& target,
                                  std::string operation);

}  // namespace content
