// The obstacle moves' settings assets and their animator states, fitted to the figure's clips.
#include <memory>
#include <string>

#include "climbing/vault_action.hpp"
#include "climbing/vaulting_controller.hpp"
#include "content/climbing/climbing.hpp"
#include "content/figure/clips.hpp"
#include "platform/core/resources.hpp"

namespace content::climbing {
namespace {

using platform::AnimationClip;
using platform::Property;

// A copy of `source` whose curves' keys pass through `keys(target, keys)` (times in seconds); the
// events are kept, their times passed through `time`.
template <class Keys, class Time>
std::shared_ptr<const AnimationClip> Reworked(const AnimationClip& source, Keys keys, Time time) {
  return AnimationClip::Make(source.name, [&](AnimationClip& c) {
    c.length = source.length;
    c.loop = source.loop;
    for (const AnimationClip::Curve& curve : source.curves()) {
      std::vector<platform::Keyframe> k(source.Keys(curve).begin(), source.Keys(curve).end());
      keys(curve.target, k);
      c.AddCurve(curve.target, std::move(k));
    }
    for (const platform::AnimationEvent& e : source.events()) c.AddEvent(time(e.time), e.method, e.argument);
  });
}

// The high reach is matched onto the block's top by a quarter of its length; its root travel
// after that would carry the body on past the top, so it is held there.
std::shared_ptr<const AnimationClip> HeldRoot(const AnimationClip& source, float normalizedTime) {
  const float until = normalizedTime * source.length;
  return Reworked(
      source,
      [&](const platform::CurveTarget& target, std::vector<platform::Keyframe>& keys) {
        const Property p = target.property;
        if (p != Property::RootX && p != Property::RootY && p != Property::RootZ) return;
        const float held = platform::EvaluateCurve(keys, until);
        std::erase_if(keys, [&](const platform::Keyframe& k) { return k.time >= until; });
        keys.push_back({.time = until, .value = held, .mode = platform::KeyMode::Constant});
      },
      [](float t) { return t; });
}

// The slide carries the body under the bar at once (four metres a second and more), so from a
// standstill at the bar it is under it within three frames: the figure goes down into its slide
// by `down` of the clip (the figure's clip takes 0.3) and plays the rest over what is left.
std::shared_ptr<const AnimationClip> QuickSlide(const AnimationClip& source, float down) {
  const float from = 0.3f * source.length;
  const float to = down * source.length;
  const float early = to / from;
  const float late = (source.length - to) / (source.length - from);
  const auto warp = [=](float t) { return t <= from ? t * early : to + (t - from) * late; };
  return Reworked(
      source,
      [&](const platform::CurveTarget&, std::vector<platform::Keyframe>& keys) {
        for (platform::Keyframe& k : keys) {
          // Slopes are per second: a stretch of time scales them down by as much.
          k.inTangent /= k.time <= from ? early : late;
          k.outTangent /= k.time < from ? early : late;
          k.time = warp(k.time);
        }
      },
      warp);
}

// The jump over is carried level from start to landing and its state has no root motion, so the
// rise of the figure's root curve would be lost: it goes into the hips' height instead, sampled
// every 1/30 of the clip.
std::shared_ptr<const AnimationClip> RiseInHips(const AnimationClip& source) {
  const AnimationClip::Curve* rise = nullptr;
  for (const AnimationClip::Curve& curve : source.curves())
    if (curve.target.property == Property::RootY) rise = &curve;
  if (rise == nullptr) return std::make_shared<AnimationClip>(source);
  const auto riseKeys = source.Keys(*rise);
  return Reworked(
      source,
      [&](const platform::CurveTarget& target, std::vector<platform::Keyframe>& keys) {
        if (target.property == Property::RootY) {
          keys.assign({{.time = 0.0f, .value = 0.0f}});
          return;
        }
        if (target.bone != platform::HumanBodyBones::Hips || target.property != Property::PositionY) return;
        std::vector<platform::Keyframe> lifted;
        constexpr int kSamples = 30;
        for (int i = 0; i <= kSamples; ++i) {
          const float t = source.length * static_cast<float>(i) / kSamples;
          lifted.push_back({.time = t, .value = platform::EvaluateCurve(keys, t) + platform::EvaluateCurve(riseKeys, t)});
        }
        keys = std::move(lifted);
      },
      [](float t) { return t; });
}

template <class Settings>
std::shared_ptr<Settings> Settle(const char* name, const char* clipName, platform::Vec3 origin, float length,
                                 float landOffset, float startDelay, const char* tag) {
  auto s = std::make_shared<Settings>();
  s->name = name;
  s->clip = figure::Clip(clipName);
  s->kneeRaycastOrigin = origin;
  s->kneeRaycastLength = length;
  s->landOffset = landOffset;
  s->startDelay = startDelay;
  s->tag = tag;
  return s;
}

}  // namespace

void AddVaultStates(platform::AnimatorLayer& layer) {
  layer.states.push_back({.name = "Vaulting", .clip = figure::Clip("Vaulting")});
  layer.states.push_back({.name = "Deep Jump", .clip = RiseInHips(*figure::Clip("Deep Jump"))});
  layer.states.push_back(
      {.name = "Running Slide", .clip = QuickSlide(*figure::Clip("Running Slide"), 0.06f), .speedParameter = "AnimSpeed"});
  layer.states.push_back({.name = "Reach", .clip = figure::Clip("Reach"), .tag = "Root"});
  layer.states.push_back({.name = "Reach High", .clip = HeldRoot(*figure::Clip("Reach High"), 0.25f), .tag = "Root"});
  // The moves carried by the code hand back to the locomotion blend at their end; the reaches
  // end in this transition (past half their length), when the code gives the body back: late,
  // so that the low reach's match onto the top, which runs to the state's end, is all but done.
  for (const char* s : {"Vaulting", "Deep Jump", "Running Slide"})
    layer.transitions.push_back(
        {.from = s, .to = figure::kLocomotionState, .hasExitTime = true, .exitTime = 0.9f, .duration = 0.1f});
  for (const char* s : {"Reach", "Reach High"})
    layer.transitions.push_back(
        {.from = s, .to = figure::kLocomotionState, .hasExitTime = true, .exitTime = 0.95f, .duration = 0.05f});
}

// The slide holds the body at its start this long (in progress), about three frames, while the
// figure goes down into its slide: from a standstill at the bar it is under it three frames on.
constexpr float kSlideStartDelay = 0.15f;

void RegisterVaultSettings() {
  using Climbing::VaultingController;
  // The obstacle probes reach far enough that a running character pressing a third of a
  // second ahead still starts the move; landOffset keeps the landing probe, depth + landOffset
  // ahead of the character, coming down beyond the obstacle's far side from anywhere in reach.
  auto obstacle = Settle<Climbing::ActionVaultObstacle>("VaultObstacle", "Vaulting", {0.0f, 0.5f, 0.0f}, 1.1f,
                                                        1.2f, 0.1f, kVaultTag);
  obstacle->HandAnimVariableName = "VaultHandWeight";
  platform::Resources::Add(VaultingController::kVaultObstaclePath, obstacle);
  platform::Resources::Add(VaultingController::kVaultOverPath,
                           Settle<Climbing::Action>("VaultOver", "Deep Jump", {0.0f, 0.25f, 0.0f}, 1.1f, 1.6f,
                                                    0.0f, kVaultOverTag));
  platform::Resources::Add(VaultingController::kVaultSlidePath,
                           Settle<Climbing::Action>("VaultSlide", "Running Slide", {0.0f, kSlideBarHeight, 0.0f},
                                                    1.0f, 2.0f, kSlideStartDelay, kSlideTag));
  auto reach = Settle<Climbing::ActionVaultReach>("VaultReach", "Reach", {0.0f, 0.8f, 0.0f}, 1.0f, 0.3f, 0.0f,
                                                  kReachTag);
  reach->maxHeight = 1.5f;
  reach->HandAnimVariableName = "ReachHandWeight";
  platform::Resources::Add(VaultingController::kVaultReachPath, reach);
}

}  // namespace content::climbing
