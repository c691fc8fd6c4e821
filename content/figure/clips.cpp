/*
 * Gathers the key-posed clips into one list, builds each into a playable clip once, and serves
 * them by name. The list and the map are made on first use and then kept for the program's life.
 * The controller and the blend tree both draw on that map, so they share the same built clips.
 */
#include "content/figure/clips.hpp"

#include <map>

namespace content::figure {

using platform::Vec3;

const std::vector<KeyClip>& Authored() {
  // The Add functions must not call Authored() or Clip(): re-entering a static's initializer is
  // undefined behaviour.
  static const std::vector<KeyClip> clips = [] {
    std::vector<KeyClip> out;
    AddGroundClips(out);
    AddLedgeClips(out);
    AddVaultClips(out);
    return out;
  }();
  return clips;
}

std::shared_ptr<const platform::AnimationClip> Clip(std::string_view name) {
  // std::less<> lets find() take the string_view without making a std::string.
  static const std::map<std::string, std::shared_ptr<const platform::AnimationClip>, std::less<>> built = [] {
    std::map<std::string, std::shared_ptr<const platform::AnimationClip>, std::less<>> out;
    // emplace keeps the first clip of a repeated name, so names must be unique.
    for (const KeyClip& c : Authored()) out.emplace(c.name(), c.Build());
    return out;
  }();
  const auto it = built.find(name);
  return it == built.end() ? nullptr : it->second;
}

float StrideSpeed(std::string_view name) {
  if (name == "Walk") return kWalkSpeed;
  if (name == "Run") return kRunSpeed;
  return 0.0f;
}

std::shared_ptr<platform::AnimatorController> MakeClipController() {
  return platform::AnimatorController::Make("Figure Clips", [](platform::AnimatorController& c) {
    for (std::string_view f : kCurveFloats) c.AddFloat(std::string(f));
    c.AddFloat("Velocity");
    platform::AnimatorLayer& layer = c.AddLayer("Base");
    layer.ikPass = true;
    for (const KeyClip& k : Authored()) layer.states.push_back({.name = k.name(), .clip = Clip(k.name())});
    layer.states.push_back({.name = kLocomotionState, .blend = LocomotionBlend("Velocity")});
  });
}

platform::BlendTree LocomotionBlend(std::string parameter, float walk, float run) {
  // With the default speeds, 2.45 lies midway between Walk at 1.3 and Run at 3.6.
  return {.parameter = std::move(parameter),
          .motions = {{.clip = Clip("Idle"), .threshold = 0.0f},
                      {.clip = Clip("Walk"), .threshold = walk},
                      {.clip = Clip("Run"), .threshold = run}}};
}

Pose StandingPose() {
  Pose p;
  p.hips = {0.0f, -0.012f, 0.0f};
  p[Bone::Spine] = {2.0f, 0.0f, 0.0f};
  p[Bone::Chest] = {-1.0f, 0.0f, 0.0f};
  p[Bone::Head] = {-1.0f, 0.0f, 0.0f};
  p[Bone::LeftUpperArm] = {-3.0f, 0.0f, -9.0f};
  p[Bone::LeftLowerArm] = {-14.0f, 0.0f, 0.0f};
  p[Bone::LeftHand] = {0.0f, 10.0f, 4.0f};
  p.Symmetric(Side::Left);
  // Feet go last, against the final hips; a caller that then shifts the hips plants them again, as
  // Idle does.
  PlantFeet(p);
  return p;
}

void PlantFeet(Pose& pose, float apart, float forward) {
  PlaceFoot(pose, Side::Left, {-apart, kAnkleHeight, forward}, 0.0f, -6.0f);
  PlaceFoot(pose, Side::Right, {apart, kAnkleHeight, forward}, 0.0f, 6.0f);
}

}  // namespace content::figure
