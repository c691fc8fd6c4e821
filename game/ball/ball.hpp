#pragma once

#include "platform/core/behaviour.hpp"
#include "platform/core/transform.hpp"
#include "platform/math/math.hpp"

namespace platform {
class Rigidbody;
}

// Moves the ball: the launch from the start point, the push in the move direction (torque or
// force model), the jump impulse, and turning the visible mesh toward the direction of travel.
class Ball : public platform::Behaviour {
 public:
  float m_MovePower = 5.0f;  // replaced by the saved ball power at the first frame
  bool m_UseTorque = true;
  float m_MaxAngularVelocity = 25.0f;  // rad/s
  float m_JumpPower = 2.0f;
  platform::Ref<platform::Transform> visualMesh;

  // The launch, bound to the menu's play control.
  void MoveBallInStart();
  // `moveDirection` is of unit length or zero.
  void Move(platform::Vec3 moveDirection);
  // Serves a pending jump request, in the air too, and always clears it.
  void Jump(bool& jump);

  const platform::MethodTable* Methods() const override;
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  platform::Ref<platform::Rigidbody> m_Rigidbody;
  // The mesh's turn as last given, world and local: a mesh under the rolling body is spun with
  // it between frames, and that spin is no turn of its own.
  platform::Quat turned_ = platform::math::kIdentity;
  platform::Quat turned_local_ = platform::math::kIdentity;
  bool has_turned_ = false;
};
