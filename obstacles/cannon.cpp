/*
 * Starts a firing routine at each enabling and gives it no end of its own. ShootCycle plays the
 * animation, waits, and hands Fire the cannon's own colliders, gathered once before the first
 * shot; Fire spawns the projectile and sets it flying.
 */
#include "obstacles/obstacles.hpp"
#include "platform/animation/animator.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/physics.hpp"

namespace Tinplate {

void Cannon::OnEnabled() { platform::StartRoutine(*this, ShootCycle()); }

platform::Routine Cannon::ShootCycle() {
  platform::Ref<platform::Animator> animator = GetComponent<platform::Animator>();
  // The random start within one second keeps cannons enabled together from firing in unison.
  co_await platform::WaitForSeconds(world().random().Range(0.0f, 1.0f));
  // Both delays are read once here, so an edit takes effect at the next enabling. By default shots
  // are 0.2 + 1 = 1.2 s apart.
  platform::WaitForSeconds between(betweenShootDelay);
  platform::WaitForSeconds delay(projectileDelay);
  // Weak handles: a collider destroyed during the cycle is skipped, not touched.
  std::vector<platform::Ref<platform::Collider>> own;
  for (platform::Collider* c : GetComponentsInChildren<platform::Collider>()) own.emplace_back(c);
  while (true) {
    if (platform::Animator* a = animator.get()) a->Play("Shoot");
    co_await delay;
    Fire(own);
    co_await between;
  }
}

void Cannon::Fire(const std::vector<platform::Ref<platform::Collider>>& own) {
  if (projectilePrefab == nullptr) throw platform::NullReference("Cannon: no projectilePrefab");
  const platform::Transform& muzzle = *shootingPosition;
  platform::World& w = world();
  platform::SceneObject& copy = w.Instantiate(*projectilePrefab, muzzle.position(), muzzle.rotation());
  w.Destroy(copy, kProjectileLife);
  copy.transform().SetLocalScale(platform::Vec3(projectileScale));
  copy.AddComponent<Stunner>();
  if (platform::Collider* collider = copy.GetComponent<platform::Collider>()) {
    // Without this the shot could collide with the cannon it is leaving.
    for (const platform::Ref<platform::Collider>& c : own)
      if (platform::Collider* other = c.get()) platform::Physics::IgnoreCollision(*collider, *other);
  }
  if (platform::Rigidbody* body = copy.GetComponent<platform::Rigidbody>()) {
    body->SetMass(projectileMass);
    body->SetVelocity(muzzle.forward() * projectileSpeed);
  }
}

}  // namespace Tinplate
