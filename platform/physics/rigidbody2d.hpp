#pragma once

#include "platform/core/behaviour.hpp"
#include "platform/math/math.hpp"

class b2Body;

namespace platform {

enum class ForceMode2D { Force, Impulse };

// A 2D body in the xy plane, simulated by Box2D inside the world's PhysicsWorld. Built for the
// spinning needle: its position is frozen unless freezePosition is cleared, and its rotation is
// the transform's world z Euler angle, synced both ways (a write to the transform reaches the
// body before the next step; after each step the body writes its angle back).
//
// Angular velocity is in degrees per second (Box2D works in rad/s inside). Angular drag is
// Box2D's damping, applied each step after the torque: ω ← (ω + dt·τ/I) / (1 + dt·angularDrag).
class Rigidbody2D final : public Behaviour {
 public:
  float mass() const { return mass_; }
  void SetMass(float m);
  // Rotational inertia about the body's origin, kg·m².
  float inertia() const { return inertia_; }
  void SetInertia(float i);
  float angularDrag() const { return angular_drag_; }
  void SetAngularDrag(float d);
  float gravityScale() const { return gravity_scale_; }
  void SetGravityScale(float s);
  bool freezePosition() const { return freeze_position_; }
  void SetFreezePosition(bool f);

  float angularVelocity() const;  // degrees per second
  void SetAngularVelocity(float degrees_per_second);
  float rotation() const;  // degrees
  // Force: a torque applied over the next step; Impulse: an angular impulse applied at once.
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

  void OnEnabled() override;
  void OnDisabled() override;

 private:
  friend class PhysicsWorld;
  void ApplyMass();

  float mass_ = 1.0f;
  float inertia_ = 1.0f;
  float angular_drag_ = 0.05f;
  float gravity_scale_ = 1.0f;
  bool freeze_position_ = true;
  float angular_velocity_ = 0.0f;  // deg/s, kept while not simulated
  b2Body* body_ = nullptr;
  float last_angle_ = 0.0f;  // the transform's z angle physics last saw, degrees
  bool has_last_ = false;
};

}  // namespace platform
