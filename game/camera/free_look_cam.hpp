#pragma once

#include "game/camera/required_links.hpp"
#include "platform/core/behaviour.hpp"
#include "platform/core/object.hpp"
#include "platform/math/math.hpp"

namespace platform {
class Rigidbody;
class Transform;
}  // namespace platform

// Keeps a target (finding the object tagged "Player" when it has none) and runs its subclass's
// follow step at the run point chosen per object.
class AbstractTargetFollower : public platform::Behaviour {
 public:
  enum class UpdateType { PhysicsStep = 0, LateFrame = 1, Manual = 2 };

  platform::Ref<platform::Transform> m_Target;
  platform::Ref<platform::Transform> visual;  // what FreeLookCam trails
  bool m_AutoTargetPlayer = true;
  UpdateType m_UpdateType = UpdateType::PhysicsStep;
  platform::Vec2 InputVector{0.0f};  // the last swipe

  void OnFirstFrame() override;
  void OnPhysicsStep() override;
  void OnLateFrame() override;
  void ManualUpdate();
  void FindAndTargetPlayer();
  virtual void SetTarget(platform::Transform* newTransform);
  platform::Transform* Target() const { return m_Target.get(); }

 protected:
  virtual void FollowTarget(float deltaTime) = 0;

  platform::Ref<platform::Rigidbody> targetRigidbody;

 private:
  void Run(UpdateType at, float deltaTime);
  void GetSwipeInput(platform::Vec2 input) { InputVector = input; }
};

// A rig whose camera hangs from a pivot.
class PivotBasedCameraRig : public AbstractTargetFollower {
 public:
  void OnCreated() override;

 protected:
  platform::Ref<platform::Transform> m_Cam;
  platform::Ref<platform::Transform> m_Pivot;
  platform::Vec3 m_LastTargetPosition{0.0f};
};

// Trails 1 unit behind `visual` along its smoothed heading, takes its yaw from `visual`, and
// tilts the pivot by vertical drags of the primary mouse button.
class FreeLookCam : public PivotBasedCameraRig {
 public:
  float m_MoveSpeed = 1.0f;
  float m_TurnSpeed = 1.5f;  // 0..1000
  float m_TurnSmoothing = 0.0f;
  float m_TiltMax = 75.0f;
  float m_TiltMin = 45.0f;
  bool m_LockCursor = false;
  bool m_VerticalAutoReturn = false;
  platform::Ref<platform::Transform> cameraPivot;
  float rotationDamping = 1.0f;
  platform::Vec3 positionOffset{0.0f};
  platform::Vec2 rigidBodyBasedInput{0.0f};
  platform::Ref<platform::Rigidbody> rb;
  float retDamper = 2.0f;

  // Not read by any step.
  bool gameStart = false;
  float currentHeight = 0.0f;
  float wantedHeight = 0.0f;
  platform::Vec3 lastFollowerPosition{0.0f};
  platform::Vec3 lastTargetPosition{0.0f};

  float tiltAngle() const { return m_TiltAngle; }

  void OnCreated() override;
  void OnFirstFrame() override;
  void OnFrame() override;
  void OnDisabled() override;

 protected:
  void FollowTarget(float deltaTime) override;

 private:
  void Follow();
  void HandleRotationMovement();
  void SetCursor(bool locked);

  float m_LookAngle = 0.0f;
  float m_TiltAngle = 0.0f;
  platform::Vec3 m_PivotEulers{0.0f};
  platform::Quat m_PivotTargetRot = platform::math::kIdentity;
  platform::Quat m_TransformTargetRot = platform::math::kIdentity;
  platform::Quat currentRotation = platform::math::kIdentity;
  platform::Quat wantedRotation = platform::math::kIdentity;
  platform::Vec3 targetPosition{0.0f};
  RequiredLinks links_;
  RequiredLinks pivot_links_;
};
