#include "platform/render/gizmos.hpp"

#include "platform/core/world.hpp"

namespace platform {

namespace {
std::vector<GizmoSphere>* collecting = nullptr;
}  // namespace

Color Gizmos::color = Color::White();

void Gizmos::DrawSphere(Vec3 center, float radius) {
  if (collecting != nullptr) collecting->push_back({center, radius, color});
}

std::vector<GizmoSphere> Gizmos::Collect(World& world) {
  std::vector<GizmoSphere> out;
  collecting = &out;
  for (Behaviour* b : world.FindObjectsOfType<Behaviour>()) {
    if (!b->isActiveAndEnabled()) continue;
    color = Color::White();
    Guard(b, "OnDrawGizmos", [&] { b->OnDrawGizmos(); });
  }
  collecting = nullptr;
  color = Color::White();
  return out;
}

}  // namespace platform
