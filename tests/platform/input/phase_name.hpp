/*
 * Turns a touch phase into the text that test expectations compare against, giving "?" for a value
 * that matches no case.
 */
#pragma once

#include <string>

#include "platform/input/input.hpp"

namespace platform::testing {

inline std::string PhaseName(TouchPhase p) {
  switch (p) {
    case TouchPhase::Began: return "Began";
    case TouchPhase::Moved: return "Moved";
    case TouchPhase::Stationary: return "Stationary";
    case TouchPhase::Ended: return "Ended";
    case TouchPhase::Canceled: return "Canceled";
  }
  return "?";
}

}  // namespace platform::testing
