/*
 * Keeps a collider's own settings and its registration in the physics world in step. Enabling
 * registers it, disabling withdraws it and destruction drops its ignored pairs. Setters store the
 * value first and then notify physics only while rec_ is set, so an unregistered collider just
 * keeps the new value.
 */
#include "platform/physics/collider.hpp"

#include <algorithm>

#include "platform/core/world.hpp"
#include "platform/physics/physics_internal.hpp"

namespace platform {

namespace {
std::uint32_t g_next_serial = 1;
}

Collider::Collider(ColliderShape kind) : kind_(kind), serial_(g_next_serial++) {}

void Collider::OnEnabled() { world().Service<PhysicsWorld>().AddCollider(*this); }

void Collider::OnDisabled() {
  // Looks the service up without requiring it: with no physics world there is nothing to withdraw
  // from.
  if (auto* physics = world().FindService<PhysicsWorld>()) physics->RemoveCollider(*this);
}

void Collider::OnDestroyed() {
  if (auto* physics = world().FindService<PhysicsWorld>()) physics->ColliderDestroyed(*this);
}

void Collider::SetIsTrigger(bool trigger) {
  if (trigger == is_trigger_) return;
  is_trigger_ = trigger;
  if (rec_ != nullptr) world().Service<PhysicsWorld>().ColliderTriggerChanged(*this);
}

void Collider::SetCenter(Vec3 c) {
  center_ = c;
  ShapeChanged();
}

void Collider::ShapeChanged() {
  if (rec_ != nullptr) world().Service<PhysicsWorld>().ColliderShapeChanged(*this);
}

// While registered, the answer is the body physics recorded; otherwise the search starts at the
// collider's own object and climbs, passing over disabled or inactive bodies.
Rigidbody* Collider::attachedRigidbody() const {
  if (rec_ != nullptr) return rec_->body != nullptr ? rec_->body->rb : nullptr;
  for (const Transform* t = &transform(); t != nullptr; t = t->parent()) {
    if (auto* rb = t->gameObject().GetComponent<Rigidbody>(); rb != nullptr && rb->isActiveAndEnabled()) return rb;
  }
  return nullptr;
}

Vec3 Collider::ClosestPoint(Vec3 position) const {
  using namespace physics_detail;
  btTransform frame;
  ShapeDims dims;
  if (rec_ != nullptr) {
    frame = rec_->Frame();
    dims = rec_->dims;
  } else {
    Vec3 p;
    Quat q;
    ColliderFrameFromTransform(*this, p, q);
    frame = ToBt(p, q);
    dims = ComputeDims(*this, transform().lossyScale());
  }
  // The frame holds only position and rotation, with scale already in dims, so the nearest local
  // point is also nearest in world space.
  const Vec3 local = FromBt(frame.invXform(ToBt(position)));
  return FromBt(frame(ToBt(ClosestLocal(dims, local))));
}

void BoxCollider::SetSize(Vec3 s) {
  size_ = s;
  ShapeChanged();
}

void SphereCollider::SetRadius(float r) {
  radius_ = r;
  ShapeChanged();
}

void CapsuleCollider::SetRadius(float r) {
  radius_ = r;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
  height_ = h;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
  // Out-of-range axes snap to the nearest valid one: -1 becomes 0, 5 becomes 2.
  direction_ = std::clamp(axis, 0, 2);
  ShapeChanged();
}

}  // namespace platform
