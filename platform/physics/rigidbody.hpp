#pragma once

#include <cstdint>

#include "platform/core/behaviour.hpp"
#include "platform/math/math.hpp"

namespace platform {

class PhysicsWorld;
namespace physics_detail {
struct BodyRec;
}

enum class ForceMode {
  Force,           // continuous, N: applied over the next step, scaled by 1/mass
  Acceleration,    // continuous, m/s²: like Force but ignores mass
  Impulse,         // instant, N·s: velocity changes by J/mass at once
  VelocityChange,  // instant, m/s: ignores mass
};

enum class RigidbodyConstraints : std::uint32_t {
  None = 0,
  FreezePositionX = 1u << 1,
  FreezePositionY = 1u << 2,
  FreezePositionZ = 1u << 3,
  FreezeRotationX = 1u << 4,
  FreezeRotationY = 1u << 5,
  FreezeRotationZ = 1u << 6,
  FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
  FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
  FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints flag) {
  return (static_cast<std::uint32_t>(set) & static_cast<std::uint32_t>(flag)) != 0;
}

// What a body's transform shows in frames that fall between physics steps.
enum class RigidbodyInterpolation {
  None,         // the pose of the last step
  Interpolate,  // between the poses of the two last steps: smooth, one step behind
  Extrapolate,  // the last step's pose carried on by the body's velocities to the frame's moment
};

// A simulated body. Its shape is made of the solid colliders on its object and on descendants
// that have no nearer body. Units: m, kg, s; angular velocity in rad/s.
//
// Drag is the game-engine form, applied to the velocity before each step:
//   v *= 1 / (1 + drag * dt),   ω *= 1 / (1 + angularDrag * dt).
// After each step the angular speed is clamped to maxAngularVelocity.
//
// Transform writes: on a dynamic body a write to its transform teleports it (velocity kept); on a
// kinematic body it is a move, so the body gets the matching velocity and carries what rests on
// it. SetPosition/SetRotation always teleport. MovePosition/MoveRotation take effect in the next
// step and, on a kinematic body, carry resting bodies too.
//
// Smoothing (`interpolation`, dynamic bodies only): after the frame's steps the transform shows
// the smoothed pose while the body keeps its own; before the next step the transform gets the
// physics pose back, so OnPhysicsStep and FixedStep code sees the true pose on the transform as
// on position()/rotation(), which always read the body. A write by game code to the smoothed
// transform still teleports the body; the smoothing never does.
class Rigidbody final : public Behaviour {
 public:
  float drag = 0.0f;
  float angularDrag = 0.05f;
  float maxAngularVelocity = 7.0f;
  RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;

  float mass() const { return mass_; }
  void SetMass(float m);
  bool useGravity() const { return use_gravity_; }
  void SetUseGravity(bool on);
  bool isKinematic() const { return kinematic_; }
  void SetIsKinematic(bool kinematic);
  // Friction of the body's surface against what it touches (Bullet multiplies the two). 0 for a
  // body driven by setting its velocity, which friction would otherwise slow every step.
  float friction() const { return friction_; }
  void SetFriction(float friction);
  RigidbodyConstraints constraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints c);

  Vec3 velocity() const;
  void SetVelocity(Vec3 v);
  Vec3 angularVelocity() const;
  void SetAngularVelocity(Vec3 w);
  // Velocity of a world point carried by the body.
  Vec3 GetPointVelocity(Vec3 world_point) const;

  Vec3 position() const;
  void SetPosition(Vec3 p);
  Quat rotation() const;
  void SetRotation(Quat q);
  void MovePosition(Vec3 p);
  void MoveRotation(Quat q);

  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(Vec3 force, Vec3 world_position, ForceMode mode = ForceMode::Force);

  // Diagonal of the inertia tensor in body space (zero while kinematic).
  Vec3 inertiaTensor() const;

  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  void OnEnabled() override;
  void OnDisabled() override;

 private:
  friend class PhysicsWorld;
  bool Ready();

  float mass_ = 1.0f;
  float friction_ = 0.6f;
  bool use_gravity_ = true;
  bool kinematic_ = false;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  Vec3 velocity_{0.0f};  // kept while the body is not in the simulation
  Vec3 angular_velocity_{0.0f};
  physics_detail::BodyRec* rec_ = nullptr;
  bool pending_ = false;
};

}  // namespace platform
