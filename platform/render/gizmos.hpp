#pragma once

#include <vector>

#include "platform/math/color.hpp"
#include "platform/math/math.hpp"

namespace platform {

class World;

struct GizmoSphere {
  Vec3 center{0.0f};
  float radius = 0.0f;
  Color color = Color::White();
};

// Debug shapes for a debug-draw view. Only Collect runs the behaviours' OnDrawGizmos, so draws
// reach nothing unless such a view asks for them, and the game's frames never run them.
class Gizmos {
 public:
  // The colour of later draws; white at the start of each behaviour's OnDrawGizmos.
  static Color color;
  static void DrawSphere(Vec3 center, float radius);

  // Runs OnDrawGizmos on every live behaviour in creation order and returns what they drew.
  static std::vector<GizmoSphere> Collect(World& world);
};

}  // namespace platform
