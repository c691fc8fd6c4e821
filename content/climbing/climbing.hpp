#pragma once

#include "platform/core/world.hpp"

// The climbing character's data: its camera rig and, until the character itself is built, a yard
// with a stand-in that the rig follows.
namespace content::climbing {

// The camera rig template: "Main Camera" (tagged "MainCamera": the rig's brain and
// SwitchCameras), "FreeLook Camera" (the orbit, its camera offset, Climbing::CameraController
// and the look input from "CameraLook") and "Slide Camera" (low behind the character).
inline constexpr const char* kCameraRig = "Climbing/CameraRig";
inline constexpr const char* kMainCamera = "Main Camera";
inline constexpr const char* kFreeLookCamera = "FreeLook Camera";
inline constexpr const char* kSlideCamera = "Slide Camera";
// A lit yard of flat ground with a stand-in character that drops in and walks, and the rig.
inline constexpr const char* kScene = "Climbing";

void RegisterClimbing();

// Points a rig made from the template at the character: both cameras follow `follow` (the
// character's root) and look at `lookAt` (a point on its body).
void SetCameraTarget(platform::SceneObject& rig, platform::Transform& follow, platform::Transform& lookAt);

}  // namespace content::climbing
