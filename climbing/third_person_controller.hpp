#pragma once

#include <span>

#include "platform/core/behaviour.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/math/math.hpp"
#include "platform/physics/collider.hpp"

namespace Climbing {

class AnimationCharacterController;
class CameraController;
class DetectionCharacterController;
class InputCharacterController;
class MovementCharacterController;
class VaultingController;

// The climbing character's hub. It finds the character's other components when it is created
// and owns the flags through which they coordinate. Each frame it asks the ground probe for
// ground, turns the movement input into a camera-relative move for the mover, turns the body
// toward it and switches between walking and running. DisableController hands the body to a
// scripted move (ledge grab, predicted jump, vault); EnableController gives it back.
//
// Per-frame order of the character's components (their attach order, which the character
// template fixes): the animation facade, the hub, the probes, the vaulting runner, the camera
// offset, the input, then the mover; the facade's first frame thus comes before the mover's,
// which takes its animator from it.
class ThirdPersonController : public platform::Behaviour {
 public:
  static std::span<const platform::ComponentRequirement> RequiredComponents();

  // Found at creation, on this object.
  InputCharacterController* characterInput = nullptr;
  MovementCharacterController* characterMovement = nullptr;
  AnimationCharacterController* characterAnimation = nullptr;
  DetectionCharacterController* characterDetection = nullptr;
  VaultingController* vaultingController = nullptr;

  bool isGrounded = false;     // the ground probe found ground this frame
  bool allowMovement = true;   // the hub may turn the input into movement
  bool onAir = false;          // a jump has left the ground and not landed yet
  bool isJumping = false;      // a jump, a drop or a predicted jump is under way
  bool inSlope = false;        // the ground under the moving character is not level
  bool isVaulting = false;     // a vaulting action runs
  bool dummy = false;          // a scripted move owns the body

  // Cameras (set by the scene)
  platform::Ref<CameraController> cameraController;  // on the free-look camera
  platform::Ref<platform::Transform> mainCamera;     // its yaw is the input's forward
  platform::Ref<platform::Transform> freeCamera;     // pivot turned to the camera's yaw each frame

  // Step Settings
  float stepHeight = 0.8f;    // height of the auto-step's high probe
  float stepVelocity = 0.2f;  // lift of one auto-step

  // Colliders
  platform::Ref<platform::CapsuleCollider> normalCapsuleCollider;   // the standing one; not read
  platform::Ref<platform::CapsuleCollider> slidingCapsuleCollider;  // its radius sets the step probes' reach

  // Sets the mover's input to the camera-relative move, no longer than 1.
  void AddMovementInput(platform::Vec2 input);
  // Turns the body smoothly toward the camera-relative direction (input axes in x and z).
  void RotatePlayer(platform::Vec3 direction);
  // The yaw rotation of the camera-relative direction; turns nothing.
  platform::Quat RotateToCameraDirection(platform::Vec3 direction) const;
  void ToggleRun();
  void ToggleWalk();
  void DisableController();
  void EnableController();
  void ResetMovement();
  float GetCurrentVelocity() const;

  const platform::MethodTable* Methods() const override;
  void OnCreated() override;
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  bool OnGround();
  platform::Vec3 GroundMovement(platform::Vec2 input);
  float CameraYaw() const;

  float turnSmoothTime = 0.1f;
  float turnSmoothVelocity = 0.0f;
};

}  // namespace Climbing
