#pragma once

#include <algorithm>
#include <iterator>
#include <string_view>

namespace app {

// The menu's screens the automatic player can be asked to look at before it launches, by the
// names the --visit flag takes.
inline constexpr std::string_view kVisitScreens[] = {"shop", "daily", "wheel"};

inline bool IsVisitScreen(std::string_view name) {
  return std::find(std::begin(kVisitScreens), std::end(kVisitScreens), name) != std::end(kVisitScreens);
}

}  // namespace app
