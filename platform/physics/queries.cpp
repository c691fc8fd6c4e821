/*
 * Answers rays, sphere sweeps and sphere overlaps against the 3D physics world. Each query checks
 * its arguments, calls Sync so waiting colliders are built, lets Bullet pick candidates, and then
 * filters them by layer and trigger setting. Rays and overlaps are measured on the collider's own
 * dimensions in its local frame, while sweeps use Bullet's convex cast. Queries do not call
 * PushTransforms, so a caller that has just moved transforms directly runs SyncTransforms first if
 * the new poses matter. The static Physics functions at the end forward to the world's
 * PhysicsWorld service.
 */
#include <algorithm>
#include <cmath>

#include "platform/physics/physics_internal.hpp"

namespace platform {

using namespace physics_detail;

namespace {

// Longest ray we hand to Bullet for an "infinite" one; float precision ends well before.
constexpr float kLongRay = 1e5f;

// Collide overrides the world's setting and UseGlobal defers to queriesHitTriggers; any other
// value leaves triggers out.
bool HitsTriggers(const PhysicsWorld& w, QueryTriggerInteraction q) {
  return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && w.queriesHitTriggers);
}

bool Accepts(const ColliderRec& rec, LayerMask mask, bool triggers) {
  const Collider& c = *rec.collider;
  return mask.Contains(c.gameObject().layer) && (triggers || !c.isTrigger());
}

void FillHit(RaycastHit& hit, const ColliderRec& rec, Vec3 point, Vec3 normal, float distance) {
  hit.point = point;
  hit.normal = normal;
  hit.distance = distance;
  hit.collider = rec.collider;
  // A collider that belongs to a body reports the body's transform, which may be a parent of the
  // collider's own. Only a collider without a body reports itself.
  Rigidbody* rb = rec.body != nullptr ? rec.body->rb : nullptr;
  hit.rigidbody = rb;
  hit.transform = rb != nullptr ? &rb->transform() : &rec.collider->transform();
}

// Candidates come from Bullet's broadphase; the shapes are tested exactly, so box normals are
// exact and a ray that starts inside a collider passes out of it without a hit.
struct RayVisitor final : btBroadphaseRayCallback {
  Vec3 origin, dir;
  LayerMask mask;
  bool triggers;
  // Chooses between collecting each hit and keeping just the nearest.
  bool all;
  // The farthest distance still of interest. In nearest mode each hit lowers it, so later
  // colliders must be closer; in collect mode it stays at the query length.
  float best;
  // Still null after the walk means nothing was hit.
  const ColliderRec* best_rec = nullptr;
  Vec3 best_normal{0.0f};
  // Owned by the caller, and must be set whenever `all` is true.
  std::vector<std::pair<const ColliderRec*, std::pair<float, Vec3>>>* hits = nullptr;

  // Moves the ray into the collider's frame, where the shape is aligned with the axes. The frame
  // only rotates and shifts, so the distance found there holds in the world too, and only the
  // normal needs turning back.
  void Test(const ColliderRec& rec) {
    if (!Accepts(rec, mask, triggers)) return;
    const btTransform frame = rec.Frame();
    const btMatrix3x3& basis = frame.getBasis();
    const Vec3 lo = FromBt(frame.invXform(ToBt(origin)));
    // A direction is rotated but not shifted; the transpose of a rotation is its inverse.
    const Vec3 ld = FromBt(basis.transpose() * ToBt(dir));
    float t;
    Vec3 n;
    if (!RayLocal(rec.dims, lo, ld, best, t, n)) return;
    const Vec3 wn = FromBt(basis * ToBt(n));
    if (all) {
      hits->push_back({&rec, {t, wn}});
    } else {
      best = t;
      best_rec = &rec;
      best_normal = wn;
    }
  }

  bool process(const btBroadphaseProxy* proxy) override {
    const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const auto* info = static_cast<const ObjInfo*>(obj->getUserPointer());
    if (info == nullptr) return true;
    // An object stands either for one collider or for a body with several solids. The broadphase
    // bounds cover the whole body, so its solids are tested one by one.
    if (info->single != nullptr) {
      Test(*info->single);
    } else if (info->body != nullptr) {
      for (const ColliderRec* s : info->body->solids) Test(*s);
    }
    return true;
  }
};

// Fills in the fields Bullet's broadphase uses to test a ray against bounding boxes. They must be
// set before rayTest, as the callback's constructor does not set them.
void RunRay(btBroadphaseInterface& bp, RayVisitor& v, float length) {
  const btVector3 from = ToBt(v.origin);
  const btVector3 to = ToBt(v.origin + v.dir * length);
  const btVector3 d = ToBt(v.dir);
  for (int i = 0; i < 3; ++i) {
    // A zero component gets a huge inverse instead of a division by zero. For direction (0, 0, -1)
    // the inverses are (large, large, -1) and the signs 0, 0, 1.
    v.m_rayDirectionInverse[i] = d[i] == 0 ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / d[i];
    v.m_signs[i] = v.m_rayDirectionInverse[i] < 0.0 ? 1u : 0u;
  }
  // With a unit direction this is simply the ray's length.
  v.m_lambda_max = d.dot(to - from);
  bp.rayTest(from, to, v);
}

struct SweepVisitor final : btCollisionWorld::ConvexResultCallback {
  PhysicsWorld::Impl* impl;
  Vec3 origin;
  float radius;
  LayerMask mask;
  bool triggers;
  const ColliderRec* best_rec = nullptr;
  Vec3 point{0.0f}, normal{0.0f};

  // Replaces Bullet's group and mask test. A single collider can be judged here, but a body's
  // solids may differ in layer, so the body is let through and addSingleResult decides for the
  // solid that was hit.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const auto* info = static_cast<const ObjInfo*>(obj->getUserPointer());
    if (info == nullptr) return false;
    return info->single == nullptr || Accepts(*info->single, mask, triggers);
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normal_in_world) override {
    // For a compound shape Bullet puts the child's index in m_triangleIndex; -1 stands for a shape
    // without children.
    const int child = r.m_localShapeInfo != nullptr ? r.m_localShapeInfo->m_triangleIndex : -1;
    const ColliderRec* rec = impl->ColliderOf(r.m_hitCollisionObject, child);
    // Returning the fraction unchanged turns the hit down, and the sweep carries on to colliders
    // behind it.
    if (rec == nullptr || !Accepts(*rec, mask, triggers)) return m_closestHitFraction;
    if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    // A collider the sphere already overlaps at its start is passed through.
    const btTransform frame = rec->Frame();
    const Vec3 local = FromBt(frame.invXform(ToBt(origin)));
    const Vec3 closest = ClosestLocal(rec->dims, local);
    // Measures from the sphere's starting centre to the nearest point of the collider. With radius
    // 0.5 a face 0.3 away is already overlapped and ignored, while one exactly 0.5 away can still
    // be hit.
    if (glm::distance(local, closest) < radius) return m_closestHitFraction;
    // Lowering the fraction makes later, farther hits fail the test above.
    m_closestHitFraction = r.m_hitFraction;
    best_rec = rec;
    // Despite its name, Bullet gives this point in world space; only the normal comes with a flag
    // for its space.
    point = FromBt(r.m_hitPointLocal);
    normal = normal_in_world ? FromBt(r.m_hitNormalLocal)
                             : FromBt(r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal);
    return m_closestHitFraction;
  }
};

// Collects candidates by bounding box only. OverlapSphere does the filtering and the exact
// distance test.
struct OverlapVisitor final : btBroadphaseAabbCallback {
  std::vector<const ColliderRec*> found;
  bool process(const btBroadphaseProxy* proxy) override {
    const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const auto* info = static_cast<const ObjInfo*>(obj->getUserPointer());
    if (info == nullptr) return true;
    if (info->single != nullptr) {
      found.push_back(info->single);
    } else if (info->body != nullptr) {
      for (const ColliderRec* s : info->body->solids) found.push_back(s);
    }
    return true;
  }
};

}  // namespace

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, RaycastHit* hit, float max_distance, LayerMask mask,
                           QueryTriggerInteraction triggers) {
  // Cleared first, so a miss never leaves an earlier result in the caller's hit.
  if (hit != nullptr) *hit = RaycastHit{};
  const Vec3 dir = math::Normalize(direction);
  // The negated comparison also refuses NaN, which a plain `max_distance < 0` would let through.
  if (dir == Vec3(0.0f) || !(max_distance >= 0.0f)) return false;
  impl_->Sync();
  RayVisitor v;
  v.origin = origin;
  v.dir = dir;
  v.mask = mask;
  v.triggers = HitsTriggers(*this, triggers);
  v.all = false;
  // An infinite distance becomes kLongRay here, so the end point stays finite.
  v.best = std::min(max_distance, kLongRay);
  RunRay(impl_->broadphase, v, v.best);
  if (v.best_rec == nullptr) return false;
  // `best` now holds the nearest hit's distance, and the direction has unit length, so the point
  // follows directly.
  if (hit != nullptr) FillHit(*hit, *v.best_rec, origin + dir * v.best, v.best_normal, v.best);
  return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vec3 origin, Vec3 direction, float max_distance, LayerMask mask,
                                                 QueryTriggerInteraction triggers) {
  std::vector<RaycastHit> out;
  const Vec3 dir = math::Normalize(direction);
  if (dir == Vec3(0.0f) || !(max_distance >= 0.0f)) return out;
  impl_->Sync();
  std::vector<std::pair<const ColliderRec*, std::pair<float, Vec3>>> hits;
  RayVisitor v;
  v.origin = origin;
  v.dir = dir;
  v.mask = mask;
  v.triggers = HitsTriggers(*this, triggers);
  v.all = true;
  v.hits = &hits;
  v.best = std::min(max_distance, kLongRay);
  RunRay(impl_->broadphase, v, v.best);
  // Candidates arrive in broadphase order. Sorting by distance, then by serial for equal
  // distances, gives callers a repeatable order.
  std::sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) {
    return a.second.first != b.second.first ? a.second.first < b.second.first
                                            : a.first->collider->serial() < b.first->collider->serial();
  });
  out.resize(hits.size());
  for (std::size_t i = 0; i < hits.size(); ++i) {
    const float t = hits[i].second.first;
    FillHit(out[i], *hits[i].first, origin + dir * t, hits[i].second.second, t);
  }
  return out;
}

bool PhysicsWorld::SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit* hit, float max_distance,
                              LayerMask mask, QueryTriggerInteraction triggers) {
  if (hit != nullptr) *hit = RaycastHit{};
  const Vec3 dir = math::Normalize(direction);
  // A zero radius is refused, not treated as a ray.
  if (dir == Vec3(0.0f) || !(max_distance >= 0.0f) || !(radius > 0.0f)) return false;
  impl_->Sync();
  const float length = std::min(max_distance, kLongRay);
  btSphereShape sphere(radius);
  btTransform from, to;
  // A sphere looks the same however it is turned, so both ends keep the identity rotation and only
  // the origins differ.
  from.setIdentity();
  to.setIdentity();
  from.setOrigin(ToBt(origin));
  to.setOrigin(ToBt(origin + dir * length));
  SweepVisitor v;
  v.impl = impl_.get();
  v.origin = origin;
  v.radius = radius;
  v.mask = mask;
  v.triggers = HitsTriggers(*this, triggers);
  impl_->dynamics.convexSweepTest(&sphere, from, to, v);
  if (v.best_rec == nullptr) return false;
  // The distance is how far the sphere's centre travels before contact, not the distance to the
  // contact point: a fraction of 0.25 over a length of 20 gives 5.
  if (hit != nullptr)
    FillHit(*hit, *v.best_rec, v.point, math::Normalize(v.normal), static_cast<float>(v.m_closestHitFraction) * length);
  return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vec3 center, float radius, LayerMask mask,
                                                   QueryTriggerInteraction triggers) {
  std::vector<Collider*> out;
  if (!(radius >= 0.0f)) return out;
  impl_->Sync();
  OverlapVisitor v;
  const btVector3 c = ToBt(center);
  const btVector3 r(radius, radius, radius);
  // The box around the sphere is a coarse first pass; its corners reach past the radius, hence the
  // distance test below.
  impl_->broadphase.aabbTest(c - r, c + r, v);
  const bool hit_triggers = HitsTriggers(*this, triggers);
  for (const ColliderRec* rec : v.found) {
    if (!Accepts(*rec, mask, hit_triggers)) continue;
    const btTransform frame = rec->Frame();
    const Vec3 local = FromBt(frame.invXform(c));
    // A collider that only just touches the sphere counts as overlapping.
    if (glm::distance(local, ClosestLocal(rec->dims, local)) <= radius) out.push_back(rec->collider);
  }
  // Sorting by serial puts repeated entries side by side, which std::unique needs, and makes the
  // order independent of the broadphase.
  std::sort(out.begin(), out.end(), [](const Collider* a, const Collider* b) { return a->serial() < b->serial(); });
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

// ---- Game-facing forms -------------------------------------------------------------------------

bool Physics::Raycast(World& world, Vec3 origin, Vec3 direction, float max_distance, LayerMask mask,
                      QueryTriggerInteraction triggers) {
  // The null hit pointer asks for a yes or no only.
  return world.Service<PhysicsWorld>().Raycast(origin, direction, nullptr, max_distance, mask, triggers);
}

bool Physics::Raycast(World& world, Vec3 origin, Vec3 direction, RaycastHit& hit, float max_distance,
                      LayerMask mask, QueryTriggerInteraction triggers) {
  return world.Service<PhysicsWorld>().Raycast(origin, direction, &hit, max_distance, mask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(World& world, Vec3 origin, Vec3 direction, float max_distance,
                                            LayerMask mask, QueryTriggerInteraction triggers) {
  return world.Service<PhysicsWorld>().RaycastAll(origin, direction, max_distance, mask, triggers);
}

bool Physics::Linecast(World& world, Vec3 start, Vec3 end, LayerMask mask, QueryTriggerInteraction triggers) {
  // Raycast normalizes the direction, so the segment's length has to go in as the maximum
  // distance. If start equals end the direction is zero and the answer is false.
  return world.Service<PhysicsWorld>().Raycast(start, end - start, nullptr, math::Distance(start, end), mask,
                                               triggers);
}

bool Physics::Linecast(World& world, Vec3 start, Vec3 end, RaycastHit& hit, LayerMask mask,
                       QueryTriggerInteraction triggers) {
  return world.Service<PhysicsWorld>().Raycast(start, end - start, &hit, math::Distance(start, end), mask,
                                               triggers);
}

bool Physics::SphereCast(World& world, Vec3 origin, float radius, Vec3 direction, RaycastHit& hit,
                         float max_distance, LayerMask mask, QueryTriggerInteraction triggers) {
  return world.Service<PhysicsWorld>().SphereCast(origin, radius, direction, &hit, max_distance, mask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(World& world, Vec3 position, float radius, LayerMask mask,
                                              QueryTriggerInteraction triggers) {
  return world.Service<PhysicsWorld>().OverlapSphere(position, radius, mask, triggers);
}

void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
  // The service is taken from a's world, so both colliders are expected to live in the same one.
  a.world().Service<PhysicsWorld>().IgnoreCollision(a, b, ignore);
}

bool Physics::GetIgnoreCollision(const Collider& a, const Collider& b) {
  return a.world().Service<PhysicsWorld>().GetIgnoreCollision(a, b);
}

Vec3 Physics::gravity(World& world) { return world.Service<PhysicsWorld>().gravity(); }

void Physics::SetGravity(World& world, Vec3 g) { world.Service<PhysicsWorld>().SetGravity(g); }

}  // namespace platform
