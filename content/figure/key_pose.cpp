/*
 * Turns hand-written poses into animation curves and provides the limb solving used to write them.
 * A Pose holds local Euler angles; Solve runs them down the skeleton into figure-space frames, and
 * Reach uses those frames to aim a limb, writing Euler angles back into the same pose. KeyClip
 * gathers finished poses by normalized time, and Build converts them to quaternion, position and
 * float curves in seconds, with SmoothKeys choosing the tangents. Since Reach starts from the pose
 * as it stands, hips and trunk must be set before hands and feet are placed.
 */
#include "content/figure/key_pose.hpp"

#include <algorithm>
#include <cmath>

namespace content::figure {

using platform::Quat;
using platform::Vec3;
namespace math = platform::math;

namespace {

// A reflection through the x = 0 plane keeps pitch and turns yaw and roll the other way.
Vec3 MirrorEuler(Vec3 e) { return {e.x, -e.y, -e.z}; }

// Shifts the angle by whole turns to within half a turn of the hint: 10 with hint 350 gives 350 +
// 20 = 370.
float Nearest(float angle, float hint) { return hint + math::WrapAngle180(angle - hint); }

}  // namespace

Pose Pose::Mirrored() const {
  Pose out = *this;
  for (std::size_t i = 0; i < kBoneCount; ++i) {
    const Bone b = static_cast<Bone>(i);
    // Reads this pose and writes the copy, so a left and right pair swaps without one overwriting
    // the other. Centre bones map to themselves and are only reflected.
    out.euler[Index(Mirror(b))] = MirrorEuler(euler[i]);
  }
  out.hips = {-hips.x, hips.y, hips.z};
  out.root = {-root.x, root.y, root.z};
  return out;
}

// `from` is the side that is kept: Side::Left overwrites the right bones with the reflected left
// ones. Centre bones, hips and root stay as they are. Sides are told apart by the bone name's
// prefix, so names in the skeleton table matter here.
Pose& Pose::Symmetric(Side from) {
  const Pose mirrored = Mirrored();
  for (std::size_t i = 0; i < kBoneCount; ++i) {
    const Bone b = static_cast<Bone>(i);
    const bool left = std::string_view(Name(b)).starts_with("Left");
    const bool right = std::string_view(Name(b)).starts_with("Right");
    if ((from == Side::Left && right) || (from == Side::Right && left)) euler[i] = mirrored.euler[i];
  }
  return *this;
}

Frames Solve(const Pose& pose) {
  Frames f;
  for (std::size_t i = 0; i < kBoneCount; ++i) {
    const Bone b = static_cast<Bone>(i);
    const Quat local = math::Euler(pose.euler[i]);
    if (b == Bone::Hips) {
      f[i] = {Skeleton()[i].rest + pose.hips, local};
      continue;
    }
    const BoneFrame& parent = f[Index(Parent(b))];
    // A bone's position depends on its parent's rotation, not its own. One pass is enough because
    // parents precede children.
    f[i] = {parent.position + parent.rotation * Skeleton()[i].rest, parent.rotation * local};
  }
  return f;
}

Vec3 EulerNear(Quat q, Vec3 hint) {
  const Vec3 e = math::EulerAngles(q);
  // The same rotation written with the pitch past the pole. With hint (100, 0, 0), an input of
  // (80, 180, 180) flips to (100, 360, 360), which settles at (100, 0, 0) and wins.
  const Vec3 flipped{180.0f - e.x, e.y + 180.0f, e.z + 180.0f};
  auto near = [&](Vec3 c) { return Vec3(Nearest(c.x, hint.x), Nearest(c.y, hint.y), Nearest(c.z, hint.z)); };
  const Vec3 a = near(e);
  const Vec3 b = near(flipped);
  return math::SqrMagnitude(a - hint) <= math::SqrMagnitude(b - hint) ? a : b;
}

// Two-bone solve: the triangle of upper length, lower length and target distance fixes the middle
// joint, and the pole picks the side it bends to. Rotations of bones above the limb are read,
// never changed.
void Reach(Pose& pose, Limb limb, Vec3 target, Vec3 pole, std::optional<Quat> end) {
  const Frames f = Solve(pose);
  const Quat parent = f[Index(Parent(limb.upper))].rotation;
  const Vec3 joint = f[Index(limb.upper)].position;
  const float l1 = math::Magnitude(Skeleton()[Index(limb.lower)].rest);
  const float l2 = math::Magnitude(Skeleton()[Index(limb.end)].rest);
  Vec3 to = target - joint;
  float dist = math::Magnitude(to);
  const Vec3 dir = dist > 1e-6f ? to / dist : Vec3(0.0f, -1.0f, 0.0f);
  // Keeps the triangle from collapsing, and the distance above zero for the division below.
  // Lengths 0.3 and 0.25 allow 0.051 to just under 0.55, so a far target leaves the limb almost
  // straight.
  dist = math::Clamp(dist, std::fabs(l1 - l2) + 1e-3f, (l1 + l2) * 0.9999f);
  // The part of the pole at right angles to the line from joint to target; only this part can
  // steer the bend.
  Vec3 side = pole - dir * math::Dot(pole, dir);
  if (math::SqrMagnitude(side) < 1e-8f) side = math::Cross(dir, math::kRight);
  side = math::Normalize(side);
  // Law of cosines for the angle at the upper joint. Lengths of 0.25 each and a distance of 0.4
  // give cosine 0.8 and sine 0.6, putting the middle joint 0.2 along the line and 0.15 to the
  // side.
  const float cos_a = math::Clamp((l1 * l1 + dist * dist - l2 * l2) / (2.0f * l1 * dist), -1.0f, 1.0f);
  const float sin_a = std::sqrt(std::max(0.0f, 1.0f - cos_a * cos_a));
  const Vec3 upper_dir = dir * cos_a + side * sin_a;
  const Vec3 middle = joint + upper_dir * l1;
  const Vec3 lower_dir = math::Normalize(joint + dir * dist - middle);
  // Knees bend the shin behind the pole side with the thigh's +z toward the pole; elbows bend
  // the forearm forward, so the upper arm's +z points away from its pole.
  const bool leg = limb.upper == Bone::LeftUpperLeg || limb.upper == Bone::RightUpperLeg;
  Vec3 z = side - upper_dir * math::Dot(side, upper_dir);
  z = math::Normalize(leg ? z : -z);
  // Limb bones hang along -y at rest, so local up is the reverse of the bone's direction.
  const Quat upper_world = math::LookRotation(z, -upper_dir);
  pose[limb.upper] = EulerNear(glm::inverse(parent) * upper_world, pose[limb.upper]);
  const Vec3 v = glm::inverse(upper_world) * lower_dir;
  // The lower bone's direction in the upper bone's frame. Straight is (0, -1, 0), giving 0;
  // pointing to -z gives +90. Knees therefore come out positive and elbows negative, on pitch
  // alone.
  const float bend = math::Atan2Deg(-v.z, -v.y);
  pose[limb.lower] = {bend, 0.0f, 0.0f};
  if (end) {
    const Quat lower_world = upper_world * math::Euler(bend, 0.0f, 0.0f);
    pose[limb.end] = EulerNear(glm::inverse(lower_world) * *end, pose[limb.end]);
  }
}

void PlaceFoot(Pose& pose, Side side, Vec3 ankle, float pitch, float yaw) {
  // The pole turns with the yaw, so the knee points the way the toes do.
  Reach(pose, Leg(side), ankle, math::Euler(0.0f, yaw, 0.0f) * math::kForward, math::Euler(pitch, yaw, 0.0f));
}

void PlaceHand(Pose& pose, Side side, Vec3 wrist, Vec3 pole, std::optional<Quat> rotation) {
  Reach(pose, Arm(side), wrist, pole, rotation);
}

// ---- Clips ---------------------------------------------------------------------------------

KeyClip& KeyClip::Key(float normalized_time, const Pose& pose) {
  keys_.emplace_back(normalized_time, pose);
  // Keys may be added in any time order; those at equal times keep the order they were added in.
  std::stable_sort(keys_.begin(), keys_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return *this;
}

KeyClip& KeyClip::Curve(std::string parameter, std::vector<std::pair<float, float>> keys, bool steps) {
  // Stored in the order given, with no sorting as in Key, so list the pairs by rising time.
  curves_.push_back({std::move(parameter), std::move(keys), steps});
  return *this;
}

KeyClip KeyClip::Mirrored(std::string name) const {
  KeyClip out(std::move(name), seconds_, loop_);
  for (const auto& [t, pose] : keys_) out.keys_.emplace_back(t, pose.Mirrored());
  // A curve about one side of the body goes with it.
  auto swap = [](std::string p) {
    // Returns at the first match, so "LeftFootCurve" becomes "RightFootCurve" and is not swapped
    // back.
    for (auto [a, b] : {std::pair{"Left", "Right"}, {"Right", "Left"}, {"LHand", "RHand"}, {"RHand", "LHand"}})
      if (p.starts_with(a)) return std::string(b) + p.substr(std::string_view(a).size());
    return p;
  };
  for (const FloatCurve& c : curves_) out.curves_.push_back({swap(c.parameter), c.keys, c.steps});
  out.events_ = events_;
  return out;
}

KeyClip& KeyClip::Event(float normalized_time, std::string method) {
  events_.emplace_back(normalized_time, std::move(method));
  return *this;
}

std::vector<platform::Keyframe> SmoothKeys(const std::vector<std::pair<float, float>>& samples, bool loop,
                                           float period) {
  std::vector<platform::Keyframe> out;
  const std::size_t n = samples.size();
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    platform::Keyframe k;
    k.time = samples[i].first;
    k.value = samples[i].second;
    k.mode = platform::KeyMode::Smooth;
    // The neighbours; a loop's first and last keys are one point of the cycle.
    bool has_prev = i > 0, has_next = i + 1 < n;
    std::pair<float, float> prev = has_prev ? samples[i - 1] : samples[i];
    std::pair<float, float> next = has_next ? samples[i + 1] : samples[i];
    if (loop && n > 2 && i == 0) {
      // Borrows the key before the end, one period earlier, less the loop's net change. With
      // period 1 and travel from 0 to 2, a key (0.75, 1.5) becomes (-0.25, -0.5), so steady travel
      // keeps its slope across the seam.
      prev = {samples[n - 2].first - period, samples[n - 2].second - (samples[n - 1].second - samples[0].second)};
      has_prev = true;
    }
    if (loop && n > 2 && i + 1 == n) {
      next = {samples[1].first + period, samples[1].second + (samples[n - 1].second - samples[0].second)};
      has_next = true;
    }
    // Stays zero for the first and last keys of a one-shot, which makes it start and stop gently.
    float slope = 0.0f;
    if (has_prev && has_next && next.first > prev.first) {
      const float before = k.value - prev.second;
      const float after = next.second - k.value;
      // A turning point or a hold: flat, so the curve stays between its keys.
      if (before * after > 0.0f) {
        slope = (next.second - prev.second) / (next.first - prev.first);
        // Fritsch-Carlson: no more than three times either side's secant, so no overshoot.
        const float s1 = before / (k.time - prev.first);
        const float s2 = after / (next.first - k.time);
        // Values 0, 0.1 and 3.1 one second apart give a slope of 1.55, cut to 3 * 0.1 = 0.3.
        const float limit = 3.0f * std::min(std::fabs(s1), std::fabs(s2));
        slope = std::clamp(slope, -limit, limit);
      }
    }
    k.inTangent = k.outTangent = slope;
    out.push_back(k);
  }
  return out;
}

std::shared_ptr<platform::AnimationClip> KeyClip::Build() const {
  return platform::AnimationClip::Make(name_, [this](platform::AnimationClip& clip) {
    clip.length = seconds_;
    clip.loop = loop_;
    const std::size_t n = keys_.size();
    auto channel = [&](auto value) {
      std::vector<std::pair<float, float>> samples;
      samples.reserve(n);
      for (std::size_t k = 0; k < n; ++k) samples.emplace_back(keys_[k].first * seconds_, value(k));
      return SmoothKeys(samples, loop_, seconds_);
    };
    using P = platform::Property;
    // Rotations as quaternions, each key on its predecessor's side, so keys and blended clips
    // take the short way round.
    constexpr P kQuaternion[4] = {P::QuaternionX, P::QuaternionY, P::QuaternionZ, P::QuaternionW};
    std::vector<Quat> q(n);
    for (std::size_t b = 0; b < kBoneCount; ++b) {
      for (std::size_t k = 0; k < n; ++k) {
        q[k] = math::Euler(keys_[k].second.euler[b]);
        // q and -q are the same rotation, but the components are eased separately. Yaw 170 then
        // -170 would take y from 0.996 to -0.996; negating the second key leaves a 20 degree step.
        if (k == 0 ? q[k].w < 0.0f : glm::dot(q[k], q[k - 1]) < 0.0f) q[k] = -q[k];
      }
      for (int c = 0; c < 4; ++c)
        clip.AddCurve(platform::CurveTarget::Bone(Human(static_cast<Bone>(b)), kQuaternion[c]),
                      channel([&](std::size_t k) {
                        return c == 0 ? q[k].x : c == 1 ? q[k].y : c == 2 ? q[k].z : q[k].w;
                      }));
    }
    constexpr P kPosition[3] = {P::PositionX, P::PositionY, P::PositionZ};
    // Hips curves hold the full local position, rest plus offset, and rely on Hips being index 0.
    for (int axis = 0; axis < 3; ++axis)
      clip.AddCurve(platform::CurveTarget::Bone(platform::HumanBodyBones::Hips, kPosition[axis]),
                    channel([&](std::size_t k) { return Skeleton()[0].rest[axis] + keys_[k].second.hips[axis]; }));
    const bool travels =
        std::any_of(keys_.begin(), keys_.end(), [](const auto& k) { return !math::IsZero(k.second.root); });
    constexpr P kRoot[3] = {P::RootX, P::RootY, P::RootZ};
    if (travels)
      for (int axis = 0; axis < 3; ++axis)
        clip.AddCurve(platform::CurveTarget::Of(kRoot[axis]),
                      channel([&](std::size_t k) { return keys_[k].second.root[axis]; }));
    for (const FloatCurve& c : curves_) {
      std::vector<std::pair<float, float>> samples;
      for (const auto& [t, v] : c.keys) samples.emplace_back(t * seconds_, v);
      std::vector<platform::Keyframe> keys;
      if (c.steps) {
        for (const auto& [t, v] : samples) keys.push_back({t, v, platform::KeyMode::Constant, 0.0f, 0.0f});
      } else {
        // Passed as not looping even in a looping clip, so the first and last keys are flat.
        keys = SmoothKeys(samples, false, seconds_);
      }
      clip.AddCurve(platform::CurveTarget::AnimatorFloat(c.parameter), std::move(keys));
    }
    for (const auto& [t, method] : events_) clip.AddEvent(t * seconds_, method);
  });
}

}  // namespace content::figure
