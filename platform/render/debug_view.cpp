#include "platform/render/debug_view.hpp"

#include "platform/physics/physics.hpp"

namespace platform {

DebugView* DebugView::Active(World& world) {
  DebugView* view = world.FindService<DebugView>();
  return view != nullptr && view->enabled_ ? view : nullptr;
}

void DebugView::SetEnabled(bool on) {
  enabled_ = on;
  if (!on) {
    current_.Clear();
    last_.Clear();
  }
}

void DebugView::Render() {
  if (!enabled_) return;
  Gizmos::Run(world(), current_);
  if (physics) {
    // The physics shapes go first: lines on a collider's edge (a ledge's grab points) then
    // draw over its wire box rather than under it.
    if (PhysicsWorld* p = world().FindService<PhysicsWorld>()) {
      physics_.Clear();
      p->DrawDebug(physics_);
      current_.lines.insert(current_.lines.begin(), physics_.lines.begin(), physics_.lines.end());
    }
  }
}

void DebugView::EndOfFrame() {
  if (!enabled_) return;
  // Swapped, so both lists keep the room they grew to.
  last_.lines.swap(current_.lines);
  last_.spheres.swap(current_.spheres);
  current_.Clear();
}

void Debug::DrawLine(World& world, Vec3 start, Vec3 end, Color color) {
  if (DebugView* view = DebugView::Active(world)) view->current().lines.push_back({start, end, color});
}

}  // namespace platform
