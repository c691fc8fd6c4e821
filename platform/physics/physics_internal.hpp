#pragma once
// Shared by the physics sources only; game code sees physics.hpp.

#include <box2d/box2d.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "platform/physics/physics.hpp"
#include "platform/physics/rigidbody2d.hpp"

namespace platform::physics_detail {

inline btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) {
  return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
inline btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat FromBt(const btQuaternion& q) {
  Quat r;
  r.x = static_cast<float>(q.x());
  r.y = static_cast<float>(q.y());
  r.z = static_cast<float>(q.z());
  r.w = static_cast<float>(q.w());
  return r;
}
inline btTransform ToBt(Vec3 p, Quat q) { return btTransform(ToBt(q), ToBt(p)); }

// A collider's geometry with the transform's scale folded in, in the collider's own frame
// (origin at its scaled centre, axes of its object).
struct ShapeDims {
  ColliderShape kind = ColliderShape::Box;
  Vec3 half{0.5f};          // box
  float radius = 0.5f;      // sphere, capsule
  float half_segment = 0;   // capsule: half the length of the core segment
  int axis = 1;             // capsule
};

ShapeDims ComputeDims(const Collider& c, Vec3 lossy_scale);
std::unique_ptr<btCollisionShape> MakeShape(const ShapeDims& d);
// All in the collider's frame; `dir` is of unit length.
bool RayLocal(const ShapeDims& d, Vec3 origin, Vec3 dir, float max_t, float& t, Vec3& normal);
bool ContainsLocal(const ShapeDims& d, Vec3 p);
Vec3 ClosestLocal(const ShapeDims& d, Vec3 p);
// Where a collider's frame sits in the world, from its transform.
void ColliderFrameFromTransform(const Collider& c, Vec3& pos, Quat& rot);

struct BodyRec;
struct ColliderRec;

// The user pointer of every collision object we put into Bullet.
struct ObjInfo {
  BodyRec* body = nullptr;        // the owning body (its own object, or a trigger riding on it)
  ColliderRec* single = nullptr;  // the collider the object stands for; null for a compound body
  bool body_object = false;       // the body's own btRigidBody
};

inline const ObjInfo* InfoOf(const btCollisionObject* o) { return static_cast<const ObjInfo*>(o->getUserPointer()); }
inline const ObjInfo* InfoOf(const btBroadphaseProxy* p) {
  return InfoOf(static_cast<const btCollisionObject*>(p->m_clientObject));
}

struct ColliderRec {
  Collider* collider = nullptr;
  std::uint32_t serial = 0;  // copies of the collider's, read per contact every step
  bool trigger = false;
  BodyRec* body = nullptr;
  ShapeDims dims;
  Vec3 scale{1.0f};
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;  // static colliders and triggers have their own
  ObjInfo info;
  int child = -1;     // index among the body's solids
  btTransform local;  // frame relative to the body (solids on a body)
  // What physics last saw of the transform (own-object colliders).
  std::uint64_t version = ~0ull;
  Vec3 pos{0.0f};
  Quat rot = math::kIdentity;

  bool solidOnBody() const { return body != nullptr && object == nullptr; }
  // The collider's frame in physics, as of the last push.
  btTransform Frame() const;
};

// Whether the two colliders' volumes overlap at the given frames (touching is not overlapping).
bool ShapesOverlap(const ColliderRec& a, const btTransform& fa, const ColliderRec& b, const btTransform& fb);

// Triggers only ever own their collision object.
inline bool IsTrigger(const ObjInfo* i) { return i != nullptr && i->single != nullptr && i->single->trigger; }

struct BodyRec {
  Rigidbody* rb = nullptr;
  bool kinematic = false;  // mirrors rb->isKinematic()
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  std::vector<ColliderRec*> solids;
  std::vector<ColliderRec*> riders;  // trigger colliders carried by the body
  ObjInfo info;
  bool shape_dirty = true;
  bool in_world = false;
  std::uint64_t version = ~0ull;
  Vec3 pos{0.0f};
  Quat rot = math::kIdentity;
  bool move_pos = false, move_rot = false;
  Vec3 move_to{0.0f};
  Quat turn_to = math::kIdentity;
  bool moved = false;  // a kinematic move was pushed this step
  // Smoothing: the pose before the latest step (for Interpolate), and whether the transform
  // shows a smoothed pose that the service wrote (`version` is then that write's).
  bool has_prev = false;
  bool smoothed = false;
  Vec3 prev_pos{0.0f};
  Quat prev_rot = math::kIdentity;
  Vec3 pre_velocity{0.0f}, pre_angular{0.0f};
};

// A touching pair, keyed by the colliders' creation serials (lower first).
struct Pair {
  std::uint64_t key;
  Collider* a;
  Collider* b;
  bool trigger;
  const btPersistentManifold* manifold;
  bool a_is_body0;
  int order;  // manifold index in the step that found it
};

enum class EventKind { TriggerEnter, TriggerExit, CollisionEnter, CollisionExit };

struct PendingEvent {
  EventKind kind;
  std::uint64_t key;
  Ref<Collider> a, b;
  Collision for_a, for_b;  // collision events only
};

inline std::uint64_t PairKey(std::uint32_t x, std::uint32_t y) {
  if (x > y) std::swap(x, y);
  return (static_cast<std::uint64_t>(x) << 32) | y;
}

struct Filter final : btOverlapFilterCallback {
  PhysicsWorld::Impl* impl = nullptr;
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

}  // namespace platform::physics_detail

namespace platform {

struct PhysicsWorld::Impl {
  explicit Impl(PhysicsWorld& owner);
  ~Impl();

  PhysicsWorld& owner;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
  physics_detail::Filter filter;
  btSphereShape placeholder{0.05f};  // the shape of a body with no solid collider

  std::vector<std::unique_ptr<physics_detail::ColliderRec>> colliders;
  std::vector<std::unique_ptr<physics_detail::BodyRec>> bodies;  // creation order
  std::vector<Collider*> pending_colliders;
  std::vector<Rigidbody*> pending_bodies;
  bool structure_dirty = false;

  std::vector<physics_detail::Pair> active, current;
  std::vector<std::uint64_t> last_scan;  // keys of the last full scan, in manifold order
  std::vector<physics_detail::PendingEvent> events;
  bool delivering = false;
  std::size_t deliver_next = 0;  // events before this index have been (or are being) delivered
  std::vector<Ref<Behaviour>> receivers;
  std::unordered_set<std::uint64_t> ignored;

  b2World world2d{b2Vec2(0.0f, -9.81f)};
  std::vector<Rigidbody2D*> bodies2d;

  // Structure
  void Sync();
  void BuildBody(Rigidbody& rb);
  void RegisterCollider(Collider& c);
  void UnregisterCollider(Collider& c, bool end_contacts);
  void DestroyBody(physics_detail::BodyRec& rec);
  void RebuildBodyShape(physics_detail::BodyRec& rec);
  void UpdateMass(physics_detail::BodyRec& rec);
  void ApplyKinematic(physics_detail::BodyRec& rec);
  void ApplyGravity(physics_detail::BodyRec& rec);
  void ApplyConstraints(physics_detail::BodyRec& rec);
  void Reinsert(btCollisionObject* obj);
  Rigidbody* ResolveBody(const Collider& c) const;
  bool Allowed(const physics_detail::ObjInfo& a, const physics_detail::ObjInfo& b) const;
  physics_detail::ColliderRec* ColliderOf(const btCollisionObject* obj, int child_index) const;

  // Step
  void PushTransforms();
  void PushCollider(physics_detail::ColliderRec& rec, bool force);
  void TeleportBody(physics_detail::BodyRec& rec, Vec3 p, Quat q);
  void WriteBack();
  void ShowPose(physics_detail::BodyRec& rec, Vec3 p, Quat q);
  bool TransformInSync(const physics_detail::BodyRec& rec) const;
  void RestorePhysicsPoses();
  void ShowSmoothedPoses(float fixed_dt, double ahead);
  void FindPairs();
  void FindTriggerPairs(int order_base);
  void EndContactsOf(Collider& c);
  void Deliver();
  void DeliverTo(Collider& receiver_side, Collider& other, const physics_detail::PendingEvent& e, bool side_a);
  bool PairActive(std::uint64_t key) const;
  void FillCollision(Collision& out, Collider& other, const btPersistentManifold* m, bool receiver_is_body0,
                     const physics_detail::Pair& p, bool receiver_is_a);
  void Step2D(float dt);
};

}  // namespace platform
