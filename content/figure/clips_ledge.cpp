// The ledge clips: getting into a hang from below and from above, the braced and free hangs with
// their shimmies, the switch between them, the hops, the climbs up and the let-go. Hands that
// hold the ledge are placed on it by reaching for the grip, so they stay on the edge while the
// body moves or the root travels.
#include <cmath>

#include "content/figure/clips.hpp"

namespace content::figure {

using platform::Quat;
using platform::Vec3;
namespace math = platform::math;

namespace {

constexpr float kTau = 2.0f * math::kPi;
constexpr float kGripApart = 0.2f;

struct Ledge {
  float height, wall;
  bool braced;  // the feet find the wall under the hold
};
constexpr Ledge kBraced{kBracedLedgeHeight, kBracedWallDistance, true};
constexpr Ledge kFree{kFreeLedgeHeight, kFreeWallDistance, false};

Quat GripRotation() { return math::Euler(-60.0f, 0.0f, 0.0f); }

// The wrist over the edge at sideways position x (figure space, root travel taken off).
Vec3 Grip(const Ledge& l, float x) { return {x, l.height + 0.03f, l.wall + 0.03f}; }

void HoldLedge(Pose& p, const Ledge& l, float left_x, float right_x) {
  const Vec3 lift = p.root;
  PlaceHand(p, Side::Left, Grip(l, left_x) - lift, {-0.6f, -0.3f, -1.0f}, GripRotation());
  PlaceHand(p, Side::Right, Grip(l, right_x) - lift, {0.6f, -0.3f, -1.0f}, GripRotation());
}

// Hanging with the feet against the wall, knees out, the body `sway` to the side.
Pose Braced(float sway = 0.0f, float left_x = -kGripApart, float right_x = kGripApart) {
  Pose p;
  p.hips = {sway, 0.23f, -0.08f};
  p[Bone::Hips] = {-8.0f, 0.0f, 0.0f};
  p[Bone::Spine] = {14.0f, 0.0f, 0.0f};
  p[Bone::Chest] = {12.0f, 0.0f, 0.0f};
  p[Bone::Neck] = {-12.0f, 0.0f, 0.0f};
  p[Bone::Head] = {-14.0f, 0.0f, 0.0f};
  HoldLedge(p, kBraced, left_x + p.root.x, right_x + p.root.x);
  Reach(p, Leg(Side::Left), {-0.17f, 0.58f, kBraced.wall - 0.15f}, {-0.8f, 0.3f, 1.0f},
        math::Euler(-65.0f, -10.0f, 0.0f));
  Reach(p, Leg(Side::Right), {0.17f, 0.52f, kBraced.wall - 0.15f}, {0.8f, 0.3f, 1.0f},
        math::Euler(-65.0f, 10.0f, 0.0f));
  return p;
}

// Hanging from straight arms, legs loose below.
Pose Free(float swing = 0.0f, float left_x = -kGripApart, float right_x = kGripApart) {
  Pose p;
  p.hips = {0.0f, 0.13f, -0.03f + 0.03f * swing};
  p[Bone::Hips] = {-3.0f * swing, 0.0f, 0.0f};
  p[Bone::Spine] = {3.0f, 0.0f, 0.0f};
  p[Bone::Chest] = {2.0f, 0.0f, 0.0f};
  p[Bone::Head] = {-8.0f, 0.0f, 0.0f};
  HoldLedge(p, kFree, left_x + p.root.x, right_x + p.root.x);
  p[Bone::LeftUpperLeg] = {-12.0f - 6.0f * swing, 0.0f, -3.0f};
  p[Bone::LeftLowerLeg] = {18.0f, 0.0f, 0.0f};
  p[Bone::LeftFoot] = {25.0f, 0.0f, 0.0f};
  p[Bone::RightUpperLeg] = {-4.0f + 6.0f * swing, 0.0f, 3.0f};
  p[Bone::RightLowerLeg] = {10.0f, 0.0f, 0.0f};
  p[Bone::RightFoot] = {25.0f, 0.0f, 0.0f};
  return p;
}

Pose Hang(const Ledge& l, float sway = 0.0f) { return l.braced ? Braced(sway) : Free(sway); }

KeyClip HangIdle(const char* name, const Ledge& l) {
  KeyClip clip(name, 2.4f, true);
  clip.Sample(4, [&](float t) { return Hang(l, (l.braced ? 0.015f : 1.0f) * std::sin(kTau * t)); });
  clip.Curve("LHandCurve", {{0.0f, 1.0f}, {1.0f, 1.0f}}, true);
  clip.Curve("RHandCurve", {{0.0f, 1.0f}, {1.0f, 1.0f}}, true);
  return clip;
}

// Hand over hand to the right, `step` metres a cycle: the right hand reaches out while the
// left holds, then the left follows. The root travels sideways with the hands.
KeyClip ShimmyRight(const char* name, const Ledge& l) {
  constexpr float kStep = 0.3f;
  constexpr int kKeys = 12;
  KeyClip clip(name, 1.0f, true);
  clip.Sample(kKeys, [&](float t) {
    const float root = kStep * t;
    // World grips: the right moves over the first half, the left over the second.
    const float r = kGripApart + kStep * math::SmoothStep(0.0f, 1.0f, std::min(1.0f, 2.0f * t));
    const float lx = -kGripApart + kStep * math::SmoothStep(0.0f, 1.0f, std::max(0.0f, 2.0f * t - 1.0f));
    const float sway = 0.02f * std::sin(kTau * t);
    Pose p = l.braced ? Braced(sway) : Free(0.3f * std::sin(kTau * t));
    p.root = {root, 0.0f, 0.0f};
    // The moving hand lifts a little off the edge.
    HoldLedge(p, l, lx, r);
    if (t > 0.0f && t < 0.5f)
      PlaceHand(p, Side::Right, Grip(l, r) - p.root + Vec3(0.0f, 0.06f * std::sin(kTau * t), 0.0f),
                {0.6f, -0.3f, -1.0f}, GripRotation());
    if (t > 0.5f && t < 1.0f)
      PlaceHand(p, Side::Left, Grip(l, lx) - p.root + Vec3(0.0f, -0.06f * std::sin(kTau * t), 0.0f),
                {-0.6f, -0.3f, -1.0f}, GripRotation());
    return p;
  });
  clip.Curve("RHandCurve", {{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 1.0f}}, true);
  clip.Curve("LHandCurve", {{0.0f, 1.0f}, {0.5f, 0.0f}, {1.0f, 0.0f}}, true);
  return clip;
}

// From standing to a hang: a crouch, a jump with the arms up, the catch at `catch_at` (where the
// climbing code's match lands the left hand), then the body settles.
KeyClip IdleToHang(const char* name, const Ledge& l) {
  KeyClip clip(name, 1.3f, false);
  Pose reach = StandingPose();
  reach.hips = {0.0f, 0.04f, 0.0f};
  reach[Bone::Spine] = {-4.0f, 0.0f, 0.0f};
  PlaceHand(reach, Side::Left, {-0.22f, 2.05f, 0.25f}, {-0.5f, 0.0f, -1.0f}, GripRotation());
  PlaceHand(reach, Side::Right, {0.22f, 2.05f, 0.25f}, {0.5f, 0.0f, -1.0f}, GripRotation());
  reach[Bone::LeftUpperLeg] = {-10.0f, 0.0f, -3.0f};
  reach[Bone::LeftLowerLeg] = {25.0f, 0.0f, 0.0f};
  reach[Bone::LeftFoot] = {35.0f, 0.0f, 0.0f};
  reach.Symmetric(Side::Left);
  Pose caught = Hang(l, l.braced ? 0.0f : 1.0f);
  clip.Key(0.0f, StandingPose()).Key(0.2f, Crouch(0.22f, 25.0f)).Key(0.4f, reach).Key(0.56f, caught);
  clip.Key(0.75f, Hang(l, l.braced ? 0.01f : -0.6f)).Key(1.0f, Hang(l));
  return clip;
}

// From standing at the edge, facing out over the drop: a crouch, a step off and down; from 0.3 the
// climbing code turns the body to the wall, and the hands take the ledge by 0.45. The root steps
// 0.55 out (from 0.25 short of the edge to the hang's distance past it) and drops by the hang's
// height.
KeyClip DropToHang(const char* name, const Ledge& l) {
  KeyClip clip(name, 1.4f, false);
  Pose crouch = Crouch(0.35f, 35.0f);
  PlaceHand(crouch, Side::Left, {-0.25f, 0.12f, 0.3f}, {-0.5f, 0.0f, -1.0f});
  PlaceHand(crouch, Side::Right, {0.25f, 0.12f, 0.3f}, {0.5f, 0.0f, -1.0f});
  Pose off = FallPose(0.3f);
  off.root = {0.0f, -0.6f, 0.55f};
  clip.Key(0.0f, StandingPose()).Key(0.15f, crouch).Key(0.3f, off);
  // Caught at 0.45 and held a moment (a flat key, so the hand stops on the edge); a braced body
  // then sinks a little onto its bent arms and back (straight arms cannot give).
  const float sink = l.braced ? 0.03f : 0.0f;
  for (float t : {0.45f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f}) {
    Pose hang = Hang(l);
    hang.hips += Vec3(0.0f, -sink * std::sin(math::kPi * std::max(0.0f, t - 0.5f) / 0.5f), 0.0f);
    HoldLedge(hang, l, -kGripApart, kGripApart);
    hang.root = {0.0f, -l.height, 0.55f};
    clip.Key(t, hang);
  }
  return clip;
}

// Between the braced and the free hang on the same edge: the body settles to the other hang's
// height and distance from the wall while the hands stay where they hold (the climbing code
// matches the left hand at the start), so the root travels by the difference.
KeyClip SwitchHang(const char* name, const Ledge& from, const Ledge& to) {
  KeyClip clip(name, 0.6f, false);
  clip.Sample(6, [&](float t) {
    const float s = math::SmoothStep(0.0f, 1.0f, t / 0.7f);
    const Ledge at{math::Lerp(from.height, to.height, s), math::Lerp(from.wall, to.wall, s), to.braced};
    Pose p = t == 0.0f ? Hang(from) : Hang(to, to.braced ? 0.0f : 0.8f * std::sin(math::kPi * t));
    HoldLedge(p, at, -kGripApart, kGripApart);
    p.root = Grip(from, 0.0f) - Grip(at, 0.0f);
    return p;
  });
  return clip;
}

// A hop to a neighbouring hold, travelling `by` in the ledge's plane: a gather, the flight
// between `start` and `end` (the climbing code's match window), the catch and settle.
KeyClip Hop(const char* name, Vec3 by, float start, float end) {
  KeyClip clip(name, 1.1f, false);
  Pose gather = Braced();
  gather.hips += Vec3(-0.2f * by.x, -0.1f, -0.05f);
  HoldLedge(gather, kBraced, -kGripApart, kGripApart);
  Pose fly = Free();
  fly.root = by * 0.5f;
  fly[Bone::Spine] = {-5.0f, 0.0f, -10.0f * by.x};
  PlaceHand(fly, Side::Left, Grip(kBraced, -kGripApart) + Vec3(0.08f * by.x, 0.15f, -0.05f), {-0.6f, -0.3f, -1.0f},
            GripRotation());
  PlaceHand(fly, Side::Right, Grip(kBraced, kGripApart) + Vec3(0.08f * by.x, 0.15f, -0.05f), {0.6f, -0.3f, -1.0f},
            GripRotation());
  Pose caught = Braced();
  Pose settle = caught;
  settle.hips += Vec3(0.0f, -0.04f, 0.0f);
  HoldLedge(settle, kBraced, -kGripApart, kGripApart);
  caught.root = settle.root = by;
  clip.Key(0.0f, Braced()).Key(start, gather).Key(0.5f * (start + end), fly).Key(end, caught);
  clip.Key(std::min(1.0f, end + 0.25f), settle).Key(1.0f, caught);
  return clip;
}

// Up and over the edge: a pull up, the mantle with the hands pressing on top, a knee onto the
// ledge and the feet onto it, ending crouched (or standing) on top. The root travels up by the
// ledge's height and in over the edge; `EnableController` and `EnableIKSolver` fire at the end.
KeyClip ClimbUp(const char* name, const Ledge& l, Side first_foot, bool stand) {
  KeyClip clip(name, 2.0f, false);
  const float in = l.wall + 0.3f;
  const Vec3 top{0.0f, l.height, in};
  auto on_ledge = [&](Pose& p, float reach_z) {
    // Hands pressing down on top of the ledge.
    PlaceHand(p, Side::Left, Vec3(-0.22f, l.height + 0.09f, l.wall + reach_z) - p.root, {-0.5f, 0.0f, -1.0f},
              math::Euler(-10.0f, 0.0f, 0.0f));
    PlaceHand(p, Side::Right, Vec3(0.22f, l.height + 0.09f, l.wall + reach_z) - p.root, {0.5f, 0.0f, -1.0f},
              math::Euler(-10.0f, 0.0f, 0.0f));
  };
  Pose pull = Hang(l);
  pull.root = {0.0f, 0.45f, 0.0f};
  pull.hips += Vec3(0.0f, 0.0f, 0.05f);
  pull[Bone::Spine] = {20.0f, 0.0f, 0.0f};
  HoldLedge(pull, l, -kGripApart, kGripApart);
  Pose mantle = Crouch(0.3f, 45.0f);
  mantle.root = {0.0f, l.height - 0.55f, l.wall - 0.05f};
  on_ledge(mantle, 0.12f);
  const Limb lead = Leg(first_foot);
  const float lead_x = first_foot == Side::Left ? -0.12f : 0.12f;
  Reach(mantle, lead, Vec3(lead_x, l.height + 0.15f, l.wall + 0.05f) - mantle.root, {lead_x, 0.3f, 1.0f},
        math::Euler(0.0f, 0.0f, 0.0f));
  Reach(mantle, Leg(first_foot == Side::Left ? Side::Right : Side::Left),
        Vec3(-lead_x, l.height - 0.75f, l.wall - 0.35f) - mantle.root, {-lead_x, -1.0f, 0.3f},
        math::Euler(30.0f, 0.0f, 0.0f));
  Pose kneel = Crouch(0.38f, 40.0f);
  kneel.root = {0.0f, l.height, in - 0.12f};
  on_ledge(kneel, 0.35f);
  Reach(kneel, lead, Vec3(lead_x, kAnkleHeight, 0.05f), {lead_x, 0.3f, 1.0f}, math::Euler(0.0f, 0.0f, 0.0f));
  Reach(kneel, Leg(first_foot == Side::Left ? Side::Right : Side::Left), {-lead_x, 0.25f, -0.3f}, {-lead_x, 0.0f, 1.0f},
        math::Euler(40.0f, 0.0f, 0.0f));
  Pose crouched = Crouch(0.3f, 30.0f);
  crouched.root = top;
  Pose end = stand ? StandingPose() : crouched;
  end.root = top;
  clip.Key(0.0f, Hang(l)).Key(0.25f, pull).Key(0.5f, mantle).Key(0.7f, kneel);
  clip.Key(0.85f, crouched).Key(1.0f, end);
  clip.Event(1.0f, "EnableController").Event(1.0f, "EnableIKSolver");
  return clip;
}

// Hands off the ledge: the body drops away, arms up; the controller comes back as the hands leave.
KeyClip LetGo() {
  KeyClip clip("Let Go", 0.7f, false);
  Pose off = Braced();
  off.hips += Vec3(0.0f, -0.05f, -0.05f);
  PlaceHand(off, Side::Left, Grip(kBraced, -0.25f) + Vec3(0.0f, 0.02f, -0.12f), {-0.6f, -0.3f, -1.0f});
  PlaceHand(off, Side::Right, Grip(kBraced, 0.25f) + Vec3(0.0f, 0.02f, -0.12f), {0.6f, -0.3f, -1.0f});
  Pose falling = Free();
  falling.root = {0.0f, -0.6f, -0.1f};
  PlaceHand(falling, Side::Left, {-0.35f, 1.95f, 0.0f}, {-1.0f, 0.0f, -0.5f});
  PlaceHand(falling, Side::Right, {0.35f, 1.95f, 0.0f}, {1.0f, 0.0f, -0.5f});
  clip.Key(0.0f, Braced()).Key(0.25f, off).Key(1.0f, falling);
  clip.Event(0.25f, "EnableController");
  return clip;
}

}  // namespace

void AddLedgeClips(std::vector<KeyClip>& out) {
  out.push_back(HangIdle("Braced Hang Idle", kBraced));
  out.push_back(ShimmyRight("Braced Hang Shimmy Right", kBraced));
  out.push_back(out.back().Mirrored("Braced Hang Shimmy Left"));
  out.push_back(HangIdle("Free Hang Idle", kFree));
  out.push_back(ShimmyRight("Free Hang Shimmy Right", kFree));
  out.push_back(out.back().Mirrored("Free Hang Shimmy Left"));
  out.push_back(IdleToHang("Idle To Braced Hang", kBraced));
  out.push_back(IdleToHang("Idle To Freehang", kFree));
  out.push_back(DropToHang("Drop To Bracedhang", kBraced));
  out.push_back(DropToHang("Drop To Freehang", kFree));
  out.push_back(SwitchHang("Braced To FreeHang", kBraced, kFree));
  out.push_back(SwitchHang("Free Hang To Braced", kFree, kBraced));
  out.push_back(Hop("Braced Hang Hop Right", {0.6f, 0.0f, 0.0f}, 0.2f, 0.49f));
  out.push_back(out.back().Mirrored("Braced Hang Hop Left"));
  out.push_back(Hop("Braced Hang Hop Up", {0.0f, 0.6f, 0.0f}, 0.3f, 0.48f));
  out.push_back(Hop("Braced Hang Hop Down", {0.0f, -0.6f, 0.0f}, 0.3f, 0.7f));
  out.push_back(ClimbUp("Braced Hang To Crouch", kBraced, Side::Left, false));
  out.push_back(ClimbUp("Freehang Climb", kFree, Side::Right, true));
  out.push_back(LetGo());
}

}  // namespace content::figure
