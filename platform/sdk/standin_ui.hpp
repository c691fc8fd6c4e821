#pragma once

#include <functional>
#include <string>

#include "platform/ui/button.hpp"
#include "platform/ui/graphic.hpp"

// The few widgets the SDK stand-ins put on screen.
namespace platform::sdk::detail {

// A centred label at `position` (pixels from the parent's centre) in a box of `box`.
Text& AddLabel(Transform& parent, std::string name, std::string text, int size, Vec2 position, Vec2 box);
// A button whose click runs `click`.
Button& AddButton(Transform& parent, std::string name, std::string caption, Vec2 position, Vec2 size, Color face,
                  std::function<void()> click);

}  // namespace platform::sdk::detail
