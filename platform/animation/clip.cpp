/*
 * Builds clips from keys and events and samples single curves. Vector and rotation keys are
 * sorted, split into one float curve per component and passed to AddCurve, which appends them to a
 * key array shared by the clip's curves. Finish comes last, because it orders the events and
 * derives the length from what has been added.
 */
#include "platform/animation/clip.hpp"

#include <algorithm>
#include <array>
#include <numeric>

namespace platform {

float EvaluateCurve(std::span<const Keyframe> keys, float time) {
  if (keys.empty()) return 0.0f;
  // These two returns also protect the search below: a time strictly between the first and last
  // key has a neighbour on both sides.
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // The segment [a, b] holding `time`: the last key at or before it.
  const auto after =
      std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  // With several keys at one time the last of them starts the segment, which allows a jump: for
  // keys at 0, 1, 1 and 2, time 1 yields the second key at 1.
  const Keyframe& a = *(after - 1);
  const Keyframe& b = *after;
  const float span = b.time - a.time;
  if (a.mode == KeyMode::Constant || span <= 0.0f) return a.value;
  // The fraction of the segment that has passed. From value 2 at time 1 to value 6 at time 3, time
  // 1.5 gives s = 0.25 and a linear result of 3.
  const float s = (time - a.time) / span;
  if (a.mode == KeyMode::Linear) return a.value + (b.value - a.value) * s;
  const float s2 = s * s;
  const float s3 = s2 * s;
  // Hermite weights. h00 and h01 add up to 1; the tangents are slopes per second, so they are
  // scaled by span to fit s, which runs from 0 to 1.
  const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  const float h10 = s3 - 2.0f * s2 + s;
  const float h01 = -2.0f * s3 + 3.0f * s2;
  const float h11 = s3 - s2;
  return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

void AnimationClip::AddCurve(CurveTarget target, std::vector<Keyframe> keys) {
  // Stable, so keys sharing a time keep the given order and a jump keeps its direction.
  std::stable_sort(keys.begin(), keys.end(),
                   [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  Curve c;
  c.target = std::move(target);
  // Must be read before the insert below. An index stays valid when keys_ reallocates, where a
  // pointer would not.
  c.first = static_cast<std::uint32_t>(keys_.size());
  c.count = static_cast<std::uint32_t>(keys.size());
  keys_.insert(keys_.end(), keys.begin(), keys.end());
  curves_.push_back(std::move(c));
}

void AnimationClip::AddEvent(float time, std::string method, MethodArg argument) {
  events_.push_back(AnimationEvent{time, std::move(method), std::move(argument)});
}

namespace {

// One component of vector keys; Smooth keys get the slope through their neighbours.
std::vector<Keyframe> Component(const std::vector<float>& times, const std::vector<float>& values,
                                const std::vector<KeyMode>& modes) {
  // Expects times in ascending order and three lists of equal length.
  std::vector<Keyframe> out(times.size());
  for (std::size_t i = 0; i < times.size(); ++i) {
    // The end keys use themselves as the missing neighbour. For times 0, 1, 3 and values 0, 2, 3
    // the slopes are 2, 1 and 0.5; a lone key has span 0 and slope 0.
    const std::size_t a = i > 0 ? i - 1 : i;
    const std::size_t b = i + 1 < times.size() ? i + 1 : i;
    const float span = times[b] - times[a];
    const float slope = span > 0.0f ? (values[b] - values[a]) / span : 0.0f;
    // Slopes are stored whatever the mode, since a Smooth key also reads the inTangent of the next
    // key, which may be Linear.
    out[i] = Keyframe{times[i], values[i], modes[i], slope, slope};
  }
  return out;
}

template <std::size_t N, class Key, class Value>
void AddVector(AnimationClip& clip, const std::vector<Key>& keys, const std::array<CurveTarget, N>& targets,
               Value value) {
  // Sorts indices rather than keys, so value(i) still refers to the caller's own numbering.
  std::vector<std::size_t> order(keys.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return keys[a].time < keys[b].time; });
  std::vector<float> times;
  std::vector<KeyMode> modes;
  std::array<std::vector<float>, N> values;
  for (const std::size_t i : order) {
    times.push_back(keys[i].time);
    modes.push_back(keys[i].mode);
    const auto v = value(i);
    for (std::size_t c = 0; c < N; ++c) values[c].push_back(v[static_cast<typename decltype(v)::length_type>(c)]);
  }
  for (std::size_t c = 0; c < N; ++c) clip.AddCurve(targets[c], Component(times, values[c], modes));
}

}  // namespace

void AnimationClip::AddBoneRotation(HumanBodyBones bone, const std::vector<RotationKey>& keys) {
  // Sorted before conversion, since each sign depends on the key before it. AddVector's stable
  // sort then changes nothing, and q[i] still belongs to sorted[i].
  std::vector<RotationKey> sorted = keys;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const RotationKey& a, const RotationKey& b) { return a.time < b.time; });
  // Each key on the side of its predecessor, the first near identity, so that neighbouring keys
  // and clips blended together take the short way.
  std::vector<Quat> q;
  for (const RotationKey& k : sorted) {
    Quat r = math::Euler(k.euler);
    if (q.empty() ? r.w < 0.0f : glm::dot(r, q.back()) < 0.0f) r = -r;
    q.push_back(r);
  }
  const auto at = [&](Property p) { return CurveTarget::Bone(bone, p); };
  AddVector<4>(*this, sorted,
               std::array{at(Property::QuaternionX), at(Property::QuaternionY), at(Property::QuaternionZ),
                          at(Property::QuaternionW)},
               [&](std::size_t i) { return Vec4(q[i].x, q[i].y, q[i].z, q[i].w); });
}

void AnimationClip::AddBonePosition(HumanBodyBones bone, const std::vector<Vec3Key>& keys) {
  const auto at = [&](Property p) { return CurveTarget::Bone(bone, p); };
  AddVector<3>(*this, keys, std::array{at(Property::PositionX), at(Property::PositionY), at(Property::PositionZ)},
               [&](std::size_t i) { return keys[i].value; });
}

void AnimationClip::AddRootCurve(const std::vector<Vec3Key>& keys) {
  AddVector<3>(*this, keys,
               std::array{CurveTarget::Of(Property::RootX), CurveTarget::Of(Property::RootY),
                          CurveTarget::Of(Property::RootZ)},
               [&](std::size_t i) { return keys[i].value; });
}

void AnimationClip::Finish() {
  std::stable_sort(events_.begin(), events_.end(),
                   [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
  // A positive length set by the builder wins, even if keys lie beyond it. Otherwise the latest
  // key or event decides, and a clip with nothing after time 0 keeps length 0.
  if (length > 0.0f) return;
  for (const Keyframe& k : keys_) length = std::max(length, k.time);
  for (const AnimationEvent& e : events_) length = std::max(length, e.time);
}

std::shared_ptr<AnimationClip> AnimationClip::Make(std::string clip_name, const Builder& build) {
  return animation_detail::Make<AnimationClip>(std::move(clip_name), build);
}

std::shared_ptr<AnimationClip> AnimationClip::Register(std::string path, const Builder& build) {
  return animation_detail::Register<AnimationClip>(std::move(path), build);
}

}  // namespace platform
