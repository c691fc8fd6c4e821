// The physics world's structure: colliders and bodies as they register, change and leave, and the
// Bullet objects, shapes and filters built for them.
#include <algorithm>

#include "platform/physics/physics_internal.hpp"

namespace platform {

using namespace physics_detail;

namespace {
// Queues colliders and bodies as they arrive and turns them into Bullet objects in Sync. Bodies
// are built first, because a collider searches its parent chain for a body that already has a
// record. A solid collider under a body becomes part of that body's shape, while static colliders
// and triggers get a collision object of their own. A changed shape or trigger setting is handled
// by unregistering the collider and queueing it again, so it has no record until the next Sync.
// The rec_ pointer on a component is the link to its record and is null while there is none.
constexpr float kFriction = 0.6f;  // of static colliders
// Below these (m/s, rad/s) for two seconds a body falls asleep.
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;
}  // namespace

// ---- Registration ------------------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider& c) {
  // A collider with a record or already in the queue is left alone, so repeated calls cannot queue
  // it twice.
  if (c.rec_ != nullptr || c.pending_) return;
  c.pending_ = true;
  impl_->pending_colliders.push_back(&c);
  impl_->structure_dirty = true;
}

void PhysicsWorld::RemoveCollider(Collider& c) {
  // The queue holds raw pointers that Sync dereferences, so a collider that leaves while waiting
  // has to be taken out.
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
  // FindPairs compares pairs by key alone and would not notice a pair turning from collision to
  // trigger. Ending the contacts here gives the other side an exit of the old kind, and the next
  // step can then report an entry of the new one.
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
    // Bullet stores gravity as a force worked out from the mass, so it is set again once the mass
    // is new.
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
  // Records the transform's present version and pose as the ones physics has already seen.
  rec.version = t.version();
  rec.pos = t.position();
  rec.rot = t.rotation();
  // Interpolation starts again from where the body now stands.
  const btTransform& tr = rec.body->getWorldTransform();
  rec.prev_pos = FromBt(tr.getOrigin());
  rec.prev_rot = FromBt(tr.getRotation());
}

void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
  // The key does not depend on argument order: serials 7 and 3 give 3 in the high half and 7 in
  // the low half either way round.
  const std::uint64_t key = PairKey(a.serial(), b.serial());
  if (ignore) {
    impl_->ignored.insert(key);
    // Stays set when the pair is allowed again. It only tells ColliderDestroyed whether a search
    // of the set is worthwhile, so a stale flag costs one scan.
    a.ignores_ = b.ignores_ = true;
  } else {
    impl_->ignored.erase(key);
  }
  // Rebuild the broadphase pairs of both so the filter decides again; contacts that are still
  // allowed are found again in the next step without an exit.
  for (Collider* c : {&a, &b}) {
    ColliderRec* rec = c->rec_;
    if (rec == nullptr) continue;
    // A record without its own object is a solid on a body, so rec->body is not null here.
    impl_->Reinsert(rec->object ? rec->object.get() : rec->body->body.get());
  }
}

void PhysicsWorld::ColliderDestroyed(const Collider& c) {
  if (!c.ignores_ || impl_->ignored.empty()) return;
  const std::uint64_t serial = c.serial();
  // The collider may be the lower serial in one key and the higher in another, so both halves are
  // checked.
  std::erase_if(impl_->ignored,
                [serial](std::uint64_t key) { return (key >> 32) == serial || (key & 0xffffffffu) == serial; });
}

std::size_t PhysicsWorld::ignoredPairCount() const { return impl_->ignored.size(); }

bool PhysicsWorld::GetIgnoreCollision(const Collider& a, const Collider& b) const {
  return impl_->ignored.count(PairKey(a.serial(), b.serial())) != 0;
}

// ---- Structure ---------------------------------------------------------------------------------

void PhysicsWorld::Impl::Sync() {
  if (!structure_dirty) return;
  // Cleared before the work, so that anything queued during it raises the flag again and the check
  // at the end runs another pass.
  structure_dirty = false;
  // Bodies first, so that colliders find them.
  std::vector<Rigidbody*> new_bodies;
  // Swapped into a local list because building a body can queue more components, which must not
  // grow the vector being walked.
  new_bodies.swap(pending_bodies);
  for (Rigidbody* rb : new_bodies) {
    rb->pending_ = false;
    // The component may have been disabled since it was queued, in which case it is dropped
    // without a record.
    if (rb->rec_ == nullptr && rb->isActiveAndEnabled()) BuildBody(*rb);
  }
  std::vector<Collider*> new_colliders;
  new_colliders.swap(pending_colliders);
  for (Collider* c : new_colliders) {
    c->pending_ = false;
    if (c->rec_ == nullptr && c->isActiveAndEnabled()) RegisterCollider(*c);
  }
  // Runs after all queued colliders are registered, so a body that gains five of them in one pass
  // is rebuilt once. The shape and mass are in place before the body enters the world.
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
      // The nearest object upwards wins, starting with the collider's own. Bodies still without a
      // record are passed over, which is why Sync builds them first.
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
  // The placeholder gives the body a valid shape until its solids are known, and the zero inertia
  // is replaced by UpdateMass.
  btRigidBody::btRigidBodyConstructionInfo ci(rb.mass_, nullptr, &placeholder, btVector3(0, 0, 0));
  ci.m_startWorldTransform = ToBt(rec->pos, rec->rot);
  ci.m_friction = rb.friction_;
  ci.m_restitution = 0.0f;
  ci.m_linearSleepingThreshold = kSleepLinear;
  ci.m_angularSleepingThreshold = kSleepAngular;
  rec->body = std::make_unique<btRigidBody>(ci);
  btRigidBody* b = rec->body.get();
  // Without this flag addRigidBody would overwrite the body's gravity with the world's, and
  // Reinsert would undo use_gravity_ each time.
  b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  rec->info.body = rec.get();
  rec->info.body_object = true;
  b->setUserPointer(&rec->info);
  rb.rec_ = rec.get();
  // The record is on the heap, so this reference and the info pointer handed to Bullet stay good
  // after rec is moved into the list.
  BodyRec& r = *rec;
  bodies.push_back(std::move(rec));

  // The velocities come last because they are scaled by the factors ApplyConstraints sets: with X
  // frozen, a stored (3, 2, 0) starts as (0, 2, 0).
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
    // A collider held by a nearer body still resolves to that body and is left as it is.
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
  // Copied first, since UnregisterCollider erases from these same two lists.
  for (ColliderRec* c : rec.solids) orphans.push_back(c->collider);
  for (ColliderRec* c : rec.riders) orphans.push_back(c->collider);
  for (Collider* c : orphans) UnregisterCollider(*c, false);
  if (rec.in_world) dynamics.removeRigidBody(rec.body.get());
  Rigidbody* rb = rec.rb;
  // Kept on the component so that BuildBody can start from them if the body comes back.
  rb->velocity_ = FromBt(rec.body->getLinearVelocity());
  rb->angular_velocity_ = FromBt(rec.body->getAngularVelocity());
  rb->rec_ = nullptr;
  // Frees the record, so rec must not be used below. With rb->rec_ already null, ResolveBody skips
  // this body when the orphans register again.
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

  // A solid on a body gets no object of its own. RebuildBodyShape fills in its local frame and
  // child index later in the same Sync.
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
  // Added last: Bullet works out the bounds from the shape and transform, and the filter reads the
  // user pointer as soon as pairs form.
  dynamics.addCollisionObject(o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
}

void PhysicsWorld::Impl::UnregisterCollider(Collider& c, bool end_contacts) {
  // The exits can run callbacks that unregister this very collider, so rec_ is read only
  // afterwards.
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
  // Holds the old compound until the function returns, because the Bullet body points at it until
  // setCollisionShape.
  std::unique_ptr<btCompoundShape> old = std::move(rec.compound);
  // A lone solid can serve as the body's shape only if their frames coincide. One on a child
  // object, or with its centre at (0, 1, 0), needs an offset and so a compound.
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
      // The collider's world frame seen from the body: with an unrotated body at (2, 0, 0), a
      // collider at (2, 1, 0) gets the local origin (0, 1, 0).
      s.local = inv * ToBt(p, q);
      // Children must be added in the order of solids, because ColliderOf uses a contact's child
      // index to look up that list.
      s.child = static_cast<int>(i);
      rec.compound->addChildShape(s.local, s.shape.get());
    }
    shape = rec.compound.get();
  }
  b->setCollisionShape(shape);
  rec.shape_dirty = false;
  UpdateMass(rec);
  ApplyGravity(rec);
  // Drops the pairs and contacts made with the old shape. The filter must also be asked again,
  // since its answer depends on whether the body has solids.
  if (rec.in_world) Reinsert(b);
}

void PhysicsWorld::Impl::UpdateMass(BodyRec& rec) {
  btRigidBody* b = rec.body.get();
  Rigidbody& rb = *rec.rb;
  if (rb.kinematic_) return;
  // Bullet takes a mass of zero to mean static, so a dynamic body is kept just above it.
  const float m = std::max(rb.mass_, 1e-7f);
  btVector3 inertia(0, 0, 0);
  btCollisionShape* shape = b->getCollisionShape();
  if (shape == &placeholder) {
    // Two fifths of m times r squared: a mass of 2 gives 0.2 per axis. The placeholder's own
    // radius of 0.05 would give a hundredth of that and let the body spin up far too easily.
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
    // A zero mass makes Bullet set CF_STATIC_OBJECT, so the flag is cleared straight after to
    // leave the body kinematic alone.
    b->setMassProps(0, btVector3(0, 0, 0));
    b->setCollisionFlags((b->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT) &
                         ~btCollisionObject::CF_STATIC_OBJECT);
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    b->setCollisionFlags(b->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    UpdateMass(rec);
    // This state marks a body that was kinematic until now. It starts from rest, without the
    // velocity Bullet derived from its moves.
    if (b->getActivationState() == DISABLE_DEACTIVATION) {
      b->setLinearVelocity(btVector3(0, 0, 0));
      b->setAngularVelocity(btVector3(0, 0, 0));
    }
    // The state has to be forced, because Bullet's ordinary activation calls do not leave
    // DISABLE_DEACTIVATION.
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
  // A factor of 0 cancels motion on an axis and 1 leaves it free, so freezing only position Y
  // gives (1, 0, 1).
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
  // Rigid bodies go through their own pair of calls, as the dynamics world also keeps them in a
  // list of its own.
  if (auto* b = btRigidBody::upcast(obj)) {
    dynamics.removeRigidBody(b);
    dynamics.addRigidBody(b);
  } else {
    dynamics.removeCollisionObject(obj);
    dynamics.addCollisionObject(obj, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  }
}


bool PhysicsWorld::Impl::Allowed(const ObjInfo& a, const ObjInfo& b) const {
  // Covers a body against the triggers riding on it, and those triggers against each other.
  if (a.body != nullptr && a.body == b.body) return false;
  // Such a body has only the placeholder shape, which must not touch anything.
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
  // One allowed combination keeps the whole pair: if a body has two solids and only one ignores
  // the floor, the body and floor must still be tested.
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
  // An index outside the list yields null, and FindPairs then skips the manifold.
  if (child_index < 0 || static_cast<std::size_t>(child_index) >= solids.size()) return nullptr;
  return solids[static_cast<std::size_t>(child_index)];
}

}  // namespace platform
