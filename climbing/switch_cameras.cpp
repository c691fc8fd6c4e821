#include "climbing/switch_cameras.hpp"

#include <string>

#include "platform/core/log.hpp"

namespace Climbing {

void SwitchCameras::OnFirstFrame() {
  animator = GetComponent<platform::Animator>();
  FreeLookCam();
}

void SwitchCameras::FreeLookCam() { SetPriorities(1, 0); }

void SwitchCameras::SlideCam() { SetPriorities(0, 1); }

// A camera the scene left unset is skipped, so the other still switches; the scene is told once.
void SwitchCameras::SetPriorities(int freeLook, int slide) {
  if (Slide) Slide->SetPriority(slide);
  if (FreeLook) FreeLook->SetPriority(freeLook);
  if ((FreeLook && Slide) || reported_) return;
  reported_ = true;
  std::string missing = FreeLook ? "Slide" : Slide ? "FreeLook" : "FreeLook and Slide";
  platform::Log::Error(ToString() + ": " + missing + (FreeLook || Slide ? " is" : " are") + " not assigned");
}

}  // namespace Climbing
