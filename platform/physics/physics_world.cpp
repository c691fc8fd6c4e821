// The physics world as a service: its Bullet world, the fixed step, pushing transforms in,
// writing poses back and smoothing them between steps. Its structure (colliders and bodies) is in
// physics_structure.cpp, its pairs and events in physics_pairs.cpp.
#include "platform/physics/physics_internal.hpp"

namespace platform {

using namespace physics_detail;

namespace {
// Trigger pairs are decided from the shapes after the step (FindTriggerPairs); Bullet's contact
// manifolds for them would only cost time and go stale.
void SkipTriggers(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  // One trigger in the pair is enough to skip it, so it gets no contacts and pushes nothing apart.
  // Other pairs go through Bullet's usual narrow phase.
  if (IsTrigger(InfoOf(pair.m_pProxy0)) || IsTrigger(InfoOf(pair.m_pProxy1))) return;
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}
}  // namespace

// ---- Service -----------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(World& world) : WorldService(world), impl_(std::make_unique<Impl>(*this)) {}

// Defaulted in this source file because destroying the unique_ptr needs Impl as a complete type.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld::Impl::Impl(PhysicsWorld& o) : owner(o) {
  filter.impl = this;
  dynamics.getPairCache()->setOverlapFilterCallback(&filter);
  dispatcher.setNearCallback(&SkipTriggers);
  // Static colliders update their bounds when they are pushed; only awake objects need it per step.
  dynamics.setForceUpdateAllAabbs(false);
  // 2D bodies therefore stay awake, and Step2D can write back each one without asking whether it
  // slept.
  world2d.SetAllowSleeping(false);
}

// The Bullet objects leave the world while both they and the world still exist. The 2D bodies
// belong to world2d and die with it, so the components' pointers are cleared to keep them from
// dangling.
PhysicsWorld::Impl::~Impl() {
  for (auto& b : bodies)
    if (b->in_world) dynamics.removeRigidBody(b->body.get());
  for (auto& c : colliders)
    if (c->object) dynamics.removeCollisionObject(c->object.get());
  for (Rigidbody2D* rb : bodies2d) rb->body_ = nullptr;
}

// Bullet keeps gravity on each rigid body, so a new value must also be handed to the bodies
// already built.
void PhysicsWorld::SetGravity(Vec3 g) {
  gravity_ = g;
  for (auto& b : impl_->bodies) impl_->ApplyGravity(*b);
}

// The order matters: structure first, then game-side moves, then the step, then poses back to the
// transforms, so that pairs are found and events delivered with transforms that already show the
// result. 2D runs last, on its own world.
void PhysicsWorld::FixedStep(float dt) {
  Impl& m = *impl_;
  // The pending lists count too: a world whose only contents are still waiting to be built must
  // get as far as Sync.
  if (m.bodies.empty() && m.colliders.empty() && m.pending_bodies.empty() && m.pending_colliders.empty() &&
      m.bodies2d.empty())
    return;
  m.Sync();
  m.PushTransforms();
  for (auto& rec : m.bodies) {
    btRigidBody* b = rec->body.get();
    const Rigidbody& rb = *rec->rb;
    if (!rb.isKinematic() && b->isActive()) {
      // Dividing, rather than multiplying by 1 - drag * dt, keeps the factor between 0 and 1
      // however large the drag, so damping never reverses the motion. With drag 2 and dt 0.02 a
      // speed of 10 becomes 10 / 1.04, about 9.62.
      if (rb.drag > 0.0f) b->setLinearVelocity(b->getLinearVelocity() * (1.0f / (1.0f + rb.drag * dt)));
      if (rb.angularDrag > 0.0f)
        b->setAngularVelocity(b->getAngularVelocity() * (1.0f / (1.0f + rb.angularDrag * dt)));
    }
    // Taken after damping but before the solver changes anything, so these are the velocities the
    // body enters the step with.
    rec->pre_velocity = FromBt(b->getLinearVelocity());
    rec->pre_angular = FromBt(b->getAngularVelocity());
    // Set again at each step, so turning interpolation on or off takes effect from the next step
    // and no old pose is blended in.
    rec->has_prev = rb.interpolation == RigidbodyInterpolation::Interpolate;
    if (rec->has_prev) {
      rec->prev_pos = FromBt(b->getWorldTransform().getOrigin());
      rec->prev_rot = FromBt(b->getWorldTransform().getRotation());
    }
  }
  // Zero substeps makes Bullet advance once by exactly dt, without its own time accumulator; the
  // caller already supplies fixed steps.
  m.dynamics.stepSimulation(dt, 0);
  m.WriteBack();
  m.FindPairs();
  m.Deliver();
  m.Step2D(dt);
}

// Runs before the frame's steps, so transforms read during them hold the simulated pose and not a
// blended one.
void PhysicsWorld::BeforePhysicsSteps() { impl_->RestorePhysicsPoses(); }

void PhysicsWorld::AfterPhysicsSteps() {
  impl_->ShowSmoothedPoses(world().time().fixedDeltaTime(), world().time().fixedAccumulator());
}

void PhysicsWorld::SyncStructure() { impl_->Sync(); }

void PhysicsWorld::SyncTransforms() {
  impl_->Sync();
  impl_->PushTransforms();
}

// ---- Step --------------------------------------------------------------------------------------

void PhysicsWorld::Impl::PushTransforms() {
  // A root transform is checked by version number alone, and its local pose is its world pose. A
  // child can be carried by its parent, so its world pose is compared instead.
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
      // For a kinematic body only the world transform is set, and Bullet's interpolation pose
      // stays behind. Bullet divides the gap by the step time: 0.1 units in 0.02 s gives 5 units
      // per second, which pushes what it touches. A dynamic body is teleported and keeps the
      // velocity it had.
      if (rec.rb->kinematic_) {
        rec.body->setWorldTransform(ToBt(p, q));  // a move: Bullet derives the velocity
        rec.pos = p;
        rec.rot = q;
      } else {
        TeleportBody(rec, p, q);
      }
    }
    // Move requests come after transform changes, so they win when both happen. The half that was
    // not requested comes from the body's current pose, which may have just been set above.
    // `moved` makes WriteBack copy the result to the transform even for a kinematic or sleeping
    // body.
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

// `force` skips the change test, for callers that need the object placed regardless.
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
  // Scale is built into the shape's dimensions, so a new scale needs a new shape. The object is
  // pointed at it before the old one is released by the move assignment; the other order would
  // leave the object with a freed shape for a moment.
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
  // Has to follow the new pose: the step does not refresh the bounds of inactive objects, and the
  // queries search by those bounds.
  dynamics.updateSingleAabb(o);
}

// Sets both of Bullet's poses so the jump is not taken for motion, and records the pose so a child
// transform already there is not pushed again. Velocities are left alone.
void PhysicsWorld::Impl::TeleportBody(BodyRec& rec, Vec3 p, Quat q) {
  btRigidBody* b = rec.body.get();
  const btTransform tr = ToBt(p, q);
  b->setWorldTransform(tr);
  b->setInterpolationWorldTransform(tr);
  if (!rec.rb->kinematic_) b->activate(true);
  // A body that is not in the world has no broadphase handle, and so no bounds to update.
  if (b->getBroadphaseHandle() != nullptr) dynamics.updateSingleAabb(b);
  rec.pos = p;
  rec.rot = q;
}

void PhysicsWorld::Impl::WriteBack() {
  for (auto& owned : bodies) {
    BodyRec& rec = *owned;
    btRigidBody* b = rec.body.get();
    Rigidbody& rb = *rec.rb;
    // A kinematic body follows its transform, so it is written back only after a move request. A
    // dynamic one is skipped while asleep, unless it was moved.
    if (rb.kinematic_) {
      if (!rec.moved) continue;
    } else {
      if (!b->isActive() && !rec.moved) continue;
      const btVector3 w = b->getAngularVelocity();
      const btScalar speed = w.length();
      // Scales the vector down to the limit and keeps its axis: with a limit of 7, a spin of 14 is
      // halved.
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
  // Must be read after the write, which may itself change the version.
  rec.version = t.version();
  // A child's world pose goes through its parent and may come back slightly rounded. Storing what
  // the transform reports keeps the exact comparison in PushTransforms from seeing a move.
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
    // A body that was smoothed last time but no longer qualifies, for instance because it fell
    // asleep, is written once more with its plain physics pose.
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
        // The angle is speed times time, turned into degrees: 2 rad/s for 0.01 s is 0.02 rad,
        // about 1.15 degrees. The turn is multiplied on the left because the axis is in world
        // space.
        if (speed > 0.0f) q = math::Normalize(math::AngleAxis(speed * dt * math::kRad2Deg, w / speed) * q);
        smooth = true;
      } else if (rb.interpolation == RigidbodyInterpolation::Interpolate && rec.has_prev) {
        // Shows the body up to one step late, between its last two poses: 0.005 s into a 0.02 s
        // step gives f = 0.25, a quarter of the way from the previous pose to the current one.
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
    // The first step, or an angle changed since the last write-back, sets position and angle
    // together. Otherwise only a differing position is pushed, and the body keeps its own angle.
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
  // Eight velocity and three position iterations.
  world2d.Step(dt, 8, 3);
  for (Rigidbody2D* rb : bodies2d) {
    b2Body* b = rb->body_;
    if (rb->freeze_position_) b->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    Transform& t = rb->transform();
    const Vec3 e = t.eulerAngles();
    // Only the z angle comes from the 2D body; x and y tilt, and the z position below, stay as the
    // game set them.
    t.SetEulerAngles({e.x, e.y, b->GetAngle() * math::kRad2Deg});
    if (!rb->freeze_position_) {
      const Vec3 p = t.position();
      t.SetPosition({b->GetPosition().x, b->GetPosition().y, p.z});
    }
    // Read back rather than taken from the body, since the transform may report the same angle as
    // a different number, and the next step compares against this reading.
    rb->last_angle_ = t.eulerAngles().z;
    rb->has_last_ = true;
  }
}

}  // namespace platform
