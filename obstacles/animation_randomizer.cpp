/*
 * Moves the state an animator starts in to a random point of its length on the object's first
 * frame, so that copies spawned together do not animate in step.
 */
#include "obstacles/character.hpp"
#include "platform/core/world.hpp"

namespace Tinplate {

std::span<const platform::ComponentRequirement> AnimationRandomizer::RequiredComponents() {
  static constexpr platform::ComponentRequirement kRequired[] = {platform::Require<platform::Animator>()};
  return kRequired;
}

void AnimationRandomizer::OnFirstFrame() {
  platform::Animator* anim = GetComponent<platform::Animator>();
  if (anim == nullptr) return;
  const platform::AnimatorStateInfo state = anim->GetCurrentAnimatorStateInfo(0);
  anim->Play(state.shortNameHash, 0, world().random().Range(0.0f, 1.0f));
}

}  // namespace Tinplate
