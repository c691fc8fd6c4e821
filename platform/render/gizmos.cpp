/*
 * Routes gizmo draws made inside OnDrawGizmos into the list that Run was given; with no Run under
 * way the pointer is null and the draws are dropped.
 */
#include "platform/render/gizmos.hpp"

#include "platform/core/world.hpp"

namespace platform {

namespace {
DebugDrawList* collecting = nullptr;
}  // namespace

Color Gizmos::color = Color::White();

void Gizmos::DrawSphere(Vec3 center, float radius) {
  if (collecting != nullptr) collecting->spheres.push_back({center, radius, color, false});
}

void Gizmos::DrawWireSphere(Vec3 center, float radius) {
  if (collecting != nullptr) collecting->spheres.push_back({center, radius, color, true});
}

void Gizmos::DrawLine(Vec3 from, Vec3 to) {
  if (collecting != nullptr) collecting->lines.push_back({from, to, color});
}

void Gizmos::Run(World& world, DebugDrawList& out) {
  // The previous list is put back at the end, so a Run started inside another one fills its own
  // list and then lets the outer one go on.
  DebugDrawList* outer = collecting;
  collecting = &out;
  for (Behaviour* b : world.FindObjectsOfType<Behaviour>()) {
    if (!b->isActiveAndEnabled()) continue;
    color = Color::White();
    Guard(b, "OnDrawGizmos", [&] { b->OnDrawGizmos(); });
  }
  collecting = outer;
  color = Color::White();
}

std::vector<GizmoSphere> Gizmos::Collect(World& world) {
  DebugDrawList out;
  Run(world, out);
  // A member is not moved implicitly on return, so this saves a copy.
  return std::move(out.spheres);
}

}  // namespace platform
