#pragma once

#include "game/camera/required_links.hpp"
#include "platform/core/behaviour.hpp"
#include "platform/core/layers.hpp"
#include "platform/core/object.hpp"
#include "platform/math/math.hpp"

class PlayerBall;

namespace platform {
class Camera;
class Rigidbody;
class SceneObject;
struct Collision;
struct PointerEventData;
}  // namespace platform

// What the two chase rigs share: the rig object with a child `pivot` carrying the camera, the
// ball it waits for, and the operations both rigs run the same way. Each rig brings its own views.
class ChaseCameraRig : public platform::Behaviour {
 public:
  enum class CameraMode { TPS = 0, FPS = 1, WHEEL = 2, FIXED = 3, CINEMATIC = 4, TOP = 5 };

  bool isRendering = true;
  platform::Ref<PlayerBall> playerCar;
  // Whose rotation is the ball's heading: a rolling body spins, so a scene links a child that
  // turns only toward where the ball rolls. Empty: the ball object's own.
  platform::Ref<platform::Transform> heading;
  platform::Ref<platform::Camera> thisCam;  // set at creation: the first camera on the rig
  platform::Ref<platform::SceneObject> pivot;
  CameraMode cameraMode = CameraMode::TPS;
  CameraMode lastCameraMode = CameraMode::TPS;
  bool useTopCameraMode = false;
  bool useHoodCameraMode = true;
  bool useOrbitInTPSCameraMode = false;
  bool useOrbitInHoodCameraMode = false;
  bool useWheelCameraMode = true;
  bool useFixedCameraMode = false;
  bool useCinematicCameraMode = false;
  bool useOrthoForTopCamera = false;
  bool useOcclusion = true;
  platform::LayerMask occlusionLayerMask = platform::LayerMask::Everything();
  bool useAutoChangeCamera = false;
  platform::Vec3 topCameraAngle{45.0f, 45.0f, 0.0f};
  float maximumZDistanceOffset = 10.0f;
  float topCameraDistance = 100.0f;
  float TPSDistance = 6.0f;
  float TPSHeight = 2.0f;
  float TPSHeightDamping = 10.0f;
  float TPSRotationDamping = 5.0f;
  float TPSTiltMaximum = 15.0f;
  float TPSTiltMultiplier = 2.0f;
  float TPSYawAngle = 0.0f;
  float TPSPitchAngle = 7.0f;
  float TPSMinimumFOV = 50.0f;
  float TPSMaximumFOV = 70.0f;
  float hoodCameraFOV = 60.0f;
  float wheelCameraFOV = 60.0f;
  float minimumOrtSize = 10.0f;
  float maximumOrtSize = 20.0f;
  float minOrbitY = -20.0f;
  float maxOrbitY = 80.0f;
  float orbitXSpeed = 7.5f;
  float orbitYSpeed = 5.0f;

  // Internal state, readable for tools and tests.
  float targetFieldOfView = 60.0f;
  int cameraSwitchCount = 0;
  float orbitX = 0.0f;
  float orbitY = 0.0f;
  platform::Vec3 targetPosition{0.0f};
  float index = 0.0f;  // the impact shake's strength; it runs down over time

  void SetTarget(platform::SceneObject* player);
  void RemoveTarget();
  virtual void ChangeCamera() = 0;
  void ChangeCamera(CameraMode mode) { cameraMode = mode; }
  void ToggleCamera(bool state) { isRendering = state; }
  void OnDrag(const platform::PointerEventData& pointerData);
  void Collision(const platform::Collision& collision);

  void OnCreated() override;
  void OnEnabled() override;
  void OnFrame() override;
  void OnLateFrame() override;

 protected:
  // Raises the rig's own "camera spawned" event.
  virtual void RaiseSpawned() = 0;
  // Between finding the camera on and running down the shake, with the ball at hand.
  virtual void FeedBall() {}
  // The late frame's view for the current mode, and the reset after a mode change.
  virtual void RunView() = 0;
  virtual void ResetCamera();
  void GetTarget();

  // Steps 1 to 3 of the chase view: the direction, the wanted heading, the heights.
  void WantHeading();
  void Orbit();
  // The first non-trigger collider on the line from `from` to the rig that is not the ball's.
  bool Blocked(platform::Vec3 from, platform::LayerMask mask, platform::Vec3* point, platform::Vec3* normal,
               bool* hitTriggerOrBall = nullptr) const;
  void OccludeRay(platform::Vec3 targetFollow);
  bool Occluding(platform::Vec3 targetFollow) const;
  void TopView();
  platform::Vec3 SmoothApproach(platform::Vec3 pastPosition, platform::Vec3 pastTargetPosition,
                                platform::Vec3 targetPosition, float delta) const;
  bool HasBall() const;
  bool LinksReady();
  platform::Transform& Ball() const;
  platform::Transform& Heading() const;
  platform::Transform& Cam() const;

  platform::Ref<platform::Rigidbody> playerRigid;
  float playerSpeed = 0.0f;
  platform::Vec3 playerVelocity{0.0f};
  float autoChangeCameraTimer = 0.0f;
  float distanceOffset = 0.0f;
  platform::Vec3 lastFollowerPosition{0.0f};
  platform::Vec3 lastTargetPosition{0.0f};
  int direction = 1;
  int lastDirection = 1;
  float TPSTiltAngle = 0.0f;
  platform::Vec3 collisionVector{0.0f};
  platform::Vec3 collisionPos{0.0f};
  platform::Quat collisionRot = platform::math::kIdentity;
  platform::Quat orbitRotation = platform::math::kIdentity;
  float orbitResetTimer = 0.0f;
  platform::Quat currentRotation = platform::math::kIdentity;
  platform::Quat wantedRotation = platform::math::kIdentity;
  float currentHeight = 0.0f;
  float wantedHeight = 0.0f;

 private:
  RequiredLinks links_;
};
