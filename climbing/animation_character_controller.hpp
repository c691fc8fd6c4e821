#pragma once

#include <span>

#include "platform/animation/animator.hpp"
#include "platform/core/behaviour.hpp"
#include "platform/core/scene_object.hpp"

namespace Climbing {

class SwitchCameras;
class ThirdPersonController;

// How the character hangs from a ledge: not at all, braced (feet on the wall) or free.
enum class ClimbState { None = 0, BHanging = 1, FHanging = 2 };

// Stands between the character's code and its humanoid animator. Each frame it writes
// "Velocity" from the horizontal velocity it was handed, caches the base layer's state and
// turns root motion on exactly in states tagged "Root" or "Drop". One operation per climbing
// animation (a cross-fade plus its parameter writes); cross-fade durations are fractions of the
// animation's length.
class AnimationCharacterController : public platform::Behaviour {
 public:
  static std::span<const platform::ComponentRequirement> RequiredComponents();

 private:
  ThirdPersonController* controller = nullptr;  // the hub, found at the first frame
  platform::Vec3 animVelocity{0.0f};            // its vertical part is always 0

 public:
  platform::Animator* animator = nullptr;  // on this object, found at the first frame
  platform::Ref<SwitchCameras> switchCameras;  // on the main camera, found at the first frame
  platform::AnimatorStateInfo animState;       // the base layer's current state, each frame

  void SetAnimVelocity(platform::Vec3 velocity) { animVelocity = {velocity.x, 0.0f, velocity.z}; }
  platform::Vec3 GetAnimVelocity() const { return animVelocity; }
  bool RootMotion() const { return animator != nullptr && animator->applyRootMotion; }

  // The mover's events, subscribed by the hub.
  void Fall();
  void Land();

  void HangLedge(ClimbState state);
  // The hop toward `direction` (x and y compared exactly) from a braced hang; sets the match
  // window of the hop it starts, leaves it alone otherwise.
  void LedgeToLedge(ClimbState state, platform::Vec3 direction, float& start, float& end);
  void BracedClimb();
  void FreeClimb();
  void DropToFree(ClimbState state);
  void DropToBraced(ClimbState state);
  void DropLedge(ClimbState state);
  void HangMovement(float value, ClimbState state);
  void JumpPrediction(bool crouch);
  // Brings `target` onto position + offset between `start` and `end` of the current state;
  // nothing while a match runs or once the state is past `end`.
  void SetMatchTarget(platform::AvatarTarget target, platform::Vec3 targetPosition, platform::Quat targetRotation,
                      platform::Vec3 offset, float start, float end);

  // Animation events at the end of a climb.
  void EnableIKSolver();
  void EnableController();

  const platform::MethodTable* Methods() const override;
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  void Drop(const char* state_name, ClimbState state);

  platform::MatchTargetWeightMask matchTargetWeightMask{{1.0f, 1.0f, 1.0f}, 0.0f};
};

}  // namespace Climbing
