#include "platform/animation/clip.hpp"

#include <algorithm>

namespace platform {

float EvaluateCurve(std::span<const Keyframe> keys, float time) {
  if (keys.empty()) return 0.0f;
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // The segment [a, b] holding `time`: the last key at or before it.
  const auto after =
      std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& a = *(after - 1);
  const Keyframe& b = *after;
  const float span = b.time - a.time;
  if (a.mode == KeyMode::Constant || span <= 0.0f) return a.value;
  const float s = (time - a.time) / span;
  if (a.mode == KeyMode::Linear) return a.value + (b.value - a.value) * s;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  const float h10 = s3 - 2.0f * s2 + s;
  const float h01 = -2.0f * s3 + 3.0f * s2;
  const float h11 = s3 - s2;
  return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

void AnimationClip::AddCurve(CurveTarget target, std::vector<Keyframe> keys) {
  std::stable_sort(keys.begin(), keys.end(),
                   [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  Curve c;
  c.target = std::move(target);
  c.first = static_cast<std::uint32_t>(keys_.size());
  c.count = static_cast<std::uint32_t>(keys.size());
  keys_.insert(keys_.end(), keys.begin(), keys.end());
  curves_.push_back(std::move(c));
}

void AnimationClip::AddEvent(float time, std::string method, MethodArg argument) {
  events_.push_back(AnimationEvent{time, std::move(method), std::move(argument)});
}

void AnimationClip::Finish() {
  std::stable_sort(events_.begin(), events_.end(),
                   [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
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
