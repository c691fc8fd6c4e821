#pragma once

#include <span>
#include <string>

#include "platform/animation/animator.hpp"
#include "platform/core/behaviour.hpp"
#include "platform/core/event.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/physics/physics.hpp"
#include "platform/physics/rigidbody.hpp"

namespace Climbing {

class ThirdPersonController;

enum class MovementState { Walking = 0, Running = 1 };

// Moves the climbing character's rigid body while the player controls it, and places its feet
// and pelvis on the ground.
//
// Each physics step: the edge check (while grounded), the input movement (speed easing, the
// velocity drive, the slope pull, the auto-step, the fall gravity), the jump's forward push,
// then the foot rays. Each frame it follows a jump from take-off to landing: OnFall on every
// airborne frame, OnLanded once. In each IK pass of the animator it moves the foot goals toward
// the ground the rays found and lowers the pelvis by the lower foot's offset, both eased.
class MovementCharacterController : public platform::Behaviour {
 public:
  using OnLandedDelegate = platform::Event<>::Handler;
  using OnFallDelegate = platform::Event<>::Handler;

  static std::span<const platform::ComponentRequirement> RequiredComponents();

  bool showDebug = true;  // draws the edge probes and the foot rays
  platform::Rigidbody* rb = nullptr;  // found at the first frame
  bool limitMovement = false;         // the character stands at an edge
  bool stopMotion = false;            // the input does not move the body
  float velLimit = 0.0f;              // the edge slide factor of the last edge check
  float curSpeed = 6.0f;              // the speed the current speed eases toward

 private:
  ThirdPersonController* controller = nullptr;

 public:
  MovementState currentState = MovementState::Walking;
  platform::Animator* anim = nullptr;  // taken from the facade at the first frame
  platform::Vec3 velocity{0.0f};       // the input: camera-relative, flat, length at most 1
  float smoothSpeed = 0.0f;            // the current speed, m/s
  platform::Event<> OnLanded;          // once, when a jump lands
  platform::Event<> OnFall;            // every airborne frame of a jump

  // Movement Settings (the scene sets them)
  float walkSpeed = 0.0f;  // also the forward push of a jump
  float JogSpeed = 0.0f;   // not read
  float RunSpeed = 0.0f;
  float fallForce = 0.0f;  // gravity multiplier while the body is not rising

  // Feet IK
  bool enableFeetIK = true;
  std::string leftFootAnim = "LeftFootCurve";
  std::string rightFootAnim = "RightFootCurve";

  void SetCurrentState(MovementState state);
  MovementState GetState() const { return currentState; }
  void SetVelocity(platform::Vec3 v) { velocity = v; }
  platform::Vec3 GetVelocity() const;
  void SetKinematic(bool kinematic);
  void ResetSpeed() { smoothSpeed = 0.0f; }
  // Takes 0.3 from the body's vertical velocity.
  void ApplyGravity();
  void ApplyInputMovement();
  bool CheckBoundaries();
  void Fall();
  void Landed();
  // Both forget the pelvis height and the foot goals.
  void EnableFeetIK();
  void DisableFeetIK();

  void OnFirstFrame() override;
  void OnFrame() override;
  void OnPhysicsStep() override;
  void OnAnimatorIK(int layer) override;

  // Read back by tests and the debug view.
  platform::Vec3 leftFootGoal() const { return leftFootIKPosition; }
  platform::Vec3 rightFootGoal() const { return rightFootIKPosition; }
  platform::Quat leftFootRotation() const { return leftFootIKRotation; }
  platform::Quat rightFootRotation() const { return rightFootIKRotation; }
  float pelvisHeight() const { return lastPelvisPositionY; }

 private:
  bool CheckSurfaceBoundary();
  void AutoStep();
  bool Ray(platform::Vec3 origin, platform::Vec3 direction, float length, platform::RaycastHit& hit);
  void AdjustFeetTarget(platform::Vec3& feetPosition, platform::HumanBodyBones foot);
  void FeetPositionSolver(platform::Vec3 fromSkyPosition, platform::Vec3& feetIKPositions,
                          platform::Quat& feetIKRotations);
  void MovePelvisHeight();
  void MoveFeetToIKPoint(platform::AvatarIKGoal foot, platform::Vec3 positionIKHolder,
                         platform::Quat rotationIKHolder, float& lastFootPositionY);

  // Feet IK tuning (designer values)
  float heightFromGroundRaycast = 0.7f;
  float raycastDownDistance = 1.5f;
  float pelvisOffset = 0.0f;
  float pelvisUpDownSpeed = 0.25f;
  float feetToIKPositionSpeed = 0.25f;

  platform::Vec3 leftFootPosition{0.0f};
  platform::Vec3 leftFootIKPosition{0.0f};
  platform::Vec3 rightFootPosition{0.0f};
  platform::Vec3 rightFootIKPosition{0.0f};
  // Start as the character's rotation at the first frame (never the zero quaternion).
  platform::Quat leftFootIKRotation{1.0f, 0.0f, 0.0f, 0.0f};
  platform::Quat rightFootIKRotation{1.0f, 0.0f, 0.0f, 0.0f};
  float lastPelvisPositionY = 0.0f;
  float lastLeftFootPosition = 0.0f;
  float lastRightFootPosition = 0.0f;
};

}  // namespace Climbing
