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

// The high reach is matched onto the block's top by a quarter of its length; its root travel
// after that would carry the body on past the top, so it is held there.
std::shared_ptr<const AnimationClip> HeldRoot(const AnimationClip& source, float normalizedTime) {
  const float until = normalizedTime * source.length;
  auto clip = AnimationClip::Make(source.name, [&](AnimationClip& c) {
    c.length = source.length;
    c.loop = source.loop;
    for (const AnimationClip::Curve& curve : source.curves()) {
      std::vector<platform::Keyframe> keys(source.Keys(curve).begin(), source.Keys(curve).end());
      const Property p = curve.target.property;
      if (p == Property::RootX || p == Property::RootY || p == Property::RootZ) {
        const float held = platform::EvaluateCurve(source.Keys(curve), until);
        std::erase_if(keys, [&](const platform::Keyframe& k) { return k.time >= until; });
        keys.push_back({.time = until, .value = held, .mode = platform::KeyMode::Constant});
      }
      c.AddCurve(curve.target, std::move(keys));
    }
    for (const platform::AnimationEvent& e : source.events()) c.AddEvent(e.time, e.method, e.argument);
  });
  return clip;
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
  layer.states.push_back({.name = "Deep Jump", .clip = figure::Clip("Deep Jump")});
  layer.states.push_back({.name = "Running Slide", .clip = figure::Clip("Running Slide"), .speedParameter = "AnimSpeed"});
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
                           Settle<Climbing::Action>("VaultOver", "Deep Jump", {0.0f, 0.25f, 0.0f}, 1.1f, 1.2f,
                                                    0.0f, kVaultOverTag));
  platform::Resources::Add(VaultingController::kVaultSlidePath,
                           Settle<Climbing::Action>("VaultSlide", "Running Slide", {0.0f, kSlideBarHeight, 0.0f},
                                                    1.0f, 2.0f, 0.0f, kSlideTag));
  auto reach = Settle<Climbing::ActionVaultReach>("VaultReach", "Reach", {0.0f, 0.8f, 0.0f}, 1.0f, 0.3f, 0.0f,
                                                  kReachTag);
  reach->maxHeight = 1.5f;
  reach->HandAnimVariableName = "ReachHandWeight";
  platform::Resources::Add(VaultingController::kVaultReachPath, reach);
}

}  // namespace content::climbing
