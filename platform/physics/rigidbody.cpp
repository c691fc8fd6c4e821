/*
 * Gives game code its handle on one simulated 3D body. While `rec_` is null there is no Bullet
 * body: velocity setters store their value in the component, and getters answer from it or from
 * the transform. Once the physics service has built the body, velocities and forces go straight to
 * Bullet, while settings that affect its setup, such as mass or constraints, go through the
 * service. MovePosition and MoveRotation only leave a request in the record, which the next
 * PushTransforms carries out.
 */
#include "platform/physics/rigidbody.hpp"

#include <algorithm>

#include "platform/physics/physics_internal.hpp"

namespace platform {

using namespace physics_detail;

namespace {
// Gives the torque that produces angular acceleration `v`: the vector is turned into the body's
// axes, scaled there, and turned back.
btVector3 WorldInertia(const btRigidBody& b, const btVector3& v) {
  // I_world · v, from the body-space diagonal.
  const btMatrix3x3& r = b.getWorldTransform().getBasis();
  const btVector3 inv = b.getInvInertiaDiagLocal();
  btVector3 local = r.transpose() * v;
  // Bullet stores inverses, so dividing multiplies by the inertia: an inverse of 0.5 turns 3 into
  // 6. A zero inverse means the axis cannot turn, and yields zero instead of a division by zero.
  for (int i = 0; i < 3; ++i) local[i] = inv[i] != 0 ? local[i] / inv[i] : 0;
  return r * local;
}
}  // namespace

bool Rigidbody::Ready() {
  // A body enabled this frame is built on demand, so a launch right after creation is kept.
  if (rec_ == nullptr && pending_) world().Service<PhysicsWorld>().SyncStructure();
  return rec_ != nullptr;
}

void Rigidbody::OnEnabled() { world().Service<PhysicsWorld>().AddBody(*this); }

void Rigidbody::OnDisabled() {
  // FindService can come back empty, in which case there is nothing to be removed from.
  if (auto* physics = world().FindService<PhysicsWorld>()) physics->RemoveBody(*this);
}

void Rigidbody::SetMass(float m) {
  // The floor keeps the mass above zero, which Bullet would read as an immovable body.
  mass_ = std::max(m, 1e-7f);
  if (rec_ != nullptr) world().Service<PhysicsWorld>().BodyMassChanged(*this);
}

void Rigidbody::SetFriction(float friction) {
  friction_ = std::max(friction, 0.0f);
  if (rec_ != nullptr) rec_->body->setFriction(friction_);
}

void Rigidbody::SetUseGravity(bool on) {
  use_gravity_ = on;
  if (rec_ != nullptr) world().Service<PhysicsWorld>().BodyGravityChanged(*this);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  if (kinematic == kinematic_) return;
  kinematic_ = kinematic;
  if (rec_ != nullptr) world().Service<PhysicsWorld>().BodyKinematicChanged(*this);
}

void Rigidbody::SetConstraints(RigidbodyConstraints c) {
  constraints_ = c;
  if (rec_ != nullptr) world().Service<PhysicsWorld>().BodyConstraintsChanged(*this);
}

Vec3 Rigidbody::velocity() const { return rec_ != nullptr ? FromBt(rec_->body->getLinearVelocity()) : velocity_; }

void Rigidbody::SetVelocity(Vec3 v) {
  if (rec_ == nullptr) {
    velocity_ = v;
    return;
  }
  if (kinematic_) return;
  btRigidBody& b = *rec_->body;
  // The linear factor is zero on locked axes: with (1, 0, 1) a velocity of (1, 2, 3) becomes (1,
  // 0, 3).
  b.setLinearVelocity(ToBt(v) * b.getLinearFactor());
  // Setting zero does not wake a sleeping body.
  if (v != Vec3(0.0f)) b.activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
  return rec_ != nullptr ? FromBt(rec_->body->getAngularVelocity()) : angular_velocity_;
}

void Rigidbody::SetAngularVelocity(Vec3 w) {
  if (rec_ == nullptr) {
    angular_velocity_ = w;
    return;
  }
  if (kinematic_) return;
  btRigidBody& b = *rec_->body;
  b.setAngularVelocity(ToBt(w) * b.getAngularFactor());
  if (w != Vec3(0.0f)) b.activate(true);
}

Vec3 Rigidbody::GetPointVelocity(Vec3 world_point) const {
  if (rec_ == nullptr) return velocity_ + glm::cross(angular_velocity_, world_point - transform().position());
  const btRigidBody& b = *rec_->body;
  // Bullet wants the offset from the centre of mass in world axes, not the point itself.
  return FromBt(b.getVelocityInLocalPoint(ToBt(world_point) - b.getCenterOfMassPosition()));
}

// Reads the body, not the transform, because the transform may be showing a smoothed pose between
// steps.
Vec3 Rigidbody::position() const {
  return rec_ != nullptr ? FromBt(rec_->body->getWorldTransform().getOrigin()) : transform().position();
}

Quat Rigidbody::rotation() const {
  return rec_ != nullptr ? FromBt(rec_->body->getWorldTransform().getRotation()) : transform().rotation();
}

// Writes transform and body together, so either reads back the new place at once. Both Bullet
// poses are set so the jump is not taken for motion, and the service is told last, when everything
// agrees.
void Rigidbody::SetPosition(Vec3 p) {
  Transform& t = transform();
  t.SetPosition(p);
  if (rec_ == nullptr) return;
  btRigidBody& b = *rec_->body;
  btTransform tr = b.getWorldTransform();
  tr.setOrigin(ToBt(p));
  b.setWorldTransform(tr);
  b.setInterpolationWorldTransform(tr);
  if (!kinematic_) b.activate(true);
  world().Service<PhysicsWorld>().BodyTeleported(*this);
}

void Rigidbody::SetRotation(Quat q) {
  Transform& t = transform();
  t.SetRotation(q);
  if (rec_ == nullptr) return;
  btRigidBody& b = *rec_->body;
  btTransform tr = b.getWorldTransform();
  tr.setRotation(ToBt(q));
  b.setWorldTransform(tr);
  b.setInterpolationWorldTransform(tr);
  if (!kinematic_) b.activate(true);
  world().Service<PhysicsWorld>().BodyTeleported(*this);
}

// With a body, the move waits for the next push, and a later call before then replaces it. Without
// one, the transform moves immediately.
void Rigidbody::MovePosition(Vec3 p) {
  if (!Ready()) {
    transform().SetPosition(p);
    return;
  }
  rec_->move_pos = true;
  rec_->move_to = p;
}

void Rigidbody::MoveRotation(Quat q) {
  if (!Ready()) {
    transform().SetRotation(q);
    return;
  }
  rec_->move_rot = true;
  rec_->turn_to = q;
}

// Forces build up in Bullet and act during the next step, while impulses change the velocity at
// once. Kinematic bodies ignore both.
void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
  if (!Ready() || kinematic_) return;
  btRigidBody& b = *rec_->body;
  const btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::Force:
      b.applyCentralForce(f);
      break;
    case ForceMode::Acceleration:
      // Bullet divides by mass, so multiplying first cancels it: an acceleration of 3 on mass 4 is
      // a force of 12, and 12 / 4 is 3 again.
      b.applyCentralForce(f * mass_);
      break;
    case ForceMode::Impulse:
      b.applyCentralImpulse(f);
      break;
    case ForceMode::VelocityChange:
      b.applyCentralImpulse(f * mass_);
      break;
  }
  // A sleeping body would otherwise drop the force.
  b.activate(true);
}

void Rigidbody::AddRelativeForce(Vec3 force, ForceMode mode) {
  AddForce(math::Rotate(rotation(), force), mode);
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
  if (!Ready() || kinematic_) return;
  btRigidBody& b = *rec_->body;
  const btVector3 t = ToBt(torque);
  switch (mode) {
    case ForceMode::Force:
      b.applyTorque(t);
      break;
    case ForceMode::Acceleration:
      // Inertia takes the place that mass has in AddForce, and cancels out in the same way.
      b.applyTorque(WorldInertia(b, t));
      break;
    case ForceMode::Impulse:
      b.applyTorqueImpulse(t);
      break;
    case ForceMode::VelocityChange:
      // Added directly to the velocity, so the angular factor must be applied here to keep locked
      // axes still.
      b.setAngularVelocity(b.getAngularVelocity() + t * b.getAngularFactor());
      break;
  }
  b.activate(true);
}

void Rigidbody::AddForceAtPosition(Vec3 force, Vec3 world_position, ForceMode mode) {
  if (!Ready() || kinematic_) return;
  const Vec3 arm = world_position - FromBt(rec_->body->getCenterOfMassPosition());
  AddForce(force, mode);
  // The mass-free modes scale by mass so the arm's torque matches the force actually applied.
  const bool instant = mode == ForceMode::Impulse || mode == ForceMode::VelocityChange;
  const bool massless = mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange;
  // For VelocityChange of 3 on mass 2, AddForce applies an impulse of 6; at a right-angled arm of
  // 0.5 the matching angular impulse is 3.
  AddTorque(glm::cross(arm, massless ? force * mass_ : force), instant ? ForceMode::Impulse : ForceMode::Force);
}

Vec3 Rigidbody::inertiaTensor() const {
  if (rec_ == nullptr || kinematic_) return Vec3(0.0f);
  const btVector3 inv = rec_->body->getInvInertiaDiagLocal();
  Vec3 out;
  // A zero in the result marks an axis that cannot turn, not a body without inertia.
  for (int i = 0; i < 3; ++i) out[i] = inv[i] != 0 ? static_cast<float>(1.0 / inv[i]) : 0.0f;
  return out;
}

void Rigidbody::Sleep() {
  if (rec_ == nullptr || kinematic_) return;
  btRigidBody& b = *rec_->body;
  // The velocities are cleared first, so the body does not resume its old motion when it wakes.
  b.setLinearVelocity(btVector3(0, 0, 0));
  b.setAngularVelocity(btVector3(0, 0, 0));
  b.setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  if (rec_ != nullptr && !kinematic_) rec_->body->activate(true);
}

bool Rigidbody::IsSleeping() const {
  return rec_ != nullptr && rec_->body->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace platform
