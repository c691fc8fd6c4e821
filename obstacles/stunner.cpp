/*
 * Turns a hit of sufficient impulse into a stun; weaker ones, and those on objects without a
 * Character, do nothing.
 */
#include "obstacles/obstacles.hpp"
#include "platform/physics/collider.hpp"

namespace Tinplate {

void Stunner::OnCollided(const platform::Collision& collision) {
  if (platform::math::Magnitude(collision.impulse) < minStunImpulse || collision.collider == nullptr) return;
  if (auto* character = collision.collider->gameObject().GetComponent<Character>()) character->Stun(stunDuration);
}

}  // namespace Tinplate
