#pragma once

// The grammar of an input action description: control paths ("<Keyboard>/w"), processor lists
// ("StickDeadzone(min=0.2)") and the text rules the bindings share. Internal to platform/input/.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/actions.hpp"

namespace platform::input_detail {

// Equal ignoring ASCII case.
bool SameText(std::string_view a, std::string_view b);
// The non-empty items between the separators.
std::vector<std::string_view> Split(std::string_view text, char sep);
[[noreturn]] inline void Fail(const std::string& what) { throw std::invalid_argument(what); }

bool IsVector(ControlKind k);
// Throw std::invalid_argument naming what they do not know.
Control ParseControl(std::string_view path);
std::vector<Processor> ParseProcessors(std::string_view text);

}  // namespace platform::input_detail
