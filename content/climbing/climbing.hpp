#pragma once

#include <memory>
#include <string>

#include "platform/animation/controller.hpp"
#include "platform/core/world.hpp"

namespace platform {
class Material;
}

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
// The course from a start to a goal with every move on the way (course.hpp has its stops),
// the controls line, the character and the rig following it.
inline constexpr const char* kScene = "Climbing";

// The character template: the figure ("Figure") on a rigid body with a standing and a (disabled)
// sliding capsule, all on "Ignore Raycast"; the animation facade, the hub and the rest of its
// components; "Free Camera Pivot" (the hub's freeCamera) and "Look At" (chest height) below it.
// The scene points it at a rig with AttachCharacter before the creation runs.
inline constexpr const char* kCharacter = "Climbing/Character";
inline constexpr const char* kFreeCameraPivot = "Free Camera Pivot";
inline constexpr const char* kLookAt = "Look At";
// The probes' layers.
inline constexpr int kLedgeLayer = 10;
inline constexpr int kClimbLayer = 11;

// Parameters, the locomotion blend by "Velocity", "Fall" on "onAir" and "Land" on "Land"; the
// base layer runs the IK pass.
std::shared_ptr<const platform::AnimatorController> ClimbingController();
// The hub's mainCamera and cameraController from the rig, and the rig's cameras on the character.
void AttachCharacter(platform::SceneObject& character, platform::SceneObject& rig);

// The obstacle moves: one tag per obstacle kind (with every move on, the vault comes first and
// would take any obstacle it accepts), the height of the bars to slide under (the slide's probe
// runs there), the jump-over boxes' height, the four settings assets at the runner's paths and
// their animator states.
inline constexpr const char* kVaultTag = "Vault";
inline constexpr const char* kVaultOverTag = "VaultOver";
inline constexpr const char* kSlideTag = "Slide";
inline constexpr const char* kReachTag = "Reach";
// The bars are 0.2 thick: at 1.3 the sliding figure's head (its top about 1.15 up) passes under.
inline constexpr float kSlideBarHeight = 1.3f;
inline constexpr float kJumpBoxHeight = 0.4f;
void RegisterVaultSettings();
// "Vaulting", "Deep Jump", "Running Slide" (its speed times "AnimSpeed"), "Reach" and "Reach
// High" (tagged "Root"), each handing back to the locomotion blend.
void AddVaultStates(platform::AnimatorLayer& layer);
// Lanes running +z from `origin`: boxes to vault (x 0), low long boxes to jump over (x 3), bars to
// slide under (x 6) and blocks 0.9 and 1.4 high to reach onto (x 9, stairs down their far sides),
// each kind twice.
void BuildVaultSection(platform::World& world, platform::Vec3 origin);
// The jump section, the middle of its deck's back rim at `origin` (see jump_section.cpp): the deck
// (kJumpDeckHeight high, 8 wide along x, its front rim 3 along +z), poles tagged "Pole" at x − 2.5
// across the gap to a far deck, a lower terrace with ground spots at x + 2.5, and a gap between.
inline constexpr float kJumpDeckHeight = 0.9f;
void BuildJumpSection(platform::World& world, platform::Vec3 origin);
// The ledge section (see ledge_section.cpp), its ledges' faces in the plane z + 2 from `origin` on
// the ground, toward -z: two joined ledges kLedgeSectionLow high (x − 4 to 0) on a wall whose top
// behind the inner one is open, an upper ledge kLedgeSectionHigh high above the outer one; a
// ledge beside them across a gap (x + 0.8 to 2.8); an overhang kLedgeSectionOverhang high with no
// wall under it (x + 4 to 7). Its graph comes from BuildGrabGraphs.
inline constexpr float kLedgeSectionLow = 2.4f;
inline constexpr float kLedgeSectionHigh = 3.1f;
inline constexpr float kLedgeSectionOverhang = 2.5f;
void BuildLedgeSection(platform::World& world, platform::Vec3 origin);

// A solid painted box under `parent` between its local corners `lo` and `hi`, on `layer`.
platform::SceneObject& Slab(platform::World& world, platform::Transform& parent, const std::string& name,
                            platform::Vec3 lo, platform::Vec3 hi, int layer,
                            const std::shared_ptr<platform::Material>& paint);
// The drop section, the middle between its two decks' front rims at `origin` (see
// drop_section.cpp): a deck kDropStepHeight high at x + 3 and one kDropTowerHeight high at x − 3,
// each 4 wide and 2.5 deep behind the rim, stairs up their backs (the tower's reach back to
// z − 6.1), the yard open ahead along +z.
inline constexpr float kDropStepHeight = 1.0f;
inline constexpr float kDropTowerHeight = 3.0f;
void BuildDropSection(platform::World& world, platform::Vec3 origin);
// The controls of both schemes in a strip along the bottom of the view, sized for the screen.
void BuildControlsLine(platform::World& world);

void RegisterClimbing();
void RegisterCharacter();

// Points a rig made from the template at the character: both cameras follow `follow` (the
// character's root) and look at `lookAt` (a point on its body).
void SetCameraTarget(platform::SceneObject& rig, platform::Transform& follow, platform::Transform& lookAt);

}  // namespace content::climbing
