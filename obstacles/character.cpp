/*
 * Decides once per frame how the character should move and applies it in the physics step. OnFrame
 * probes the floor, lets it act on the character, reads the input and leaves the wish in
 * target_velocity_; OnPhysicsStep writes that to the body, or nothing while it is empty. A stun
 * given by the floor during OnFrame takes hold with the next frame's decision.
 */
#include "obstacles/character.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/core/world.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/physics.hpp"
#include "platform/render/camera.hpp"

namespace Tinplate {

using platform::Vec3;

namespace {
constexpr float kProbeReach = 0.25f;     // below the capsule's lower end
constexpr float kTurnThreshold = 0.01f;  // |W|² at or below it keeps the facing
constexpr float kTurnRate = 10.0f;       // fraction of the turn per second
constexpr float kSpeedDampTime = 0.15f;
}  // namespace

bool Character::IsStunned() const { return world().time().time() < stun_end_time_; }

void Character::Stun(float duration) {
  if (duration < 0.0f) throw std::invalid_argument("Can't apply negative stun duration");
  // A stun until 5.0 stays when 0.1 s is asked for at time 4.8, as max(5.0, 4.9) is 5.0.
  stun_end_time_ = std::max(stun_end_time_, world().time().time() + duration);
}

void Character::OnFirstFrame() {
  start_position_ = transform().position();
  start_rotation_ = transform().rotation();
}

void Character::OnFrame() {
  platform::World& w = world();
  const float dt = w.time().deltaTime();
  const platform::CapsuleCollider& capsule = *capsuleCollider;
  const Vec3 origin = transform().position() + capsule.center();
  platform::RaycastHit hit;
  // The ray starts at the capsule's centre, so a capsule 2 units high counts as grounded with a
  // floor within 1 + 0.25 units below it.
  const bool grounded =
      platform::Physics::Raycast(w, origin, Vec3(0.0f, -1.0f, 0.0f), hit, capsule.height() * 0.5f + kProbeReach);
  float speed = 0.0f;
  if (IsStunned() || !grounded) {
    // Empty, unlike zero, lets gravity and knocks move the body.
    target_velocity_.reset();
  } else {
    platform::SceneObject& floor = hit.collider->gameObject();
    Vec3 carried(0.0f);
    if (auto* provider = floor.GetComponentInParent<IVelocityProvider>())
      carried += provider->GetVelocity(transform().position());
    if (auto* trigger = floor.GetComponentInParent<ICharacterFloorTrigger>()) trigger->OnCharacterTrigger(*this);

    const platform::Input& input = platform::Input::Of(w);
    const float h = input.GetAxisRaw("Horizontal"), v = input.GetAxisRaw("Vertical");
    Vec3 right = platform::math::kRight, forward = platform::math::kForward;
    if (platform::Camera* cam = platform::Camera::main(w)) {
      right = cam->transform().right();
      forward = cam->transform().forward();
    }
    // The vertical part of the camera's axes is left out, so looking down does not push the
    // character into the floor.
    const Vec3 walk((right.x * h + forward.x * v) * movementSpeed, 0.0f, (right.z * h + forward.z * v) * movementSpeed);
    const float walk_sq = platform::math::Dot(walk, walk);
    if (walk_sq > kTurnThreshold) {
      const platform::Quat look = platform::math::LookRotation(platform::math::Normalize(walk));
      // At 0.02 s per frame this covers a fifth of the remaining turn; the cap stops frames over
      // 0.1 s from overshooting.
      transform().SetRotation(platform::math::Slerp(transform().rotation(), look, std::min(kTurnRate * dt, 1.0f)));
    }
    // Keeps the body's falling speed but drops its upward speed, so a bounce does not lift a
    // walking character.
    target_velocity_ = carried + walk + Vec3(0.0f, std::min(rigidbody->velocity().y, 0.0f), 0.0f);
    // A character that cannot walk stands still rather than dividing by zero.
    speed = movementSpeed != 0.0f ? std::sqrt(walk_sq) / movementSpeed : 0.0f;
  }
  if (platform::Animator* anim = animator.get()) anim->SetFloat("Speed", speed, kSpeedDampTime, dt);
}

void Character::OnPhysicsStep() {
  if (target_velocity_) rigidbody->SetVelocity(*target_velocity_);
}

void Character::OnTriggerEntered(platform::Collider& other) {
  if (other.gameObject().GetComponent<RespawnZone>() == nullptr) return;
  transform().SetPositionAndRotation(start_position_, start_rotation_);
  // Otherwise the speed of the fall would carry on at the start point.
  rigidbody->SetVelocity(Vec3(0.0f));
  rigidbody->SetAngularVelocity(Vec3(0.0f));
}

}  // namespace Tinplate
