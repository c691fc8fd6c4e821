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
  bool wire = false;
};

struct DebugLine {
  Vec3 start{0.0f};
  Vec3 end{0.0f};
  Color color = Color::White();
};

// What a debug view shows for one frame: gizmos and debug lines, in world space.
struct DebugDrawList {
  std::vector<DebugLine> lines;
  std::vector<GizmoSphere> spheres;
  void Clear() {
    lines.clear();
    spheres.clear();
  }
  bool empty() const { return lines.empty() && spheres.empty(); }
};

// Gizmo shapes, drawn from OnDrawGizmos. Only a debug view (DebugView, or Collect) runs
// OnDrawGizmos, so draws at any other time go nowhere and the game's frames never run them.
class Gizmos {
 public:
  // The colour of later draws; white at the start of each behaviour's OnDrawGizmos.
  static Color color;
  static void DrawSphere(Vec3 center, float radius);
  static void DrawWireSphere(Vec3 center, float radius);
  static void DrawLine(Vec3 from, Vec3 to);

  // Runs OnDrawGizmos on every live behaviour in creation order, drawing into `out`.
  static void Run(World& world, DebugDrawList& out);
  // The same, returning the spheres drawn.
  static std::vector<GizmoSphere> Collect(World& world);
};

}  // namespace platform
