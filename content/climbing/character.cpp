// The climbing character: the humanoid figure on a rigid body with its two capsules and the
// character's seven components, and the animator controller its code drives.
#include <string>

#include "climbing/animation_character_controller.hpp"
#include "climbing/camera_controller.hpp"
#include "climbing/climb_controller.hpp"
#include "climbing/detection_character_controller.hpp"
#include "climbing/jump_prediction_controller.hpp"
#include "climbing/movement_character_controller.hpp"
#include "climbing/third_person_controller.hpp"
#include "climbing/vaulting_controller.hpp"
#include "content/climbing/climbing.hpp"
#include "content/figure/clips.hpp"
#include "content/figure/figure.hpp"
#include "platform/core/layers.hpp"
#include "platform/core/resources.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"

namespace content::climbing {
namespace {

using platform::AnimatorCondition;
using platform::ConditionMode;
using platform::SceneObject;
using platform::Vec3;

using Climbing::ClimbState;

constexpr float kRadius = 0.3f;
constexpr const char* kBracedHanging = "Braced.Hanging Movement";
constexpr const char* kFreeHanging = "Free.Hanging Movement";

void AddLedgeStates(platform::AnimatorLayer& layer);
// The capsules reach this far below the figure's origin, so the body rests with its origin just
// above the ground: the mover's and the feet's rays start there, and a ray that starts inside the
// ground finds nothing. The feet reach down the rest by their placement.
constexpr float kSkin = 0.01f;
// Where the hang clips hold the wrists and feet, from the ledge's top front edge.
constexpr float kWristOverTop = 0.03f;
constexpr float kFeetBelowHold = 0.55f - figure::kBracedLedgeHeight;

void BuildController(platform::AnimatorController& c) {
  for (std::string_view f : figure::kCurveFloats) c.AddFloat(std::string(f));
  c.AddFloat("Velocity");
  c.AddFloat("Horizontal");
  c.AddFloat("AnimSpeed", 1.0f);
  for (const char* b : {"Run", "Jump", "onAir", "Land", "Hanging", "Crouch", "PredictedJump"}) c.AddBool(b);
  c.AddBool("Released", true);
  c.AddInt("Climb State");

  platform::AnimatorLayer& layer = c.AddLayer("Base");
  layer.ikPass = true;
  // The blend's thresholds are the clips' stride speeds, so the mover's speed in m/s plays each
  // clip at the pace its feet cover the ground.
  layer.states.push_back({.name = figure::kLocomotionState, .blend = figure::LocomotionBlend("Velocity")});
  layer.states.push_back({.name = "Fall", .clip = figure::Clip("Fall")});
  layer.states.push_back({.name = "Land", .clip = figure::Clip("Land")});
  // The predicted jump: the facade cross-fades into it; it ends crouched on a pole top on
  // "Crouch", or back in locomotion once "PredictedJump" is cleared (a ground jump never sets it,
  // and its fall takes over through "onAir"). The way back waits for the clip's end, not a point
  // in it: a flight to a point outlasts the take-off, and a non-looping state passes a point
  // only once.
  layer.states.push_back({.name = "Predicted Jump", .clip = figure::Clip("Predicted Jump")});
  layer.states.push_back({.name = "Pole Stand", .clip = figure::Clip("Pole Stand")});
  // The fall, from the states a jump leaves the ground in, ahead of their own ways out. Not from
  // any state: a let-go sets "onAir" in the frame it leaves the hang, and the hang must hand over
  // to "Let Go", whose event gives the hub back. A flight to a point is airborne but not a fall:
  // "PredictedJump" holds the jump's own pose.
  for (const char* from : {figure::kLocomotionState, "Land", "Predicted Jump", "Pole Stand", "Jump Down Slow"})
    layer.transitions.push_back({.from = from,
                                 .to = "Fall",
                                 .conditions = {AnimatorCondition{ConditionMode::If, "onAir"},
                                                AnimatorCondition{ConditionMode::IfNot, "PredictedJump"}},
                                 .duration = 0.15f,
                                 .fixedDuration = true});
  layer.transitions.push_back({.from = "Predicted Jump",
                               .to = "Pole Stand",
                               .conditions = {AnimatorCondition{ConditionMode::If, "Crouch"},
                                              AnimatorCondition{ConditionMode::IfNot, "PredictedJump"}},
                               .duration = 0.1f,
                               .fixedDuration = true});
  layer.transitions.push_back({.from = "Predicted Jump",
                               .to = figure::kLocomotionState,
                               .conditions = {AnimatorCondition{ConditionMode::IfNot, "Crouch"},
                                              AnimatorCondition{ConditionMode::IfNot, "PredictedJump"}},
                               .hasExitTime = true,
                               .exitTime = 1.0f,
                               .duration = 0.1f});
  layer.transitions.push_back({.from = "Pole Stand",
                               .to = figure::kLocomotionState,
                               .conditions = {AnimatorCondition{ConditionMode::IfNot, "Crouch"}},
                               .duration = 0.1f,
                               .fixedDuration = true});
  layer.transitions.push_back({.from = "Fall",
                               .to = "Land",
                               .conditions = {AnimatorCondition{ConditionMode::If, "Land"}},
                               .duration = 0.05f,
                               .fixedDuration = true});
  layer.transitions.push_back(
      {.from = "Land", .to = figure::kLocomotionState, .hasExitTime = true, .exitTime = 0.8f, .duration = 0.2f});
  // The jump down from an edge: untagged, so the body stays under physics. Leaving the ground
  // hands it to "Fall" (above); a jump that never leaves the ground walks on.
  layer.states.push_back({.name = "Jump Down Slow", .clip = figure::Clip("Jump Down Slow")});
  layer.transitions.push_back(
      {.from = "Jump Down Slow", .to = figure::kLocomotionState, .hasExitTime = true, .exitTime = 0.9f, .duration = 0.1f});
  AddVaultStates(layer);
  AddLedgeStates(layer);
}

// A move that hands over to `to` at its end: the climbing code sees its arrival in that transition.
void Then(platform::AnimatorLayer& layer, const char* from, const char* to) {
  layer.transitions.push_back({.from = from, .to = to, .hasExitTime = true, .exitTime = 0.9f, .duration = 0.1f});
}

AnimatorCondition ClimbStateIs(ClimbState state) {
  return {ConditionMode::Equals, "Climb State", static_cast<float>(state)};
}

// The hang: the grabs and drops into it, sideways movement blended by "Horizontal" (its root
// motion carries the character along the ledge), the braced and free switch on "Climb State",
// the hops, the climb-ups and the let-go.
void AddLedgeStates(platform::AnimatorLayer& layer) {
  const auto hanging = [](const char* prefix) {
    return platform::BlendTree{.parameter = "Horizontal",
                               .motions = {{figure::Clip(std::string(prefix) + " Shimmy Left"), -1.0f},
                                           {figure::Clip(std::string(prefix) + " Idle"), 0.0f},
                                           {figure::Clip(std::string(prefix) + " Shimmy Right"), 1.0f}}};
  };
  layer.states.push_back({.name = "Hanging Movement", .tag = "Root", .group = "Braced", .blend = hanging("Braced Hang")});
  layer.states.push_back({.name = "Hanging Movement", .tag = "Root", .group = "Free", .blend = hanging("Free Hang")});
  for (const char* s : {"Idle To Braced Hang", "Idle To Freehang", "Braced To FreeHang", "Free Hang To Braced",
                        "Braced Hang Hop Right", "Braced Hang Hop Left", "Braced Hang Hop Up", "Braced Hang Hop Down",
                        "Let Go"})
    layer.states.push_back({.name = s, .clip = figure::Clip(s)});
  for (const char* s : {"Drop To Bracedhang", "Drop To Freehang"})
    layer.states.push_back({.name = s, .clip = figure::Clip(s), .tag = "Drop"});
  for (const char* s : {"Braced Hang To Crouch", "Freehang Climb"})
    layer.states.push_back({.name = s, .clip = figure::Clip(s), .tag = "Root"});

  Then(layer, "Idle To Braced Hang", kBracedHanging);
  Then(layer, "Drop To Bracedhang", kBracedHanging);
  Then(layer, "Free Hang To Braced", kBracedHanging);
  for (const char* hop : {"Braced Hang Hop Right", "Braced Hang Hop Left", "Braced Hang Hop Up", "Braced Hang Hop Down"})
    Then(layer, hop, kBracedHanging);
  Then(layer, "Idle To Freehang", kFreeHanging);
  Then(layer, "Drop To Freehang", kFreeHanging);
  Then(layer, "Braced To FreeHang", kFreeHanging);
  Then(layer, "Braced Hang To Crouch", figure::kLocomotionState);
  Then(layer, "Freehang Climb", figure::kLocomotionState);
  // The let-go falls when airborne; from a hang low enough to stand on the ground, it walks on.
  const AnimatorCondition airborne{ConditionMode::If, "onAir"};
  const AnimatorCondition standing{ConditionMode::IfNot, "onAir"};
  layer.transitions.push_back(
      {.from = "Let Go", .to = "Fall", .conditions = {airborne}, .hasExitTime = true, .exitTime = 0.9f, .duration = 0.1f});
  layer.transitions.push_back({.from = "Let Go",
                               .to = figure::kLocomotionState,
                               .conditions = {standing},
                               .hasExitTime = true,
                               .exitTime = 0.9f,
                               .duration = 0.1f});
  layer.transitions.push_back(
      {.from = kBracedHanging, .to = "Braced To FreeHang", .conditions = {ClimbStateIs(ClimbState::FHanging)}, .duration = 0.1f});
  layer.transitions.push_back(
      {.from = kFreeHanging, .to = "Free Hang To Braced", .conditions = {ClimbStateIs(ClimbState::BHanging)}, .duration = 0.1f});
  for (const char* from : {kBracedHanging, kFreeHanging})
    layer.transitions.push_back({.from = from,
                                 .to = "Let Go",
                                 .conditions = {AnimatorCondition{ConditionMode::IfNot, "Hanging"},
                                                ClimbStateIs(ClimbState::None)},
                                 .duration = 0.1f});
}

void BuildCharacter(SceneObject& root) {
  platform::World& world = root.world();
  root.tag = "Player";
  // No default-layer probe of the character's own finds its capsules.
  root.layer = platform::Layers::kIgnoreRaycast;

  const SceneObject& figureRoot = figure::BuildFigure(world, &root.transform());
  platform::HumanBoneMap map = figure::BoneMap();
  for (std::string& path : map.paths) path = figureRoot.name + "/" + path;
  auto& animator = root.AddComponent<platform::Animator>();
  animator.SetBoneMap(map);
  animator.SetController(ClimbingController());

  auto& body = root.AddComponent<platform::Rigidbody>();
  body.SetConstraints(platform::RigidbodyConstraints::FreezeRotation);
  body.SetFriction(0.0f);  // the mover drives it by its velocity
  auto& standing = root.AddComponent<platform::CapsuleCollider>();
  standing.SetRadius(kRadius);
  standing.SetHeight(1.8f);
  standing.SetCenter({0.0f, 0.9f - kSkin, 0.0f});
  auto& sliding = root.AddComponent<platform::CapsuleCollider>();
  sliding.SetRadius(kRadius);
  sliding.SetHeight(1.0f);
  sliding.SetCenter({0.0f, 0.5f - kSkin, 0.0f});
  sliding.SetEnabled(false);  // only its radius is read

  SceneObject& pivot = world.CreateObject(kFreeCameraPivot, &root.transform());
  // Where the cameras look: steady at chest height, not on a bone that bobs with the stride.
  world.CreateObject(kLookAt, &root.transform()).transform().SetLocalPosition({0.0f, 1.4f, 0.0f});

  // The facade first: its first frame finds the animator, which the mover's takes from it.
  root.AddComponent<Climbing::AnimationCharacterController>();
  auto& hub = *root.GetComponent<Climbing::ThirdPersonController>();
  hub.freeCamera = pivot.transform();
  hub.normalCapsuleCollider = standing;
  hub.slidingCapsuleCollider = sliding;

  auto& mover = *root.GetComponent<Climbing::MovementCharacterController>();
  mover.walkSpeed = figure::kWalkSpeed;
  mover.JogSpeed = 0.5f * (figure::kWalkSpeed + figure::kRunSpeed);
  mover.RunSpeed = figure::kRunSpeed;
  mover.fallForce = 2.0f;

  root.GetComponent<Climbing::VaultingController>()->vaultActions =
      Climbing::VaultActions::Vault_Obstacle | Climbing::VaultActions::Vault_Over | Climbing::VaultActions::Slide |
      Climbing::VaultActions::Reach | Climbing::VaultActions::Climb_Ledge | Climbing::VaultActions::Jump_Prediction |
      Climbing::VaultActions::Vault_Down;

  auto& probes = *root.GetComponent<Climbing::DetectionCharacterController>();
  probes.ledgeLayer = platform::LayerMask::Layer(kLedgeLayer);
  probes.climbLayer = platform::LayerMask::Layer(kClimbLayer);
  probes.OriginLedgeRay = {0.0f, 0.9f, 0.0f};
  // The wall test of a grab: from 0.3 out from the hold's face at the braced feet's height
  // (the hang's feet stand 1.4 below the ledge top), into the wall.
  probes.OriginFeetRay = {0.0f, kFeetBelowHold, -0.3f};

  // The hang clips hold each wrist 3 cm above the ledge top and 3 cm in over its edge: the
  // grab, hop and drop matches bring the left wrist there.
  auto& climb = root.AddComponent<Climbing::ClimbController>();
  using platform::HumanBodyBones;
  climb.LHand = animator.GetBoneTransform(HumanBodyBones::LeftHand);
  climb.RHand = animator.GetBoneTransform(HumanBodyBones::RightHand);
  climb.LFoot = animator.GetBoneTransform(HumanBodyBones::LeftFoot);
  climb.RFoot = animator.GetBoneTransform(HumanBodyBones::RightFoot);
  climb.BracedHangOffset = {0.0f, kWristOverTop, kWristOverTop};
  climb.FreeHangOffset = {0.0f, kWristOverTop, kWristOverTop};
  // The hands' probes start 2 cm below the top, 15 cm behind the wrists: slanting down, the
  // contact probes meet the face at the edge, as do the sideways and the wall-distance probes.
  climb.originHandIKBracedOffset = {0.0f, figure::kBracedLedgeHeight - 0.02f, -0.15f};
  climb.originHandIKFreeOffset = {0.0f, figure::kFreeLedgeHeight - 0.02f, -0.15f};
  // The room probe above the hold casts down from 0.5 over the top: it must reach further.
  climb.IKHandRayLength = 0.6f;
  // The braced feet stand 0.15 off the ledge's face; their probes start 0.3 further back and
  // reach a wall up to 0.5 off the feet.
  climb.originFootIKOffset = {0.0f, 0.0f, -0.3f};
  climb.IKFootRayLength = 0.8f;
  root.AddComponent<Climbing::JumpPredictionController>();
}

}  // namespace

std::shared_ptr<const platform::AnimatorController> ClimbingController() {
  static const std::shared_ptr<const platform::AnimatorController> controller =
      platform::AnimatorController::Make("Climbing", BuildController);
  return controller;
}

void AttachCharacter(SceneObject& character, SceneObject& rig) {
  auto& hub = *character.GetComponent<Climbing::ThirdPersonController>();
  if (platform::Transform* main = rig.transform().Find(kMainCamera)) hub.mainCamera = *main;
  if (platform::Transform* freeLook = rig.transform().Find(kFreeLookCamera))
    hub.cameraController = freeLook->GetComponent<Climbing::CameraController>();
  platform::Transform* lookAt = character.transform().Find(kLookAt);
  SetCameraTarget(rig, character.transform(), lookAt != nullptr ? *lookAt : character.transform());
}

void RegisterCharacter() { platform::Resources::AddTemplate(kCharacter, BuildCharacter); }

}  // namespace content::climbing
