/*
 * Turns the needle's z angle into a point on a circle of the given radius.
 */
#include "game/economy/wheel_pointer.hpp"

#include <cmath>

void WheelPointer::OnLateFrame() {
  const float a = glm::radians(needle->eulerAngles().z);
  // 0 degrees gives (0, radius), 90 gives (-radius, 0).
  dot->SetAnchoredPosition(platform::Vec2(-std::sin(a), std::cos(a)) * radius);
}
