#pragma once

#include "platform/animation/animator.hpp"
#include "platform/camera_rig/virtual_camera.hpp"
#include "platform/core/behaviour.hpp"

namespace Climbing {

// On the main camera's object: hands the picture to the slide camera and back to the free-look
// camera by their priorities (the rig shows the highest). The free-look camera is live from the
// first frame.
class SwitchCameras final : public platform::Behaviour {
 public:
  enum class CameraType { None = 0, Freelook = 1, Slide = 2 };

  // Set by the scene.
  platform::Ref<platform::FreeLookCamera> FreeLook;
  platform::Ref<platform::VirtualCamera> Slide;

  // Slide to 0, FreeLook to 1.
  void FreeLookCam();
  // FreeLook to 0, Slide to 1.
  void SlideCam();

  CameraType currentCamera() const { return curCam; }

  void OnFirstFrame() override;

 private:
  void SetPriorities(int freeLook, int slide);

  platform::Ref<platform::Animator> animator;  // looked up at the first frame; nothing reads it
  CameraType curCam = CameraType::None;        // nothing assigns it
  bool reported_ = false;                      // a missing camera is reported once
};

}  // namespace Climbing
