#pragma once

#include <limits>
#include <memory>
#include <vector>

#include "platform/core/layers.hpp"
#include "platform/core/object.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"

namespace platform {

class Rigidbody2D;
struct DebugDrawList;

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// A query hit. A miss leaves the empty record: no collider, zero point and normal, distance 0.
struct RaycastHit {
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  float distance = 0.0f;
  Ref<Collider> collider;
  Ref<Rigidbody> rigidbody;
  Ref<Transform> transform;  // the body's transform if the collider has a body, else the collider's

  // The "object hit": the body's object, else the collider's. Null on a miss.
  SceneObject* gameObject() const { return transform ? &transform->gameObject() : nullptr; }
};

inline constexpr float kInfiniteDistance = std::numeric_limits<float>::infinity();

// The world's physics: one Bullet world for 3D and one Box2D world for 2D bodies. Made on first
// use by the components.
//
// Each physics step (FixedStep): new and changed colliders and bodies are built; transform
// writes made since the last step are pushed (a root transform is checked by its version, a
// child by comparing its world pose with what physics last saw); drag is applied; Bullet steps
// once with the fixed dt; angular speeds are clamped; awake bodies write their pose back; then
// trigger and collision pairs are compared with the previous step and entry/exit events are
// delivered once per pair, in collider creation order. After the frame's steps, bodies with an
// `interpolation` show a smoothed pose on their transform (see Rigidbody).
//
// Events go to live (enabled, active) behaviours on the collider's object and, when the
// collider belongs to a body on another object, on the body's object too. Both sides are told.
// Triggers pair with anything when at least one side has a body (kinematic included); solid
// pairs raise collision events when at least one side is a dynamic body. Disabling a collider
// (also from its own callback) ends its pairs with exits at once and drops its pending entries.
//
// Queries see the colliders as of the last step plus anything registered since; transform writes
// to colliders already in play reach them at the next step, or at once with SyncTransforms().
class PhysicsWorld final : public WorldService {
 public:
  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;
  int order() const override { return service_order::kPhysics; }
  void FixedStep(float dt) override;
  // Smoothed bodies: the physics pose back on their transforms before the steps, the smoothed
  // pose after them.
  void BeforePhysicsSteps() override;
  void AfterPhysicsSteps() override;

  Vec3 gravity() const { return gravity_; }
  void SetGravity(Vec3 g);
  // Whether queries hit trigger colliders when asked with QueryTriggerInteraction::UseGlobal.
  bool queriesHitTriggers = true;

  // Builds pending colliders and bodies and pushes every transform write now.
  void SyncTransforms();

  // Draws every collider in physics as a wire shape (static grey, dynamic green, kinematic
  // blue, triggers orange) and the last step's contact points with their normals (yellow).
  void DrawDebug(DebugDrawList& out);

  bool Raycast(Vec3 origin, Vec3 direction, RaycastHit* hit, float max_distance, LayerMask mask,
               QueryTriggerInteraction triggers);
  // Sorted by distance.
  std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float max_distance, LayerMask mask,
                                     QueryTriggerInteraction triggers);
  // Colliders already overlapping the sphere at its start are not reported.
  bool SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit* hit, float max_distance,
                  LayerMask mask, QueryTriggerInteraction triggers);
  // Colliders touching or inside the sphere, in collider creation order.
  std::vector<Collider*> OverlapSphere(Vec3 center, float radius, LayerMask mask,
                                       QueryTriggerInteraction triggers);

  // Stops contacts (and trigger events) between two colliders, ending any current one with an
  // exit at the next step. For a collider that is part of a compound body the whole body's
  // shape is affected against the other collider.
  void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
  bool GetIgnoreCollision(const Collider& a, const Collider& b) const;

  // ---- Used by the components ------------------------------------------------------------
  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);
  // Forgets the ignored pairs the collider is part of.
  void ColliderDestroyed(const Collider& c);
  std::size_t ignoredPairCount() const;
  void ColliderShapeChanged(Collider& c);
  void ColliderTriggerChanged(Collider& c);
  void AddBody(Rigidbody& rb);
  void RemoveBody(Rigidbody& rb);
  void BodyMassChanged(Rigidbody& rb);
  void BodyKinematicChanged(Rigidbody& rb);
  void BodyGravityChanged(Rigidbody& rb);
  void BodyConstraintsChanged(Rigidbody& rb);
  void BodyTeleported(Rigidbody& rb);
  void AddBody2D(Rigidbody2D& rb);
  void RemoveBody2D(Rigidbody2D& rb);
  // Builds anything pending (colliders, bodies, shapes) without pushing transform writes.
  void SyncStructure();

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
  Vec3 gravity_{0.0f, -9.81f, 0.0f};
};

// The game-facing query functions; each forwards to the world's PhysicsWorld. The default mask
// of ray, line and sphere casts is every layer but "Ignore Raycast"; overlap tests use every
// layer. A direction need not be of unit length; distances are in world units. A ray that
// starts inside a collider does not hit that collider.
class Physics {
 public:
  static bool Raycast(World& world, Vec3 origin, Vec3 direction, float max_distance = kInfiniteDistance,
                      LayerMask mask = LayerMask::DefaultRaycast(),
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(World& world, Vec3 origin, Vec3 direction, RaycastHit& hit,
                      float max_distance = kInfiniteDistance, LayerMask mask = LayerMask::DefaultRaycast(),
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static std::vector<RaycastHit> RaycastAll(World& world, Vec3 origin, Vec3 direction,
                                            float max_distance = kInfiniteDistance,
                                            LayerMask mask = LayerMask::DefaultRaycast(),
                                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Linecast(World& world, Vec3 start, Vec3 end, LayerMask mask = LayerMask::DefaultRaycast(),
                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Linecast(World& world, Vec3 start, Vec3 end, RaycastHit& hit,
                       LayerMask mask = LayerMask::DefaultRaycast(),
                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool SphereCast(World& world, Vec3 origin, float radius, Vec3 direction, RaycastHit& hit,
                         float max_distance = kInfiniteDistance, LayerMask mask = LayerMask::DefaultRaycast(),
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static std::vector<Collider*> OverlapSphere(World& world, Vec3 position, float radius,
                                              LayerMask mask = LayerMask::Everything(),
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
  static bool GetIgnoreCollision(const Collider& a, const Collider& b);
  static Vec3 gravity(World& world);
  static void SetGravity(World& world, Vec3 g);
};

}  // namespace platform
