// Idle, walk and run, and the falls and landings around a jump. The walk and the run are worked
// out from where the feet go: each foot lies flat on the floor through its stance, sliding back
// under the hips at the stride speed, and swings forward in an arc; the legs reach for the feet.
#include <cmath>

#include "content/figure/clips.hpp"

namespace content::figure {

using platform::Vec3;
namespace math = platform::math;

namespace {

constexpr float kTau = 2.0f * math::kPi;

struct Gait {
  const char* name;
  float period;      // seconds per cycle, a step of each foot
  float speed;       // m/s
  float stance;      // share of the cycle a foot lies flat on the floor
  float drop;        // how much lower the hips ride than at rest
  float bob;         // rise and fall of the hips, twice a cycle
  float bobPhase;    // where in the stance the hips are highest (0: at touch-down)
  float lift;        // how high the ankle rises in the swing
  float toeOff;      // the foot's pitch after lift-off, toe down
  float heelStrike;  // the toe raised before touch-down
  float twist;       // hips' yaw either way
  float lean;        // the upper body's forward lean
  float armSwing;    // the upper arms' pitch either way
  float elbow;       // the forearms' bend
  float elbowSwing;  // more bend with the arm forward
  int keys;
};

// Where a foot is, in the figure's frame, at phase `phase` of its own cycle (0: touch-down).
struct FootAt {
  Vec3 ankle;
  float pitch;
  bool planted;
};

FootAt Foot(const Gait& g, float phase, float x) {
  const float span = g.speed * g.period * g.stance;
  if (phase < g.stance) {
    const float s = phase / g.stance;
    return {{x, kAnkleHeight, span * (0.5f - s)}, 0.0f, true};
  }
  const float u = (phase - g.stance) / (1.0f - g.stance);
  // Hermite from the back of the stance to its front, leaving and arriving at the ground's speed.
  const float m = -span * (1.0f - g.stance) / g.stance;
  const float u2 = u * u, u3 = u2 * u;
  const float z = (2 * u3 - 3 * u2 + 1) * (-0.5f * span) + (u3 - 2 * u2 + u) * m + (-2 * u3 + 3 * u2) * (0.5f * span) +
                  (u3 - u2) * m;
  const float wave = std::sin(kTau * u);
  const float pitch = u < 0.5f ? g.toeOff * wave : g.heelStrike * wave;
  // The toe or the heel clears the floor, whichever points down.
  const float rad = pitch * math::kDeg2Rad;
  const float clear =
      pitch > 0.0f ? 0.078f * std::cos(rad) + 0.19f * std::sin(rad) : 0.078f * std::cos(rad) + 0.08f * std::sin(-rad);
  const float y = std::max(kAnkleHeight + g.lift * std::sin(math::kPi * u), clear + 0.005f);
  return {{x, y, z}, pitch, false};
}

KeyClip Locomotion(const Gait& g) {
  KeyClip clip(g.name, g.period, true);
  clip.Sample(g.keys, [&](float t) {
    const float left = t, right = std::fmod(t + 0.5f, 1.0f);
    Pose p;
    const float twist = g.twist * std::cos(kTau * t);  // the left hip forward as the left foot lands
    p.hips = {0.012f * std::sin(kTau * t), -g.drop + g.bob * std::cos(2.0f * kTau * (t - g.bobPhase)), 0.0f};
    p[Bone::Hips] = {g.lean * 0.3f, -twist, 2.0f * std::sin(kTau * t)};
    p[Bone::Spine] = {g.lean * 0.35f, twist * 0.55f, -1.5f * std::sin(kTau * t)};
    p[Bone::Chest] = {g.lean * 0.35f, twist * 0.6f, 0.0f};
    p[Bone::Neck] = {-g.lean * 0.4f, 0.0f, 0.0f};
    p[Bone::Head] = {-g.lean * 0.5f, -twist * 0.1f, 0.0f};
    // The right arm swings forward with the left leg.
    const float swing = std::cos(kTau * t);
    p[Bone::RightUpperArm] = {-g.armSwing * swing, 0.0f, 8.0f};
    p[Bone::LeftUpperArm] = {g.armSwing * swing, 0.0f, -8.0f};
    p[Bone::RightLowerArm] = {-(g.elbow + g.elbowSwing * std::max(0.0f, swing)), 0.0f, 0.0f};
    p[Bone::LeftLowerArm] = {-(g.elbow + g.elbowSwing * std::max(0.0f, -swing)), 0.0f, 0.0f};
    p[Bone::LeftHand] = {-8.0f, 12.0f, 0.0f};
    p[Bone::RightHand] = {-8.0f, -12.0f, 0.0f};
    const FootAt l = Foot(g, left, -0.1f), r = Foot(g, right, 0.1f);
    PlaceFoot(p, Side::Left, l.ankle, l.pitch, -4.0f);
    PlaceFoot(p, Side::Right, r.ankle, r.pitch, 4.0f);
    return p;
  });
  // Each foot's curve reads 1 while it lies flat, 0 through its swing.
  clip.Curve("LeftFootCurve", {{0.0f, 1.0f}, {g.stance, 0.0f}, {1.0f, 0.0f}}, true);
  if (g.stance <= 0.5f) {
    clip.Curve("RightFootCurve", {{0.0f, 0.0f}, {0.5f, 1.0f}, {0.5f + g.stance, 0.0f}, {1.0f, 0.0f}}, true);
  } else {
    clip.Curve("RightFootCurve", {{0.0f, 1.0f}, {g.stance - 0.5f, 0.0f}, {0.5f, 1.0f}, {1.0f, 1.0f}}, true);
  }
  return clip;
}

KeyClip Idle() {
  KeyClip clip("Idle", 3.2f, true);
  clip.Sample(4, [](float t) {
    const float breath = std::sin(kTau * t);
    Pose p = StandingPose();
    p.hips += Vec3(0.008f * std::sin(kTau * t), -0.004f * (1.0f - breath), 0.0f);
    p[Bone::Chest] += Vec3(-1.5f * breath, 0.0f, 0.0f);
    p[Bone::Head] += Vec3(1.5f * breath, 3.0f * std::sin(kTau * t), 0.0f);
    p[Bone::LeftUpperArm] += Vec3(0.0f, 0.0f, -1.5f * breath);
    p[Bone::RightUpperArm] += Vec3(0.0f, 0.0f, 1.5f * breath);
    PlantFeet(p);
    return p;
  });
  clip.Curve("LeftFootCurve", {{0.0f, 1.0f}, {1.0f, 1.0f}}, true);
  clip.Curve("RightFootCurve", {{0.0f, 1.0f}, {1.0f, 1.0f}}, true);
  return clip;
}

}  // namespace

Pose FallPose(float flail) {
  Pose p;
  p.hips = {0.0f, 0.0f, 0.0f};
  p[Bone::Spine] = {-4.0f, 0.0f, 0.0f};
  p[Bone::Chest] = {-3.0f, 0.0f, 0.0f};
  p[Bone::Head] = {8.0f, 0.0f, 0.0f};
  p[Bone::LeftUpperArm] = {-20.0f - 10.0f * flail, 0.0f, -70.0f + 12.0f * flail};
  p[Bone::LeftLowerArm] = {-35.0f, 0.0f, 0.0f};
  p[Bone::RightUpperArm] = {-20.0f + 10.0f * flail, 0.0f, 70.0f + 12.0f * flail};
  p[Bone::RightLowerArm] = {-35.0f, 0.0f, 0.0f};
  p[Bone::LeftUpperLeg] = {-25.0f - 10.0f * flail, 0.0f, -4.0f};
  p[Bone::LeftLowerLeg] = {45.0f + 10.0f * flail, 0.0f, 0.0f};
  p[Bone::LeftFoot] = {-10.0f, 0.0f, 0.0f};
  p[Bone::RightUpperLeg] = {-10.0f + 10.0f * flail, 0.0f, 4.0f};
  p[Bone::RightLowerLeg] = {30.0f - 10.0f * flail, 0.0f, 0.0f};
  p[Bone::RightFoot] = {5.0f, 0.0f, 0.0f};
  return p;
}

namespace {

KeyClip Fall() {
  KeyClip clip("Fall", 0.9f, true);
  clip.Key(0.0f, FallPose(0.0f)).Key(0.25f, FallPose(1.0f)).Key(0.5f, FallPose(0.0f)).Key(0.75f, FallPose(-1.0f));
  clip.Key(1.0f, FallPose(0.0f));
  return clip;
}

}  // namespace

Pose Crouch(float down, float lean) {
  Pose p = StandingPose();
  p.hips = {0.0f, -down, -0.35f * down};
  p[Bone::Hips] = {lean * 0.6f, 0.0f, 0.0f};
  p[Bone::Spine] = {lean * 0.3f, 0.0f, 0.0f};
  p[Bone::Chest] = {lean * 0.2f, 0.0f, 0.0f};
  p[Bone::Head] = {-lean * 0.7f, 0.0f, 0.0f};
  p[Bone::LeftUpperArm] = {-25.0f, 0.0f, -18.0f};
  p[Bone::LeftLowerArm] = {-30.0f, 0.0f, 0.0f};
  p.Symmetric(Side::Left);
  PlantFeet(p, 0.13f);
  return p;
}

namespace {

KeyClip Land() {
  KeyClip clip("Land", 0.6f, false);
  // The feet stay where they touched down while the body sinks into a crouch and rises again;
  // keys close together keep the planted feet on the floor between them.
  clip.Sample(12, [](float t) {
    const float down = t < 0.25f ? 0.03f + 0.27f * math::SmoothStep(0.0f, 1.0f, t / 0.25f)
                                 : 0.3f * (1.0f - math::SmoothStep(0.0f, 1.0f, (t - 0.25f) / 0.75f));
    Pose p = Crouch(down, 100.0f * down);
    // The arms come down from the fall's balance.
    const float arms = 1.0f - math::SmoothStep(0.0f, 1.0f, t / 0.4f);
    p[Bone::LeftUpperArm] = {-25.0f, 0.0f, -18.0f - 45.0f * arms};
    p[Bone::RightUpperArm] = {-25.0f, 0.0f, 18.0f + 45.0f * arms};
    return p;
  });
  clip.Curve("LeftFootCurve", {{0.0f, 1.0f}, {1.0f, 1.0f}}, true);
  clip.Curve("RightFootCurve", {{0.0f, 1.0f}, {1.0f, 1.0f}}, true);
  return clip;
}

// Off a low edge: a small hop forward and down, arms out for balance. It plays in place; the
// jump's push and gravity carry the body.
KeyClip JumpDownSlow() {
  KeyClip clip("Jump Down Slow", 0.9f, false);
  Pose hop = Crouch(0.12f, 15.0f);
  Pose out = FallPose(0.5f);
  out[Bone::LeftUpperLeg] = {-35.0f, 0.0f, -4.0f};
  out[Bone::LeftLowerLeg] = {40.0f, 0.0f, 0.0f};
  Pose reach = FallPose(0.0f);
  reach[Bone::LeftUpperLeg] = {-20.0f, 0.0f, -4.0f};
  reach[Bone::RightUpperLeg] = {-15.0f, 0.0f, 4.0f};
  reach[Bone::RightLowerLeg] = {20.0f, 0.0f, 0.0f};
  clip.Key(0.0f, StandingPose()).Key(0.2f, hop).Key(0.45f, out).Key(1.0f, reach);
  return clip;
}

}  // namespace

void AddGroundClips(std::vector<KeyClip>& out) {
  out.push_back(Idle());
  // name, period, speed, stance, drop, bob, bobPhase, lift, toeOff, heelStrike, twist, lean,
  // armSwing, elbow, elbowSwing, keys
  out.push_back(Locomotion({"Walk", 1.0f, kWalkSpeed, 0.46f, 0.045f, 0.018f, 0.23f, 0.1f, 28.0f, 18.0f, 7.0f, 4.0f,
                            22.0f, 18.0f, 14.0f, 40}));
  out.push_back(Locomotion({"Run", 0.68f, kRunSpeed, 0.24f, 0.075f, 0.03f, 0.62f, 0.3f, 40.0f, 12.0f, 10.0f, 14.0f,
                            45.0f, 80.0f, 15.0f, 40}));
  out.push_back(Fall());
  out.push_back(Land());
  out.push_back(JumpDownSlow());
}

}  // namespace content::figure
