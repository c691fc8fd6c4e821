/*
 * Keeps a 2D body's settings in the component and mirrors them into a Box2D body that exists only
 * between enabling and disabling. Enabling builds that body from the stored fields, and disabling
 * saves its spin before destroying it. Setters store the value first and forward it only if there
 * is a body, so they work in either state.
 */
#include "platform/physics/rigidbody2d.hpp"

#include <algorithm>

#include "platform/physics/physics_internal.hpp"

namespace platform {

void Rigidbody2D::OnEnabled() { world().Service<PhysicsWorld>().AddBody2D(*this); }

void Rigidbody2D::OnDisabled() {
  if (auto* physics = world().FindService<PhysicsWorld>()) physics->RemoveBody2D(*this);
}

// Box2D takes mass and inertia in one call, so a change to either resends both. With the centre at
// the origin, inertia_ is also the inertia about the centre of mass.
void Rigidbody2D::ApplyMass() {
  if (body_ == nullptr) return;
  b2MassData md;
  md.mass = mass_;
  md.center = b2Vec2(0.0f, 0.0f);
  md.I = inertia_;
  body_->SetMassData(&md);
}

void Rigidbody2D::SetMass(float m) {
  // The floor matters because Box2D turns a mass of zero or less into 1.
  mass_ = std::max(m, 1e-7f);
  ApplyMass();
}

void Rigidbody2D::SetInertia(float i) {
  inertia_ = std::max(i, 1e-7f);
  ApplyMass();
}

void Rigidbody2D::SetAngularDrag(float d) {
  angular_drag_ = std::max(d, 0.0f);
  if (body_ != nullptr) body_->SetAngularDamping(angular_drag_);
}

void Rigidbody2D::SetGravityScale(float s) {
  gravity_scale_ = s;
  if (body_ != nullptr) body_->SetGravityScale(freeze_position_ ? 0.0f : s);
}

// Freezing cuts gravity and clears the current velocity, which would otherwise keep the body
// drifting. gravity_scale_ keeps the requested value, so unfreezing restores it.
void Rigidbody2D::SetFreezePosition(bool f) {
  freeze_position_ = f;
  if (body_ != nullptr) {
    body_->SetGravityScale(f ? 0.0f : gravity_scale_);
    if (f) body_->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
  }
}

float Rigidbody2D::angularVelocity() const {
  return body_ != nullptr ? body_->GetAngularVelocity() * math::kRad2Deg : angular_velocity_;
}

void Rigidbody2D::SetAngularVelocity(float degrees_per_second) {
  angular_velocity_ = degrees_per_second;
  if (body_ != nullptr) {
    body_->SetAngularVelocity(degrees_per_second * math::kDeg2Rad);
    body_->SetAwake(true);
  }
}

float Rigidbody2D::rotation() const {
  return body_ != nullptr ? body_->GetAngle() * math::kRad2Deg : transform().eulerAngles().z;
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  // Without a body the torque is dropped, not kept for later.
  if (body_ == nullptr) return;
  if (mode == ForceMode2D::Force) {
    body_->ApplyTorque(torque, true);
  } else {
    body_->ApplyAngularImpulse(torque, true);
  }
}

void PhysicsWorld::AddBody2D(Rigidbody2D& rb) {
  if (rb.body_ != nullptr) return;
  const Transform& t = rb.transform();
  const Vec3 p = t.position();
  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.position.Set(p.x, p.y);
  def.angle = t.eulerAngles().z * math::kDeg2Rad;
  def.angularVelocity = rb.angular_velocity_ * math::kDeg2Rad;
  def.angularDamping = rb.angular_drag_;
  def.gravityScale = rb.freeze_position_ ? 0.0f : rb.gravity_scale_;
  def.allowSleep = false;
  rb.body_ = impl_->world2d.CreateBody(&def);
  rb.ApplyMass();
  rb.has_last_ = false;
  impl_->bodies2d.push_back(&rb);
}

void PhysicsWorld::RemoveBody2D(Rigidbody2D& rb) {
  if (rb.body_ == nullptr) return;
  // Must be read before DestroyBody; AddBody2D starts the next body with this spin.
  rb.angular_velocity_ = rb.body_->GetAngularVelocity() * math::kRad2Deg;
  impl_->world2d.DestroyBody(rb.body_);
  rb.body_ = nullptr;
  std::erase(impl_->bodies2d, &rb);
}

}  // namespace platform
