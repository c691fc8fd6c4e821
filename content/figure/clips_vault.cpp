// Jumps and vaults, and the obstacle kit's stunned pose. The vault actions carry the body along
// their own paths, so these play in place; the reaches travel up onto the block by their root
// curves.
#include <cmath>
#include <initializer_list>
#include <utility>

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

// A value eased from key to key through (normalized time, value) pairs.
template <class T>
T Eased(std::initializer_list<std::pair<float, T>> keys, float t) {
  const auto* k = keys.begin();
  if (t <= k->first) return k->second;
  for (; k + 1 != keys.end(); ++k)
    if (t <= (k + 1)->first) {
      const float f = math::SmoothStep(0.0f, 1.0f, (t - k->first) / ((k + 1)->first - k->first));
      return k->second + ((k + 1)->second - k->second) * f;
    }
  return k->second;
}

// The vault move holds the body at its start for a tenth of its progress, then carries it level
// and at an even pace to its landing, the yard box's 0.4 depth and 1.2 beyond; the clip's root
// curve is that carry, and the feet and the planted hand are placed along it, so the figure
// clears a waist-high box whose near face is from 0.4 to 0.95 ahead of the start.
constexpr float kVaultSeconds = 1.2f;
constexpr float kVaultHold = 0.1f;
constexpr float kVaultCarry = 1.6f;

float VaultCarry(float t) {
  const float progress = t * kVaultSeconds / (kVaultSeconds - kVaultHold) - kVaultHold;
  return kVaultCarry * math::Clamp01(progress);
}

// Over a waist-high block with the left hand on top: a spring with the hips back, the knees
// pulled up to the chest and the heels under the seat, the tuck carried over the top on the
// planted left arm, the legs shooting on past the far side and the body coming down onto them.
// The weight curve brings the hand's goal in while it bears on the block.
KeyClip Vaulting() {
  KeyClip clip("Vaulting", kVaultSeconds, false);
  using V = std::pair<float, Vec3>;
  using F = std::pair<float, float>;
  clip.Sample(60, [](float t) {
    const Vec3 carry{0.0f, 0.0f, VaultCarry(t)};
    Pose p = Crouch(0.05f, 15.0f);
    p.root = carry;
    p.hips = Eased<Vec3>({V{0.0f, {0.0f, -0.05f, 0.0f}},
                          V{0.14f, {0.0f, -0.2f, -0.12f}},
                          V{0.3f, {0.02f, 0.28f, -0.3f}},
                          V{0.5f, {0.03f, 0.32f, -0.2f}},
                          V{0.7f, {0.06f, 0.36f, 0.15f}},
                          V{0.88f, {0.0f, -0.2f, 0.0f}},
                          V{1.0f, {0.0f, -0.12f, -0.04f}}},
                         t);
    const float lean = Eased<float>({F{0.0f, 15.0f}, F{0.14f, 35.0f}, F{0.3f, 50.0f}, F{0.55f, 45.0f},
                                     F{0.75f, 10.0f}, F{0.88f, 25.0f}, F{1.0f, 15.0f}},
                                    t);
    const float roll = Eased<float>({F{0.0f, 0.0f}, F{0.25f, 24.0f}, F{0.6f, 24.0f}, F{0.8f, 0.0f}}, t);
    p[Bone::Hips] = {lean * 0.5f, 0.0f, roll * 0.5f};
    p[Bone::Spine] = {lean * 0.3f, 0.0f, roll};
    p[Bone::Chest] = {lean * 0.2f, 0.0f, roll * 0.5f};
    p[Bone::Head] = {-lean * 0.7f, 0.0f, -roll * 1.5f};
    // The right arm out for balance while the left bears on the block.
    const float out = Eased<float>({F{0.0f, 0.0f}, F{0.2f, 1.0f}, F{0.7f, 1.0f}, F{0.9f, 0.0f}}, t);
    p[Bone::RightUpperArm] = Vec3(-25.0f, 0.0f, 18.0f) + out * Vec3(35.0f, 0.0f, 42.0f);
    p[Bone::RightLowerArm] = {-30.0f - 15.0f * out, 0.0f, 0.0f};
    // The ankles' path from where the move starts, left then right: planted, up behind the near face
    // while the knees come up, over its top, and down beyond its far side.
    const auto ankle = [&](float side, float stagger) {
      return Eased<Vec3>({V{0.0f, {0.12f * side, kAnkleHeight, -0.04f}},
                          V{0.16f, {0.12f * side, kAnkleHeight, -0.06f}},
                          V{0.3f, {0.1f * side, 1.12f, -0.1f + stagger}},
                          V{0.42f, {0.09f * side, 1.2f, 0.45f + stagger}},
                          V{0.55f, {0.09f * side, 1.2f, 0.95f + stagger}},
                          V{0.7f, {0.11f * side, 1.15f, 1.6f + stagger}},
                          V{0.86f, {0.13f * side, kAnkleHeight, 1.66f + stagger}},
                          V{1.0f, {0.13f * side, kAnkleHeight, 1.66f + stagger}}},
                         t) -
             carry;
    };
    const float toe = Eased<float>({F{0.0f, 0.0f}, F{0.16f, 0.0f}, F{0.3f, 10.0f}, F{0.7f, 10.0f}, F{0.86f, 0.0f}}, t);
    // The knees part as they come up, so they rise beside the body rather than into the box.
    const float splay = 6.0f + 20.0f * math::Clamp01(toe / 10.0f);
    PlaceFoot(p, Side::Left, ankle(-1.0f, 0.0f), toe, -splay);
    PlaceFoot(p, Side::Right, ankle(1.0f, 0.05f), toe, splay);
    // The left hand reaches for the block's top, bears on it, and lets go as the legs pass.
    const float plant = Eased<float>({F{0.0f, 0.0f}, F{0.2f, 1.0f}, F{0.55f, 1.0f}, F{0.68f, 0.0f}}, t);
    if (plant > 0.0f) {
      const Vec3 free = Solve(p)[Index(Bone::LeftHand)].position;
      const Vec3 onTop = Vec3(-0.25f, 1.04f, 0.55f) - carry;
      PlaceHand(p, Side::Left, free + (onTop - free) * plant, {-1.0f, 0.0f, -0.5f});
    }
    return p;
  });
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
