#pragma once

#include "platform/core/world.hpp"
#include "platform/render/gizmos.hpp"

namespace platform {

// A world's debug view: off until asked for. While it is on, debug lines drawn during a frame
// (Debug::DrawLine / DrawRay) are kept, the render stage runs every live behaviour's
// OnDrawGizmos into the same list (and the physics world's shapes when `physics` is set), the
// renderer draws the list over each screen camera's 3D view, depth-tested, and at the end of
// the frame it becomes `lastFrame()`, which tests read. While it is off nothing is kept.
class DebugView final : public WorldService {
 public:
  explicit DebugView(World& world) : WorldService(world) {}
  // After the camera rig has placed the cameras, before the renderer draws.
  int order() const override { return service_order::kRender - 10; }
  static DebugView& Of(World& world) { return world.Service<DebugView>(); }
  // The view of the world if it exists and is on, else null.
  static DebugView* Active(World& world);

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  void Toggle() { SetEnabled(!enabled_); }
  // The physics world draws its colliders (wire shapes, triggers in their own colour) and its
  // contact points and normals into the view.
  bool physics = false;

  // What this frame has drawn so far, and what the last frame drew in all.
  DebugDrawList& current() { return current_; }
  const DebugDrawList& lastFrame() const { return last_; }

  void Render() override;
  void EndOfFrame() override;

 private:
  bool enabled_ = false;
  DebugDrawList current_;
  DebugDrawList last_;
  DebugDrawList physics_;
};

// Debug lines for the debug view, in world space. Nothing is kept while the view is off.
class Debug {
 public:
  static void DrawLine(World& world, Vec3 start, Vec3 end, Color color = Color::White());
  // From `start` along `direction`, as long as the direction is.
  static void DrawRay(World& world, Vec3 start, Vec3 direction, Color color = Color::White()) {
    DrawLine(world, start, start + direction, color);
  }
};

}  // namespace platform
