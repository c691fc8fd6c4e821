#include <algorithm>
#include <cmath>

#include "platform/core/guard.hpp"
#include "platform/physics/physics_internal.hpp"

namespace platform {

using namespace physics_detail;

namespace {
constexpr float kFriction = 0.6f;
// Below these (m/s, rad/s) for two seconds a body falls asleep.
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;

const ObjInfo* InfoOf(const btCollisionObject* o) { return static_cast<const ObjInfo*>(o->getUserPointer()); }
const ObjInfo* InfoOf(const btBroadphaseProxy* p) { return InfoOf(static_cast<const btCollisionObject*>(p->m_clientObject)); }

// Triggers only ever own their collision object.
bool IsTrigger(const ObjInfo* i) { return i != nullptr && i->single != nullptr && i->single->trigger; }

// Trigger pairs are decided from the shapes after the step (FindTriggerPairs); Bullet's contact
// manifolds for them would only cost time and go stale.
void SkipTriggers(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  if (IsTrigger(InfoOf(pair.m_pProxy0)) || IsTrigger(InfoOf(pair.m_pProxy1))) return;
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// Calls f(rec, frame) for each collider an object of ours stands for.
template <class F>
void ForEachPiece(const ObjInfo& info, F&& f) {
  if (info.single != nullptr) {
    f(*info.single, info.single->Frame());
  } else if (info.body != nullptr) {
    for (ColliderRec* s : info.body->solids) f(*s, s->Frame());
  }
}
}  // namespace

bool Filter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  const ObjInfo* a = InfoOf(p0);
  const ObjInfo* b = InfoOf(p1);
  if (a == nullptr || b == nullptr) return true;
  return impl->Allowed(*a, *b);
}

// ---- Service -----------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(World& world) : WorldService(world), impl_(std::make_unique<Impl>(*this)) {}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld::Impl::Impl(PhysicsWorld& o) : owner(o) {
  filter.impl = this;
  dynamics.getPairCache()->setOverlapFilterCallback(&filter);
  dispatcher.setNearCallback(&SkipTriggers);
  // Static colliders update their bounds when they are pushed; only awake objects need it per step.
  dynamics.setForceUpdateAllAabbs(false);
  world2d.SetAllowSleeping(false);
}

PhysicsWorld::Impl::~Impl() {
  for (auto& b : bodies)
    if (b->in_world) dynamics.removeRigidBody(b->body.get());
  for (auto& c : colliders)
    if (c->object) dynamics.removeCollisionObject(c->object.get());
  for (Rigidbody2D* rb : bodies2d) rb->body_ = nullptr;
}

void PhysicsWorld::SetGravity(Vec3 g) {
  gravity_ = g;
  for (auto& b : impl_->bodies) impl_->ApplyGravity(*b);
}

void PhysicsWorld::FixedStep(float dt) {
  Impl& m = *impl_;
  if (m.bodies.empty() && m.colliders.empty() && m.pending_bodies.empty() && m.pending_colliders.empty() &&
      m.bodies2d.empty())
    return;
  m.Sync();
  m.PushTransforms();
  for (auto& rec : m.bodies) {
    btRigidBody* b = rec->body.get();
    const Rigidbody& rb = *rec->rb;
    if (!rb.isKinematic() && b->isActive()) {
      if (rb.drag > 0.0f) b->setLinearVelocity(b->getLinearVelocity() * (1.0f / (1.0f + rb.drag * dt)));
      if (rb.angularDrag > 0.0f)
        b->setAngularVelocity(b->getAngularVelocity() * (1.0f / (1.0f + rb.angularDrag * dt)));
    }
    rec->pre_velocity = FromBt(b->getLinearVelocity());
    rec->pre_angular = FromBt(b->getAngularVelocity());
    rec->has_prev = rb.interpolation == RigidbodyInterpolation::Interpolate;
    if (rec->has_prev) {
      rec->prev_pos = FromBt(b->getWorldTransform().getOrigin());
      rec->prev_rot = FromBt(b->getWorldTransform().getRotation());
    }
  }
  m.dynamics.stepSimulation(dt, 0);
  m.WriteBack();
  m.FindPairs();
  m.Deliver();
  m.Step2D(dt);
}

void PhysicsWorld::BeforePhysicsSteps() { impl_->RestorePhysicsPoses(); }

void PhysicsWorld::AfterPhysicsSteps() {
  impl_->ShowSmoothedPoses(world().time().fixedDeltaTime(), world().time().fixedAccumulator());
}

void PhysicsWorld::SyncStructure() { impl_->Sync(); }

void PhysicsWorld::SyncTransforms() {
  impl_->Sync();
  impl_->PushTransforms();
}

// ---- Registration ------------------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider& c) {
  if (c.rec_ != nullptr || c.pending_) return;
  c.pending_ = true;
  impl_->pending_colliders.push_back(&c);
  impl_->structure_dirty = true;
}

void PhysicsWorld::RemoveCollider(Collider& c) {
  if (c.pending_) {
    std::erase(impl_->pending_colliders, &c);
    c.pending_ = false;
  }
  impl_->UnregisterCollider(c, true);
}

void PhysicsWorld::ColliderShapeChanged(Collider& c) {
  // Contacts stay: the next step finds them again on the new shape.
  impl_->UnregisterCollider(c, false);
  AddCollider(c);
}

void PhysicsWorld::ColliderTriggerChanged(Collider& c) {
  impl_->UnregisterCollider(c, true);
  AddCollider(c);
}

void PhysicsWorld::AddBody(Rigidbody& rb) {
  if (rb.rec_ != nullptr || rb.pending_) return;
  rb.pending_ = true;
  impl_->pending_bodies.push_back(&rb);
  impl_->structure_dirty = true;
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
  if (rb.pending_) {
    std::erase(impl_->pending_bodies, &rb);
    rb.pending_ = false;
  }
  if (rb.rec_ == nullptr) return;
  auto it = std::find_if(impl_->bodies.begin(), impl_->bodies.end(),
                         [&](const auto& b) { return b->rb == &rb; });
  if (it != impl_->bodies.end()) impl_->DestroyBody(**it);
}

void PhysicsWorld::BodyMassChanged(Rigidbody& rb) {
  if (rb.rec_ != nullptr) {
    impl_->UpdateMass(*rb.rec_);
    impl_->ApplyGravity(*rb.rec_);
  }
}

void PhysicsWorld::BodyKinematicChanged(Rigidbody& rb) {
  if (rb.rec_ != nullptr) impl_->ApplyKinematic(*rb.rec_);
}

void PhysicsWorld::BodyGravityChanged(Rigidbody& rb) {
  if (rb.rec_ != nullptr) impl_->ApplyGravity(*rb.rec_);
}

void PhysicsWorld::BodyConstraintsChanged(Rigidbody& rb) {
  if (rb.rec_ != nullptr) impl_->ApplyConstraints(*rb.rec_);
}

void PhysicsWorld::BodyTeleported(Rigidbody& rb) {
  if (rb.rec_ == nullptr) return;
  BodyRec& rec = *rb.rec_;
  const Transform& t = rb.transform();
  rec.version = t.version();
  rec.pos = t.position();
  rec.rot = t.rotation();
  // Interpolation starts again from where the body now stands.
  const btTransform& tr = rec.body->getWorldTransform();
  rec.prev_pos = FromBt(tr.getOrigin());
  rec.prev_rot = FromBt(tr.getRotation());
}

void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
  const std::uint64_t key = PairKey(a.serial(), b.serial());
  if (ignore) {
    impl_->ignored.insert(key);
  } else {
    impl_->ignored.erase(key);
  }
  // Rebuild the broadphase pairs of both so the filter decides again; contacts that are still
  // allowed are found again in the next step without an exit.
  for (Collider* c : {&a, &b}) {
    ColliderRec* rec = c->rec_;
    if (rec == nullptr) continue;
    impl_->Reinsert(rec->object ? rec->object.get() : rec->body->body.get());
  }
}

bool PhysicsWorld::GetIgnoreCollision(const Collider& a, const Collider& b) const {
  return impl_->ignored.count(PairKey(a.serial(), b.serial())) != 0;
}

// ---- Structure ---------------------------------------------------------------------------------

void PhysicsWorld::Impl::Sync() {
  if (!structure_dirty) return;
  structure_dirty = false;
  // Bodies first, so that colliders find them.
  std::vector<Rigidbody*> new_bodies;
  new_bodies.swap(pending_bodies);
  for (Rigidbody* rb : new_bodies) {
    rb->pending_ = false;
    if (rb->rec_ == nullptr && rb->isActiveAndEnabled()) BuildBody(*rb);
  }
  std::vector<Collider*> new_colliders;
  new_colliders.swap(pending_colliders);
  for (Collider* c : new_colliders) {
    c->pending_ = false;
    if (c->rec_ == nullptr && c->isActiveAndEnabled()) RegisterCollider(*c);
  }
  for (auto& b : bodies) {
    if (b->shape_dirty) RebuildBodyShape(*b);
    if (!b->in_world) {
      dynamics.addRigidBody(b->body.get());
      b->in_world = true;
    }
  }
  // Registration above may have queued more (a body re-homing colliders).
  if (structure_dirty) Sync();
}

Rigidbody* PhysicsWorld::Impl::ResolveBody(const Collider& c) const {
  for (const Transform* t = &c.transform(); t != nullptr; t = t->parent()) {
    for (const auto& comp : t->gameObject().components()) {
      auto* rb = dynamic_cast<Rigidbody*>(comp.get());
      if (rb != nullptr && rb->rec_ != nullptr) return rb;
    }
  }
  return nullptr;
}

void PhysicsWorld::Impl::BuildBody(Rigidbody& rb) {
  auto rec = std::make_unique<BodyRec>();
  rec->rb = &rb;
  const Transform& t = rb.transform();
  rec->pos = t.position();
  rec->rot = t.rotation();
  rec->version = t.version();
  btRigidBody::btRigidBodyConstructionInfo ci(rb.mass_, nullptr, &placeholder, btVector3(0, 0, 0));
  ci.m_startWorldTransform = ToBt(rec->pos, rec->rot);
  ci.m_friction = kFriction;
  ci.m_restitution = 0.0f;
  ci.m_linearSleepingThreshold = kSleepLinear;
  ci.m_angularSleepingThreshold = kSleepAngular;
  rec->body = std::make_unique<btRigidBody>(ci);
  btRigidBody* b = rec->body.get();
  b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  rec->info.body = rec.get();
  rec->info.body_object = true;
  b->setUserPointer(&rec->info);
  rb.rec_ = rec.get();
  BodyRec& r = *rec;
  bodies.push_back(std::move(rec));

  ApplyKinematic(r);
  ApplyConstraints(r);
  if (!rb.kinematic_) {
    b->setLinearVelocity(ToBt(rb.velocity_) * b->getLinearFactor());
    b->setAngularVelocity(ToBt(rb.angular_velocity_) * b->getAngularFactor());
  }
  // Colliders already in play under this object now belong to it.
  for (Collider* c : rb.gameObject().GetComponentsInChildren<Collider>(true)) {
    if (c->rec_ == nullptr) continue;
    Rigidbody* held_by = c->rec_->body != nullptr ? c->rec_->body->rb : nullptr;
    if (ResolveBody(*c) != held_by) {
      UnregisterCollider(*c, false);
      owner.AddCollider(*c);
    }
  }
  r.shape_dirty = true;
}

void PhysicsWorld::Impl::DestroyBody(BodyRec& rec) {
  // Its colliders stay in play, as static ones or on a body further up.
  std::vector<Collider*> orphans;
  for (ColliderRec* c : rec.solids) orphans.push_back(c->collider);
  for (ColliderRec* c : rec.riders) orphans.push_back(c->collider);
  for (Collider* c : orphans) UnregisterCollider(*c, false);
  if (rec.in_world) dynamics.removeRigidBody(rec.body.get());
  Rigidbody* rb = rec.rb;
  rb->velocity_ = FromBt(rec.body->getLinearVelocity());
  rb->angular_velocity_ = FromBt(rec.body->getAngularVelocity());
  rb->rec_ = nullptr;
  std::erase_if(bodies, [&](const auto& b) { return b.get() == &rec; });
  for (Collider* c : orphans)
    if (c->isActiveAndEnabled()) owner.AddCollider(*c);
}

void PhysicsWorld::Impl::RegisterCollider(Collider& c) {
  auto owned = std::make_unique<ColliderRec>();
  ColliderRec& rec = *owned;
  rec.collider = &c;
  rec.serial = c.serial();
  rec.trigger = c.isTrigger();
  Rigidbody* rb = ResolveBody(c);
  rec.body = rb != nullptr ? rb->rec_ : nullptr;
  const Transform& t = c.transform();
  rec.scale = t.lossyScale();
  rec.dims = ComputeDims(c, rec.scale);
  rec.shape = MakeShape(rec.dims);
  rec.local.setIdentity();
  c.rec_ = &rec;
  colliders.push_back(std::move(owned));

  if (rec.body != nullptr && !c.isTrigger()) {
    rec.body->solids.push_back(&rec);
    rec.body->shape_dirty = true;
    structure_dirty = true;
    return;
  }
  rec.object = std::make_unique<btCollisionObject>();
  btCollisionObject* o = rec.object.get();
  o->setCollisionShape(rec.shape.get());
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (c.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  o->setCollisionFlags(flags);
  o->setFriction(kFriction);
  o->setRestitution(0.0f);
  rec.info.body = rec.body;
  rec.info.single = &rec;
  o->setUserPointer(&rec.info);
  rec.version = t.version();
  rec.pos = t.position();
  rec.rot = t.rotation();
  Vec3 fp;
  Quat fq;
  ColliderFrameFromTransform(c, fp, fq);
  o->setWorldTransform(ToBt(fp, fq));
  if (rec.body != nullptr) {
    rec.body->riders.push_back(&rec);
    o->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    // Like Bullet's own static bodies: only awake bodies test against it.
    o->forceActivationState(ISLAND_SLEEPING);
  }
  dynamics.addCollisionObject(o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
}

void PhysicsWorld::Impl::UnregisterCollider(Collider& c, bool end_contacts) {
  if (end_contacts) EndContactsOf(c);
  ColliderRec* rec = c.rec_;
  if (rec == nullptr) return;
  BodyRec* body = rec->body;
  if (rec->object) {
    dynamics.removeCollisionObject(rec->object.get());
    if (body != nullptr) std::erase(body->riders, rec);
  } else if (body != nullptr) {
    std::erase(body->solids, rec);
  }
  c.rec_ = nullptr;
  // The body must stop using the shape before it goes.
  std::unique_ptr<ColliderRec> keep;
  auto it = std::find_if(colliders.begin(), colliders.end(), [&](const auto& p) { return p.get() == rec; });
  if (it != colliders.end()) {
    keep = std::move(*it);
    colliders.erase(it);
  }
  if (body != nullptr && !rec->object) RebuildBodyShape(*body);
}

void PhysicsWorld::Impl::RebuildBodyShape(BodyRec& rec) {
  btRigidBody* b = rec.body.get();
  Rigidbody& rb = *rec.rb;
  std::unique_ptr<btCompoundShape> old = std::move(rec.compound);
  const bool direct = rec.solids.size() == 1 && &rec.solids[0]->collider->gameObject() == &rb.gameObject() &&
                      rec.solids[0]->collider->center() == Vec3(0.0f);
  btCollisionShape* shape = &placeholder;
  rec.info.single = nullptr;
  if (direct) {
    ColliderRec& s = *rec.solids[0];
    s.local.setIdentity();
    s.child = 0;
    shape = s.shape.get();
    rec.info.single = &s;
  } else if (!rec.solids.empty()) {
    rec.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(rec.solids.size()));
    const btTransform inv = b->getWorldTransform().inverse();
    for (std::size_t i = 0; i < rec.solids.size(); ++i) {
      ColliderRec& s = *rec.solids[i];
      Vec3 p;
      Quat q;
      ColliderFrameFromTransform(*s.collider, p, q);
      s.local = inv * ToBt(p, q);
      s.child = static_cast<int>(i);
      rec.compound->addChildShape(s.local, s.shape.get());
    }
    shape = rec.compound.get();
  }
  b->setCollisionShape(shape);
  rec.shape_dirty = false;
  UpdateMass(rec);
  ApplyGravity(rec);
  if (rec.in_world) Reinsert(b);
}

void PhysicsWorld::Impl::UpdateMass(BodyRec& rec) {
  btRigidBody* b = rec.body.get();
  Rigidbody& rb = *rec.rb;
  if (rb.kinematic_) return;
  const float m = std::max(rb.mass_, 1e-7f);
  btVector3 inertia(0, 0, 0);
  btCollisionShape* shape = b->getCollisionShape();
  if (shape == &placeholder) {
    inertia = btVector3(1, 1, 1) * (0.4f * m * 0.25f);  // a solid ball of radius 0.5
  } else {
    shape->calculateLocalInertia(m, inertia);
  }
  b->setMassProps(m, inertia);
  b->setCollisionFlags(b->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT);
  b->updateInertiaTensor();
}

void PhysicsWorld::Impl::ApplyKinematic(BodyRec& rec) {
  btRigidBody* b = rec.body.get();
  rec.kinematic = rec.rb->kinematic_;
  if (rec.rb->kinematic_) {
    b->setMassProps(0, btVector3(0, 0, 0));
    b->setCollisionFlags((b->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT) &
                         ~btCollisionObject::CF_STATIC_OBJECT);
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    b->setCollisionFlags(b->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    UpdateMass(rec);
    if (b->getActivationState() == DISABLE_DEACTIVATION) {
      b->setLinearVelocity(btVector3(0, 0, 0));
      b->setAngularVelocity(btVector3(0, 0, 0));
    }
    b->forceActivationState(ACTIVE_TAG);
    b->activate(true);
  }
  // No velocity from a stale previous pose.
  b->setInterpolationWorldTransform(b->getWorldTransform());
  b->updateInertiaTensor();
  ApplyGravity(rec);
}

void PhysicsWorld::Impl::ApplyGravity(BodyRec& rec) {
  rec.body->setGravity(rec.rb->use_gravity_ ? ToBt(owner.gravity_) : btVector3(0, 0, 0));
}

void PhysicsWorld::Impl::ApplyConstraints(BodyRec& rec) {
  const RigidbodyConstraints c = rec.rb->constraints_;
  auto axis = [&](RigidbodyConstraints f) { return HasConstraint(c, f) ? 0.0f : 1.0f; };
  rec.body->setLinearFactor(btVector3(axis(RigidbodyConstraints::FreezePositionX),
                                      axis(RigidbodyConstraints::FreezePositionY),
                                      axis(RigidbodyConstraints::FreezePositionZ)));
  rec.body->setAngularFactor(btVector3(axis(RigidbodyConstraints::FreezeRotationX),
                                       axis(RigidbodyConstraints::FreezeRotationY),
                                       axis(RigidbodyConstraints::FreezeRotationZ)));
}

void PhysicsWorld::Impl::Reinsert(btCollisionObject* obj) {
  if (obj->getBroadphaseHandle() == nullptr) return;  // not in the world yet
  if (auto* b = btRigidBody::upcast(obj)) {
    dynamics.removeRigidBody(b);
    dynamics.addRigidBody(b);
  } else {
    dynamics.removeCollisionObject(obj);
    dynamics.addCollisionObject(obj, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  }
}


bool PhysicsWorld::Impl::Allowed(const ObjInfo& a, const ObjInfo& b) const {
  if (a.body != nullptr && a.body == b.body) return false;
  if (a.body_object && a.body->solids.empty()) return false;
  if (b.body_object && b.body->solids.empty()) return false;
  if (a.body == nullptr && b.body == nullptr) return false;  // static against static
  if (ignored.empty()) return true;
  auto each = [](const ObjInfo& i, auto&& f) {
    if (i.single != nullptr) {
      f(*i.single->collider);
    } else if (i.body != nullptr) {
      for (ColliderRec* s : i.body->solids) f(*s->collider);
    }
  };
  bool any_allowed = false;
  each(a, [&](const Collider& ca) {
    each(b, [&](const Collider& cb) {
      if (ignored.count(PairKey(ca.serial(), cb.serial())) == 0) any_allowed = true;
    });
  });
  return any_allowed;
}

ColliderRec* PhysicsWorld::Impl::ColliderOf(const btCollisionObject* obj, int child_index) const {
  const ObjInfo* info = InfoOf(obj);
  if (info == nullptr) return nullptr;
  if (info->single != nullptr) return info->single;
  if (info->body == nullptr) return nullptr;
  const auto& solids = info->body->solids;
  if (child_index < 0 || static_cast<std::size_t>(child_index) >= solids.size()) return nullptr;
  return solids[static_cast<std::size_t>(child_index)];
}

// ---- Step --------------------------------------------------------------------------------------

void PhysicsWorld::Impl::PushTransforms() {
  for (auto& owned : bodies) {
    BodyRec& rec = *owned;
    const Transform& t = rec.rb->transform();
    bool changed;
    Vec3 p;
    Quat q;
    if (t.parent() == nullptr) {
      changed = t.version() != rec.version;
      if (changed) {
        p = t.localPosition();
        q = t.localRotation();
      }
    } else {
      p = t.position();
      q = t.rotation();
      changed = p != rec.pos || q != rec.rot;
    }
    if (changed) {
      rec.version = t.version();
      if (rec.rb->kinematic_) {
        rec.body->setWorldTransform(ToBt(p, q));  // a move: Bullet derives the velocity
        rec.pos = p;
        rec.rot = q;
      } else {
        TeleportBody(rec, p, q);
      }
    }
    if (rec.move_pos || rec.move_rot) {
      const btTransform& cur = rec.body->getWorldTransform();
      p = rec.move_pos ? rec.move_to : FromBt(cur.getOrigin());
      q = rec.move_rot ? rec.turn_to : FromBt(cur.getRotation());
      rec.move_pos = rec.move_rot = false;
      if (rec.rb->kinematic_) {
        rec.body->setWorldTransform(ToBt(p, q));
        rec.moved = true;
      } else {
        TeleportBody(rec, p, q);
        rec.moved = true;
      }
    }
  }
  for (auto& c : colliders)
    if (c->object) PushCollider(*c, false);
}

void PhysicsWorld::Impl::PushCollider(ColliderRec& rec, bool force) {
  Collider& c = *rec.collider;
  const Transform& t = c.transform();
  bool changed = force;
  if (!changed) {
    if (t.parent() == nullptr) {
      changed = t.version() != rec.version;
    } else {
      changed = t.position() != rec.pos || t.rotation() != rec.rot;
    }
  }
  if (!changed) return;
  rec.version = t.version();
  rec.pos = t.position();
  rec.rot = t.rotation();
  btCollisionObject* o = rec.object.get();
  const Vec3 scale = t.lossyScale();
  if (scale != rec.scale) {
    rec.scale = scale;
    rec.dims = ComputeDims(c, scale);
    auto shape = MakeShape(rec.dims);
    o->setCollisionShape(shape.get());
    rec.shape = std::move(shape);
    Reinsert(o);
  }
  Vec3 fp;
  Quat fq;
  ColliderFrameFromTransform(c, fp, fq);
  o->setWorldTransform(ToBt(fp, fq));
  dynamics.updateSingleAabb(o);
}

void PhysicsWorld::Impl::TeleportBody(BodyRec& rec, Vec3 p, Quat q) {
  btRigidBody* b = rec.body.get();
  const btTransform tr = ToBt(p, q);
  b->setWorldTransform(tr);
  b->setInterpolationWorldTransform(tr);
  if (!rec.rb->kinematic_) b->activate(true);
  if (b->getBroadphaseHandle() != nullptr) dynamics.updateSingleAabb(b);
  rec.pos = p;
  rec.rot = q;
}

void PhysicsWorld::Impl::WriteBack() {
  for (auto& owned : bodies) {
    BodyRec& rec = *owned;
    btRigidBody* b = rec.body.get();
    Rigidbody& rb = *rec.rb;
    if (rb.kinematic_) {
      if (!rec.moved) continue;
    } else {
      if (!b->isActive() && !rec.moved) continue;
      const btVector3 w = b->getAngularVelocity();
      const btScalar speed = w.length();
      if (speed > rb.maxAngularVelocity && speed > 0) b->setAngularVelocity(w * (rb.maxAngularVelocity / speed));
    }
    rec.moved = false;
    const btTransform& tr = b->getWorldTransform();
    ShowPose(rec, FromBt(tr.getOrigin()), FromBt(tr.getRotation()));
    // Triggers it carries stand where it stands now, for this step's overlaps and for queries.
    for (ColliderRec* rider : rec.riders) PushCollider(*rider, false);
  }
}

// Writes a pose to the body's transform as physics' own write: the next push sees no change.
void PhysicsWorld::Impl::ShowPose(BodyRec& rec, Vec3 p, Quat q) {
  Transform& t = rec.rb->transform();
  t.SetPositionAndRotation(p, q);
  rec.version = t.version();
  if (t.parent() == nullptr) {
    rec.pos = p;
    rec.rot = q;
  } else {
    rec.pos = t.position();
    rec.rot = t.rotation();
  }
}

// False once game code (or a moving parent) has moved the transform since physics last wrote it.
bool PhysicsWorld::Impl::TransformInSync(const BodyRec& rec) const {
  const Transform& t = rec.rb->transform();
  if (t.version() != rec.version) return false;
  return t.parent() == nullptr || (t.position() == rec.pos && t.rotation() == rec.rot);
}

void PhysicsWorld::Impl::RestorePhysicsPoses() {
  for (auto& owned : bodies) {
    BodyRec& rec = *owned;
    if (!rec.smoothed) continue;
    rec.smoothed = false;
    // A transform that game code moved keeps its pose: the step's push teleports the body there.
    if (!TransformInSync(rec)) continue;
    const btTransform& tr = rec.body->getWorldTransform();
    ShowPose(rec, FromBt(tr.getOrigin()), FromBt(tr.getRotation()));
  }
}

// `ahead`: game seconds from the last step to the frame's moment. Nothing is written where the
// smoothed pose is the physics pose already on the transform (frames that match the step).
void PhysicsWorld::Impl::ShowSmoothedPoses(float fixed_dt, double ahead) {
  for (auto& owned : bodies) {
    BodyRec& rec = *owned;
    const Rigidbody& rb = *rec.rb;
    const bool was_smoothed = rec.smoothed;
    if (!was_smoothed && rb.interpolation == RigidbodyInterpolation::None) continue;
    if (!TransformInSync(rec)) {
      rec.smoothed = false;
      continue;
    }
    const btRigidBody& b = *rec.body;
    Vec3 p = FromBt(b.getWorldTransform().getOrigin());
    Quat q = FromBt(b.getWorldTransform().getRotation());
    bool smooth = false;
    if (!rb.kinematic_ && b.isActive()) {
      const auto dt = static_cast<float>(ahead);
      if (rb.interpolation == RigidbodyInterpolation::Extrapolate && dt > 0.0f) {
        p += FromBt(b.getLinearVelocity()) * dt;
        const Vec3 w = FromBt(b.getAngularVelocity());
        const float speed = math::Magnitude(w);
        if (speed > 0.0f) q = math::Normalize(math::AngleAxis(speed * dt * math::kRad2Deg, w / speed) * q);
        smooth = true;
      } else if (rb.interpolation == RigidbodyInterpolation::Interpolate && rec.has_prev) {
        const float f = math::Clamp01(dt / fixed_dt);
        if (f < 1.0f) {
          p = f > 0.0f ? math::LerpUnclamped(rec.prev_pos, p, f) : rec.prev_pos;
          q = f > 0.0f ? math::Slerp(rec.prev_rot, q, f) : rec.prev_rot;
        }
        smooth = true;
      }
    }
    if (!smooth && !was_smoothed) continue;
    ShowPose(rec, p, q);
    rec.smoothed = smooth;
  }
}

void PhysicsWorld::Impl::Step2D(float dt) {
  if (bodies2d.empty()) return;
  for (Rigidbody2D* rb : bodies2d) {
    const Transform& t = rb->transform();
    const float z = t.eulerAngles().z;
    if (!rb->has_last_ || z != rb->last_angle_) {
      const Vec3 p = t.position();
      rb->body_->SetTransform(b2Vec2(p.x, p.y), z * math::kDeg2Rad);
      rb->body_->SetAwake(true);
    } else if (!rb->freeze_position_) {
      const Vec3 p = t.position();
      const b2Vec2 bp = rb->body_->GetPosition();
      if (bp.x != p.x || bp.y != p.y) rb->body_->SetTransform(b2Vec2(p.x, p.y), rb->body_->GetAngle());
    }
  }
  world2d.Step(dt, 8, 3);
  for (Rigidbody2D* rb : bodies2d) {
    b2Body* b = rb->body_;
    if (rb->freeze_position_) b->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    Transform& t = rb->transform();
    const Vec3 e = t.eulerAngles();
    t.SetEulerAngles({e.x, e.y, b->GetAngle() * math::kRad2Deg});
    if (!rb->freeze_position_) {
      const Vec3 p = t.position();
      t.SetPosition({b->GetPosition().x, b->GetPosition().y, p.z});
    }
    rb->last_angle_ = t.eulerAngles().z;
    rb->has_last_ = true;
  }
}

// ---- Pairs and events --------------------------------------------------------------------------

void PhysicsWorld::Impl::FindPairs() {
  current.clear();
  const int count = dispatcher.getNumManifolds();
  for (int i = 0; i < count; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int n = m->getNumContacts();
    if (n == 0) continue;
    const btManifoldPoint& first = m->getContactPoint(0);
    const ColliderRec* r0 = ColliderOf(m->getBody0(), first.m_index0);
    const ColliderRec* r1 = ColliderOf(m->getBody1(), first.m_index1);
    if (r0 == nullptr || r1 == nullptr || r0 == r1 || r0->trigger || r1->trigger) continue;
    const bool dyn0 = r0->body != nullptr && !r0->body->kinematic;
    const bool dyn1 = r1->body != nullptr && !r1->body->kinematic;
    if (!dyn0 && !dyn1) continue;
    const bool a_first = r0->serial < r1->serial;
    current.push_back({PairKey(r0->serial, r1->serial), a_first ? r0->collider : r1->collider,
                       a_first ? r1->collider : r0->collider, false, m, a_first, i});
  }
  FindTriggerPairs(count);
  // Resting scenes find the same pairs in the same manifold order step after step: nothing to do.
  if (current.size() == last_scan.size() &&
      std::equal(current.begin(), current.end(), last_scan.begin(),
                 [](const Pair& x, std::uint64_t key) { return x.key == key; }))
    return;
  last_scan.clear();
  for (const Pair& p : current) last_scan.push_back(p.key);
  // Manifold order breaks ties, so the first manifold of a pair wins deterministically.
  std::sort(current.begin(), current.end(), [&](const Pair& x, const Pair& y) {
    return x.key != y.key ? x.key < y.key : x.order < y.order;
  });
  current.erase(std::unique(current.begin(), current.end(), [](const Pair& x, const Pair& y) { return x.key == y.key; }),
                current.end());

  auto make = [&](const Pair& p, bool enter) {
    PendingEvent e;
    e.key = p.key;
    e.a = p.a;
    e.b = p.b;
    if (p.trigger) {
      e.kind = enter ? EventKind::TriggerEnter : EventKind::TriggerExit;
    } else {
      e.kind = enter ? EventKind::CollisionEnter : EventKind::CollisionExit;
      FillCollision(e.for_a, *p.b, enter ? p.manifold : nullptr, p.a_is_body0, p, true);
      FillCollision(e.for_b, *p.a, enter ? p.manifold : nullptr, !p.a_is_body0, p, false);
    }
    events.push_back(std::move(e));
  };
  std::size_t i = 0, j = 0;
  while (i < current.size() || j < active.size()) {
    if (j == active.size() || (i < current.size() && current[i].key < active[j].key)) {
      make(current[i++], true);
    } else if (i == current.size() || active[j].key < current[i].key) {
      make(active[j++], false);
    } else {
      ++i;
      ++j;
    }
  }
  active.swap(current);
  for (Pair& p : active) p.manifold = nullptr;  // manifolds do not outlive the step
}

void PhysicsWorld::Impl::FindTriggerPairs(int order_base) {
  // Every broadphase pair with a trigger side, tested on the shapes as they stand after the
  // step: the broadphase bounds cover each body's motion through the step, so nothing is missed.
  btOverlappingPairCache* cache = dynamics.getPairCache();
  const int count = cache->getNumOverlappingPairs();
  const btBroadphasePair* pairs = cache->getOverlappingPairArrayPtr();
  for (int i = 0; i < count; ++i) {
    const ObjInfo* i0 = InfoOf(pairs[i].m_pProxy0);
    const ObjInfo* i1 = InfoOf(pairs[i].m_pProxy1);
    if (!IsTrigger(i0) && !IsTrigger(i1)) continue;
    if (i0 == nullptr || i1 == nullptr) continue;
    ForEachPiece(*i0, [&](const ColliderRec& r0, const btTransform& f0) {
      ForEachPiece(*i1, [&](const ColliderRec& r1, const btTransform& f1) {
        if (&r0 == &r1) return;
        const std::uint64_t key = PairKey(r0.serial, r1.serial);
        if (!ignored.empty() && ignored.count(key) != 0) return;
        if (!ShapesOverlap(r0, f0, r1, f1)) return;
        const bool a_first = r0.serial < r1.serial;
        current.push_back({key, a_first ? r0.collider : r1.collider, a_first ? r1.collider : r0.collider, true,
                           nullptr, a_first, order_base + i});
      });
    });
  }
}

void PhysicsWorld::Impl::FillCollision(Collision& out, Collider& other, const btPersistentManifold* m,
                                       bool receiver_is_body0, const Pair& p, bool receiver_is_a) {
  ColliderRec* orec = other.rec_;
  out.collider = &other;
  out.rigidbody = orec != nullptr && orec->body != nullptr ? orec->body->rb : nullptr;
  out.gameObject = out.rigidbody != nullptr ? &out.rigidbody->gameObject() : &other.gameObject();
  out.transform = &out.gameObject->transform();
  Collider& self = receiver_is_a ? *p.a : *p.b;
  auto velocity = [](const Collider& c) {
    const ColliderRec* r = c.rec_;
    return r != nullptr && r->body != nullptr ? r->body->pre_velocity : Vec3(0.0f);
  };
  out.relativeVelocity = velocity(other) - velocity(self);
  if (m == nullptr) return;
  const int n = std::min(m->getNumContacts(), static_cast<int>(Collision::kMaxContacts));
  for (int k = 0; k < n; ++k) {
    const btManifoldPoint& pt = m->getContactPoint(k);
    Vec3 normal = FromBt(pt.m_normalWorldOnB);  // from body1 towards body0
    if (!receiver_is_body0) normal = -normal;
    ContactPoint cp;
    cp.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
    cp.normal = normal;
    cp.separation = static_cast<float>(pt.getDistance());
    out.AddContact(cp);
    out.impulse += normal * static_cast<float>(pt.getAppliedImpulse());
  }
}

void PhysicsWorld::Impl::EndContactsOf(Collider& c) {
  bool any = false;
  for (const Pair& p : active) {
    if (p.a != &c && p.b != &c) continue;
    any = true;
    // A pair whose entry nobody has been told of yet ends silently: its entry is dropped below.
    const bool unannounced = std::any_of(events.begin() + static_cast<std::ptrdiff_t>(deliver_next), events.end(),
                                         [&](const PendingEvent& e) {
                                           return e.key == p.key && (e.kind == EventKind::TriggerEnter ||
                                                                     e.kind == EventKind::CollisionEnter);
                                         });
    if (unannounced) continue;
    PendingEvent e;
    e.key = p.key;
    e.a = p.a;
    e.b = p.b;
    if (p.trigger) {
      e.kind = EventKind::TriggerExit;
    } else {
      e.kind = EventKind::CollisionExit;
      FillCollision(e.for_a, *p.b, nullptr, true, p, true);
      FillCollision(e.for_b, *p.a, nullptr, true, p, false);
    }
    events.push_back(std::move(e));
  }
  if (!any) return;
  std::erase_if(active, [&](const Pair& p) { return p.a == &c || p.b == &c; });
  last_scan.clear();  // the next step must compare in full
  Deliver();
}

bool PhysicsWorld::Impl::PairActive(std::uint64_t key) const {
  auto it = std::lower_bound(active.begin(), active.end(), key, [](const Pair& p, std::uint64_t k) { return p.key < k; });
  return it != active.end() && it->key == key;
}

void PhysicsWorld::Impl::Deliver() {
  if (delivering) return;  // the running loop picks up what callbacks add
  // At teardown the colliders' exits would reach objects that are themselves going away.
  if (owner.world().tearingDown()) {
    events.clear();
    return;
  }
  delivering = true;
  for (std::size_t i = 0; i < events.size(); ++i) {
    deliver_next = i + 1;
    PendingEvent e = std::move(events[i]);
    Collider* a = e.a.get();
    Collider* b = e.b.get();
    if (a == nullptr || b == nullptr) continue;
    const bool enter = e.kind == EventKind::TriggerEnter || e.kind == EventKind::CollisionEnter;
    // An entry whose pair was ended since (a collider disabled by an earlier callback) is dropped.
    if (enter && (a->rec_ == nullptr || b->rec_ == nullptr || !PairActive(e.key))) continue;
    DeliverTo(*a, *b, e, true);
    if (e.a.get() == nullptr || e.b.get() == nullptr) continue;
    DeliverTo(*b, *a, e, false);
  }
  events.clear();
  deliver_next = 0;
  delivering = false;
}

void PhysicsWorld::Impl::DeliverTo(Collider& self, Collider& other, const PendingEvent& e, bool side_a) {
  receivers.clear();
  auto collect = [&](SceneObject& o) {
    for (const auto& comp : o.components())
      if (auto* b = dynamic_cast<Behaviour*>(comp.get()); b != nullptr && b->isActiveAndEnabled())
        receivers.emplace_back(b);
  };
  SceneObject& own = self.gameObject();
  collect(own);
  Rigidbody* rb = self.attachedRigidbody();
  if (rb != nullptr && &rb->gameObject() != &own) collect(rb->gameObject());
  // Copy: a callback may raise events that reuse the receiver list's storage.
  std::vector<Ref<Behaviour>> targets;
  targets.swap(receivers);
  Ref<Collider> other_ref(other);
  for (const Ref<Behaviour>& ref : targets) {
    Behaviour* b = ref.get();
    if (b == nullptr || !b->isActiveAndEnabled()) continue;
    Collider* o = other_ref.get();
    if (o == nullptr) break;
    switch (e.kind) {
      case EventKind::TriggerEnter:
        Guard(b, "OnTriggerEntered", [&] { b->OnTriggerEntered(*o); });
        break;
      case EventKind::TriggerExit:
        Guard(b, "OnTriggerExited", [&] { b->OnTriggerExited(*o); });
        break;
      case EventKind::CollisionEnter:
        Guard(b, "OnCollided", [&] { b->OnCollided(side_a ? e.for_a : e.for_b); });
        break;
      case EventKind::CollisionExit:
        Guard(b, "OnCollisionExited", [&] { b->OnCollisionExited(side_a ? e.for_a : e.for_b); });
        break;
    }
  }
  targets.clear();
  receivers.swap(targets);  // keep the capacity
}

}  // namespace platform
