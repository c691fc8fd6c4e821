#pragma once

#include "game/camera/chase_camera_rig.hpp"
#include "platform/core/event.hpp"
#include "platform/core/object.hpp"

class Ball;

namespace platform {
class SceneObject;
class Transform;
}  // namespace platform

// The swipe chase rig: the chase view only, turning its heading while the ball moves and
// following faster the faster it rolls, its goal lifted over walls that hide the ball.
class Quor_Camera : public ChaseCameraRig {
 public:
  using onMoxCameraSpawned = platform::Event<platform::SceneObject&>;
  static onMoxCameraSpawned OnMoxCameraSpawned;

  platform::Ref<platform::Transform> actualBallForLook;
  float rotationSmoothing = 2.0f;
  float positionSmoothing = 1.0f;  // the follow rate from a ball speed of 40 up
  platform::Vec3 lookAtOffSet{0.0f};
  float startFollowLimit = 10.0f;
  float distanceMultiplier = 0.1f;
  float swipeThreshold = 5.0f;
  float currentDistance = 0.0f;
  float minimumDistance = 15.0f;
  float maximumDistance = 0.0f;
  float rayCastLength = 2.0f;

  bool isFollowingTarget = false;
  platform::Vec2 InputVector{0.0f};
  // Not read by any step.
  float targetDistance = 0.0f;
  platform::Vec3 terrainNormal{0.0f, 1.0f, 0.0f};
  platform::Vec3 smothVelocity{0.0f};
  platform::LayerMask occulidingLayer = platform::LayerMask::Nothing();

  using ChaseCameraRig::ChangeCamera;
  void ChangeCamera() override;
  void OnFirstFrame() override;

 protected:
  void RaiseSpawned() override;
  void FeedBall() override;
  void RunView() override;
  void ResetCamera() override;

 private:
  void GetInput(platform::Vec2 input) { InputVector = input; }
  void ChaseView();

  float occlusionOffSet = 0.0f;
};

// Orbits `target` by drags: the yaw follows the horizontal drag, the pitch stays as it is,
// only clamped.
class Quor_CameraCarSelection : public platform::Behaviour {
 public:
  platform::Ref<platform::Transform> target;
  float distance = 10.0f;
  float xSpeed = 250.0f;
  float ySpeed = 120.0f;
  float yMinLimit = -20.0f;
  float yMaxLimit = 80.0f;
  platform::Ref<Ball> ball;  // not read

  void OnDrag(platform::Vec2 swipe);
  // Wraps an angle below -360 or above 360 by one turn, then clamps it to [min, max].
  static float ClampAngle(float angle, float min, float max);

  void OnFirstFrame() override;

 private:
  float x = 0.0f;
  float y = 0.0f;
  bool selfTurn = true;
  float selfTurnTime = 0.0f;
  RequiredLinks links_;
};
