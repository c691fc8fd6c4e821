#pragma once

#include "game/camera/chase_camera_rig.hpp"
#include "platform/core/event.hpp"

namespace platform {
class SceneObject;
}

// The chase rig: behind and above the ball along its heading, with a top view, a heading-only
// view and views that fall back to the chase when the ball is hidden.
class Quor_Cam : public ChaseCameraRig {
 public:
  using onMoxCameraSpawned = platform::Event<platform::SceneObject&>;
  static onMoxCameraSpawned OnMoxCameraSpawned;

  using ChaseCameraRig::ChangeCamera;
  void ChangeCamera() override;

 protected:
  void RaiseSpawned() override;
  void RunView() override;

 private:
  void ChaseView();
  void HeadingView();
};
