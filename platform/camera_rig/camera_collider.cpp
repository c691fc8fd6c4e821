#include "platform/camera_rig/camera_collider.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/world.hpp"
#include "platform/physics/physics.hpp"

namespace platform {
namespace {

// Bodies and triggers along the way are stepped through, a few at most.
constexpr int kMaxPassThrough = 8;
constexpr float kStepPast = 1e-3f;
// A wall met at a grazing angle would pull the camera far in to keep the margin; past this the
// margin along the line is capped.
constexpr float kMinFacing = 0.3f;

}  // namespace

float CameraCollider::ClearDistance(Vec3 from, Vec3 to) {
  const float wanted = math::Distance(from, to);
  auto* physics = world().FindService<PhysicsWorld>();
  if (physics == nullptr || wanted <= kStepPast) return wanted;
  const Vec3 dir = (to - from) / wanted;
  const LayerMask mask = collideAgainst & ~ignoreLayers;
  float travelled = 0.0f;
  for (int i = 0; i < kMaxPassThrough; ++i) {
    RaycastHit hit;
    const Vec3 origin = from + dir * travelled;
    if (!physics->Raycast(origin, dir, &hit, wanted - travelled, mask, QueryTriggerInteraction::Ignore))
      return wanted;
    travelled += hit.distance;
    if (!hit.rigidbody) {
      const float facing = std::max(kMinFacing, math::Dot(-dir, hit.normal));
      return std::clamp(travelled - margin / facing, 0.0f, wanted);
    }
    travelled += kStepPast;  // from just inside the body its collider is not hit again
  }
  return wanted;
}

void CameraCollider::PostPipelineStageCallback(VirtualCameraBase& vcam, PipelineStage stage, CameraState& state,
                                               float deltaTime) {
  if (stage != PipelineStage::Finalize) return;
  const Transform* target = vcam.LookAtTarget();
  if (target == nullptr) return;
  const Vec3 from = target->position();
  const float wanted = math::Distance(from, state.RawPosition);
  const float clear = ClearDistance(from, state.RawPosition);
  float distance = clear;
  if (deltaTime > 0.0f) {
    const std::int64_t frame = world().time().frameCount();
    if (frame != heldAt_) {
      before_ = heldAt_ + 1 == frame ? held_ : -1.0f;
      heldAt_ = frame;
    }
    // In at once; out eased from where the camera was held, never through what is in the way.
    if (before_ >= 0.0f && before_ < clear)
      distance = before_ + (clear - before_) * (1.0f - std::exp(-deltaTime / std::max(easeOutTime, 1e-4f)));
    held_ = distance < wanted - 1e-3f ? distance : -1.0f;
  }
  if (distance < wanted) state.RawPosition = from + (state.RawPosition - from) * (distance / wanted);
}

}  // namespace platform
