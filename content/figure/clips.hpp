#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "content/figure/key_pose.hpp"
#include "platform/animation/clip.hpp"
#include "platform/animation/controller.hpp"

// The figure's clips, each named after the animator state that plays it.
namespace content::figure {

// The speed at which the feet of a locomotion clip travel over the ground, in m/s: a mover that
// moves the figure at this speed while the clip plays at speed 1 keeps the planted foot still.
inline constexpr float kWalkSpeed = 1.3f;
inline constexpr float kRunSpeed = 3.6f;

// The hangs, in the figure's frame: the ledge's top edge this high above the figure's origin and
// this far in front of it, where the climbing code holds the figure from the wall.
inline constexpr float kBracedLedgeHeight = 1.95f;
inline constexpr float kBracedWallDistance = 0.3f;
inline constexpr float kFreeLedgeHeight = 2.02f;
inline constexpr float kFreeWallDistance = 0.1f;

// Every clip's key poses, in the order the gallery plays them.
const std::vector<KeyClip>& Authored();
// The built clip of that name (made once); null for a name that is none of them.
std::shared_ptr<const platform::AnimationClip> Clip(std::string_view name);
// The stride speed a clip states (kWalkSpeed for "Walk"...), 0 for a clip that does not walk.
float StrideSpeed(std::string_view name);

// The ground clips (clips_ground.cpp), the ledge clips (clips_ledge.cpp) and the jumps, vaults and
// the obstacle kit's extras (clips_vault.cpp), appended to `out`.
void AddGroundClips(std::vector<KeyClip>& out);
void AddLedgeClips(std::vector<KeyClip>& out);
void AddVaultClips(std::vector<KeyClip>& out);

// The floats the clips drive, for controllers that play them.
inline constexpr std::string_view kCurveFloats[] = {"LeftFootCurve", "RightFootCurve",  "LHandCurve",
                                                    "RHandCurve",    "VaultHandWeight", "ReachHandWeight"};
// Idle, Walk and Run blended by the float `parameter`: Idle at 0, Walk at `walk`, Run at `run` (the
// stride speeds by default, so a mover's speed in m/s can drive it).
platform::BlendTree LocomotionBlend(std::string parameter, float walk = kWalkSpeed, float run = kRunSpeed);
// The gallery's locomotion state: LocomotionBlend("Velocity").
inline constexpr const char* kLocomotionState = "Locomotion";

// A controller with one state per clip, named after it, on one layer: the gallery's, and what a
// test samples a clip through; then the locomotion blend by "Velocity". The base layer runs the
// IK pass.
std::shared_ptr<platform::AnimatorController> MakeClipController();

// Poses the clip files share.
Pose StandingPose();  // the idle stance, feet planted, arms relaxed
// The figure's own ground stance under a pose: both feet flat at ground height, `apart` from the
// middle, toes turned out a little.
void PlantFeet(Pose& pose, float apart = 0.11f, float forward = 0.0f);
// In the air, arms up and out, legs loosely bent; `flail` from -1 to 1 moves the limbs about.
Pose FallPose(float flail);
// A crouch on both feet, the hips `down` lower, the body leaning `lean` degrees forward.
Pose Crouch(float down, float lean);

}  // namespace content::figure
