#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/core/behaviour.hpp"
#include "platform/math/math.hpp"

namespace platform {

class Rigidbody;
class PhysicsWorld;
namespace physics_detail {
struct ColliderRec;
}

// One point of a contact, seen from the receiving side: the normal points from the other
// collider towards this one.
struct ContactPoint {
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  float separation = 0.0f;
};

// What a collision run point receives. Everything names the other side; the pointers are valid
// for the duration of the call.
struct Collision {
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;      // the other collider's body, if it has one
  SceneObject* gameObject = nullptr;   // the body's object if there is a body, else the collider's
  Transform* transform = nullptr;      // gameObject's transform
  Vec3 impulse{0.0f};                  // sum of the contact's applied impulses, along the normal
  Vec3 relativeVelocity{0.0f};         // the other side's velocity minus this side's, before the step

  // None on an exit. A contact keeps at most four points, held inline so that events cost no
  // heap allocation.
  static constexpr std::size_t kMaxContacts = 4;
  std::size_t contactCount() const { return contact_count_; }
  ContactPoint GetContact(std::size_t i) const { return i < contact_count_ ? contacts_[i] : ContactPoint{}; }
  void AddContact(const ContactPoint& p) {
    if (contact_count_ < kMaxContacts) contacts_[contact_count_++] = p;
  }

 private:
  std::array<ContactPoint, kMaxContacts> contacts_{};
  std::size_t contact_count_ = 0;
};

enum class ColliderShape { Box, Sphere, Capsule };

// Base of the collider components. A collider takes its object's layer. With a Rigidbody on its
// own object or an ancestor it is part of the nearest such body; without one it is static.
// Shape values are in the object's local space and scale with the transform's lossy scale.
class Collider : public Behaviour {
 public:
  bool isTrigger() const { return is_trigger_; }
  void SetIsTrigger(bool trigger);
  Vec3 center() const { return center_; }
  void SetCenter(Vec3 c);

  // The body this collider belongs to, or null for a static collider (or one not in play).
  Rigidbody* attachedRigidbody() const;
  // The nearest point of the collider's volume to `position` (the point itself when inside).
  Vec3 ClosestPoint(Vec3 position) const;

  ColliderShape shapeKind() const { return kind_; }
  // Creation order, used wherever physics needs a stable order among colliders.
  std::uint32_t serial() const { return serial_; }

  void OnEnabled() override;
  void OnDisabled() override;
  // Drops the pairs it was told to ignore: its serial is never used again.
  void OnDestroyed() override;

 protected:
  explicit Collider(ColliderShape kind);
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  ColliderShape kind_;
  std::uint32_t serial_;
  bool is_trigger_ = false;
  Vec3 center_{0.0f};
  physics_detail::ColliderRec* rec_ = nullptr;  // set while registered with the physics world
  bool pending_ = false;                        // waiting to be registered at the next sync
  bool ignores_ = false;                        // was told to ignore another collider
};

class BoxCollider final : public Collider {
 public:
  BoxCollider() : Collider(ColliderShape::Box) {}
  Vec3 size() const { return size_; }
  void SetSize(Vec3 s);

 private:
  Vec3 size_{1.0f};
};

class SphereCollider final : public Collider {
 public:
  SphereCollider() : Collider(ColliderShape::Sphere) {}
  float radius() const { return radius_; }
  void SetRadius(float r);

 private:
  float radius_ = 0.5f;
};

// The capsule's axis: 0 = x, 1 = y (default), 2 = z. The height includes both caps.
class CapsuleCollider final : public Collider {
 public:
  CapsuleCollider() : Collider(ColliderShape::Capsule) {}
  float radius() const { return radius_; }
  void SetRadius(float r);
  float height() const { return height_; }
  void SetHeight(float h);
  int direction() const { return direction_; }
  void SetDirection(int axis);

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace platform
