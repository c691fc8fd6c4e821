// Jumps and vaults, and the obstacle kit's stunned pose. The vault actions carry the body along
// their own paths, so these play in place; the reaches travel up onto the block by their root
// curves.
#include <cmath>

#include "content/figure/clips.hpp"

namespace content::figure {

using platform::Vec3;
namespace math = platform::math;

namespace {

constexpr float kTau = 2.0f * math::kPi;

Pose Tuck(float knees) {
  Pose p = FallPose(0.0f);
  p.hips = {0.0f, 0.1f, 0.0f};
  p[Bone::Spine] = {15.0f, 0.0f, 0.0f};
  p[Bone::LeftUpperLeg] = {-knees, 0.0f, -6.0f};
  p[Bone::LeftLowerLeg] = {knees * 1.3f, 0.0f, 0.0f};
  p[Bone::LeftUpperArm] = {-60.0f, 0.0f, -35.0f};
  p[Bone::LeftLowerArm] = {-40.0f, 0.0f, 0.0f};
  p[Bone::LeftFoot] = {10.0f, 0.0f, 0.0f};
  p.Symmetric(Side::Left);
  return p;
}

KeyClip PredictedJump() {
  KeyClip clip("Predicted Jump", 0.7f, false);
  Pose launch = Crouch(0.1f, 20.0f);
  launch[Bone::LeftUpperArm] = {-110.0f, 0.0f, -20.0f};
  launch[Bone::RightUpperArm] = {-110.0f, 0.0f, 20.0f};
  Pose land = FallPose(0.0f);
  land[Bone::LeftUpperLeg] = {-30.0f, 0.0f, -5.0f};
  land[Bone::RightUpperLeg] = {-30.0f, 0.0f, 5.0f};
  clip.Key(0.0f, Crouch(0.25f, 25.0f)).Key(0.15f, launch).Key(0.5f, Tuck(70.0f)).Key(1.0f, land);
  return clip;
}

// Crouched on a pole top, both feet on the one spot, arms out for balance.
KeyClip PoleStand() {
  KeyClip clip("Pole Stand", 2.0f, true);
  clip.Sample(4, [](float t) {
    const float wobble = std::sin(kTau * t);
    Pose p = Crouch(0.3f, 30.0f);
    p.hips += Vec3(0.015f * wobble, 0.0f, 0.0f);
    p[Bone::Spine] += Vec3(0.0f, 0.0f, -3.0f * wobble);
    p[Bone::LeftUpperArm] = {-30.0f, 0.0f, -75.0f + 8.0f * wobble};
    p[Bone::RightUpperArm] = {-30.0f, 0.0f, 75.0f + 8.0f * wobble};
    p[Bone::LeftLowerArm] = {-20.0f, 0.0f, 0.0f};
    p[Bone::RightLowerArm] = {-20.0f, 0.0f, 0.0f};
    PlaceFoot(p, Side::Left, {-0.065f, kAnkleHeight, -0.03f}, 0.0f, -12.0f);
    PlaceFoot(p, Side::Right, {0.065f, kAnkleHeight, 0.03f}, 0.0f, 12.0f);
    return p;
  });
  return clip;
}

// Over a waist-high block with the left hand on top; its weight curve brings the hand's goal in
// while it bears on the block. The root curve carries the figure over a block whose near face is
// 0.55 ahead (the vault action moves the body along its own path; the gallery plays the curve).
KeyClip Vaulting() {
  KeyClip clip("Vaulting", 1.2f, false);
  const Vec3 hand{-0.1f, 1.05f, 0.72f};
  const auto on_box = [&](Pose& p) {
    PlaceHand(p, Side::Left, hand - p.root, {-1.0f, 0.0f, -0.5f}, math::Euler(0.0f, 0.0f, 0.0f));
  };
  Pose start = Crouch(0.05f, 15.0f);
  Pose plant = Crouch(0.1f, 30.0f);
  plant.root = {0.0f, 0.0f, 0.32f};
  on_box(plant);
  // Over the top: knees tucked up, the body leaning onto the planted left arm, the right arm out.
  Pose over = Tuck(105.0f);
  over.root = {0.0f, 0.0f, 0.8f};
  over.hips = {0.15f, 0.35f, 0.0f};
  over[Bone::Hips] = {0.0f, 0.0f, 20.0f};
  over[Bone::Spine] = {25.0f, 0.0f, 15.0f};
  over[Bone::Chest] = {10.0f, 0.0f, 10.0f};
  over[Bone::Head] = {-20.0f, 0.0f, -25.0f};
  over[Bone::RightUpperArm] = {-20.0f, 0.0f, 75.0f};
  over[Bone::RightLowerArm] = {-20.0f, 0.0f, 0.0f};
  on_box(over);
  // The spring off the ground, knees coming up before the body reaches the block.
  Pose spring = Tuck(85.0f);
  spring.root = {0.0f, 0.0f, 0.52f};
  spring.hips = {0.05f, 0.3f, 0.0f};
  spring[Bone::Hips] = {0.0f, 0.0f, 10.0f};
  spring[Bone::Spine] = {30.0f, 0.0f, 8.0f};
  spring[Bone::RightUpperArm] = {-50.0f, 0.0f, 40.0f};
  on_box(spring);
  Pose past = FallPose(0.0f);
  past.root = {0.0f, 0.0f, 1.35f};
  past.hips = {0.1f, 0.1f, 0.0f};
  Pose land = Crouch(0.2f, 20.0f);
  land.root = {0.0f, 0.0f, 1.7f};
  clip.Key(0.0f, start).Key(0.25f, plant).Key(0.36f, spring).Key(0.5f, over).Key(0.75f, past).Key(1.0f, land);
  clip.Curve("VaultHandWeight", {{0.0f, 0.0f}, {0.2f, 0.0f}, {0.3f, 1.0f}, {0.5f, 1.0f}, {0.62f, 0.0f}, {1.0f, 0.0f}});
  return clip;
}

// Over the block in one leap, legs tucked high.
KeyClip DeepJump() {
  KeyClip clip("Deep Jump", 0.85f, false);
  Pose take_off = Crouch(0.15f, 20.0f);
  Pose stride = Tuck(40.0f);
  stride.root = {0.0f, 0.35f, 0.35f};
  stride[Bone::LeftUpperLeg] = {-85.0f, 0.0f, -4.0f};
  stride[Bone::LeftLowerLeg] = {30.0f, 0.0f, 0.0f};
  stride[Bone::RightUpperLeg] = {35.0f, 0.0f, 4.0f};
  stride[Bone::RightLowerLeg] = {70.0f, 0.0f, 0.0f};
  stride[Bone::LeftUpperArm] = {30.0f, 0.0f, -40.0f};
  stride[Bone::RightUpperArm] = {-70.0f, 0.0f, 40.0f};
  Pose tuck = Tuck(95.0f);
  tuck.root = {0.0f, 0.75f, 0.85f};
  Pose down = FallPose(0.0f);
  down.root = {0.0f, 0.35f, 1.4f};
  Pose land = Crouch(0.25f, 25.0f);
  land.root = {0.0f, 0.0f, 1.8f};
  clip.Key(0.0f, take_off).Key(0.2f, stride).Key(0.5f, tuck).Key(0.78f, down).Key(1.0f, land);
  return clip;
}

// Down on the left hip, the right leg leading straight, the left tucked under it, leaning back.
Pose Slide(float drift) {
  Pose p;
  p.hips = {0.0f, -0.62f, -0.1f};
  p[Bone::Hips] = {-35.0f, 0.0f, 12.0f};
  p[Bone::Spine] = {10.0f, 0.0f, -6.0f};
  p[Bone::Chest] = {8.0f, 0.0f, 0.0f};
  p[Bone::Head] = {15.0f, 0.0f, 0.0f};
  p[Bone::RightUpperLeg] = {-55.0f + drift, 0.0f, 6.0f};
  p[Bone::RightLowerLeg] = {8.0f, 0.0f, 0.0f};
  p[Bone::RightFoot] = {-10.0f, 0.0f, 0.0f};
  p[Bone::LeftUpperLeg] = {-30.0f, 0.0f, -30.0f};
  p[Bone::LeftLowerLeg] = {110.0f, 0.0f, 0.0f};
  p[Bone::LeftUpperArm] = {25.0f, 0.0f, -40.0f};
  p[Bone::LeftLowerArm] = {-15.0f, 0.0f, 0.0f};
  p[Bone::RightUpperArm] = {-50.0f, 0.0f, 45.0f};
  p[Bone::RightLowerArm] = {-40.0f, 0.0f, 0.0f};
  return p;
}

KeyClip RunningSlide() {
  KeyClip clip("Running Slide", 1.0f, false);
  // Four metres along the ground (the slide action scales its speed to the distance it covers).
  const auto along = [](Pose p, float z) {
    p.root = {0.0f, 0.0f, z};
    return p;
  };
  clip.Key(0.0f, Crouch(0.05f, 12.0f)).Key(0.15f, along(Crouch(0.3f, 10.0f), 0.75f));
  clip.Key(0.3f, along(Slide(0.0f), 1.4f)).Key(0.7f, along(Slide(-8.0f), 2.9f));
  clip.Key(0.85f, along(Crouch(0.35f, 25.0f), 3.5f)).Key(1.0f, along(Crouch(0.12f, 12.0f), 4.0f));
  return clip;
}

// Up onto a block `height` high: the hands go on top, a knee comes up and the figure stands on
// it, travelling up and `in` forward. The high one jumps for the top with the left hand first.
KeyClip Reach(const char* name, float height, float seconds, bool high) {
  KeyClip clip(name, seconds, false);
  const float in = 0.55f;
  Pose reach = Crouch(0.15f, 25.0f);
  reach.root = {0.0f, high ? 0.25f : 0.0f, 0.1f};
  PlaceHand(reach, Side::Left, Vec3(-0.2f, height + 0.09f, 0.45f) - reach.root, {-0.5f, 0.0f, -1.0f},
            math::Euler(-10.0f, 0.0f, 0.0f));
  PlaceHand(reach, Side::Right, Vec3(0.2f, height + (high ? 0.3f : 0.09f), 0.45f) - reach.root, {0.5f, 0.0f, -1.0f},
            math::Euler(-10.0f, 0.0f, 0.0f));
  Pose knee = Crouch(0.35f, 40.0f);
  knee.root = {0.0f, height - 0.45f, 0.3f};
  PlaceHand(knee, Side::Left, Vec3(-0.2f, height + 0.09f, 0.5f) - knee.root, {-0.5f, 0.0f, -1.0f});
  PlaceHand(knee, Side::Right, Vec3(0.2f, height + 0.09f, 0.5f) - knee.root, {0.5f, 0.0f, -1.0f});
  PlaceFoot(knee, Side::Left, Vec3(-0.12f, height + kAnkleHeight, 0.55f) - knee.root, 0.0f, 0.0f);
  PlaceFoot(knee, Side::Right, Vec3(0.12f, height - 0.3f, 0.35f) - knee.root, 30.0f, 0.0f);
  Pose up = Crouch(0.25f, 25.0f);
  up.root = {0.0f, height, in};
  Pose end = StandingPose();
  end.root = up.root;
  clip.Key(0.0f, StandingPose()).Key(0.25f, reach).Key(0.55f, knee).Key(0.8f, up).Key(1.0f, end);
  if (high) clip.Curve("ReachHandWeight", {{0.0f, 0.0f}, {0.15f, 1.0f}, {0.45f, 1.0f}, {0.6f, 0.0f}, {1.0f, 0.0f}});
  return clip;
}

// Dizzy after a hit: the head lolls round, arms hang loose, the knees give a little.
KeyClip Stunned() {
  KeyClip clip("Stunned", 1.6f, true);
  clip.Sample(8, [](float t) {
    const float c = std::cos(kTau * t), s = std::sin(kTau * t);
    Pose p = Crouch(0.08f, 8.0f);
    p.hips += Vec3(0.03f * s, 0.0f, 0.02f * c);
    p[Bone::Spine] = {6.0f + 4.0f * c, 0.0f, 5.0f * s};
    p[Bone::Neck] = {10.0f * c, 0.0f, 12.0f * s};
    p[Bone::Head] = {8.0f * c, 10.0f * s, 10.0f * s};
    p[Bone::LeftUpperArm] = {10.0f * s, 0.0f, -20.0f - 8.0f * c};
    p[Bone::RightUpperArm] = {-10.0f * s, 0.0f, 20.0f - 8.0f * c};
    p[Bone::LeftLowerArm] = {-25.0f, 0.0f, 0.0f};
    p[Bone::RightLowerArm] = {-25.0f, 0.0f, 0.0f};
    PlantFeet(p, 0.14f);
    return p;
  });
  return clip;
}

}  // namespace

void AddVaultClips(std::vector<KeyClip>& out) {
  out.push_back(PredictedJump());
  out.push_back(PoleStand());
  out.push_back(Vaulting());
  out.push_back(DeepJump());
  out.push_back(RunningSlide());
  out.push_back(Reach("Reach", 0.9f, 1.2f, false));
  out.push_back(Reach("Reach High", 1.4f, 1.5f, true));
  out.push_back(Stunned());
}

}  // namespace content::figure
