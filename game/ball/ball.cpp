#include "game/ball/ball.hpp"

#include <cmath>

#include "game/state/game_manager.hpp"
#include "game/state/save_data.hpp"
#include "platform/core/instance.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/rigidbody.hpp"

namespace {

constexpr float kLaunchImpulse = 10.0f;
constexpr float kTurnRate = 20.0f;  // facing slerp per second of game time
// A resting ball drifts by solver noise (some 1e-5 m/s) in any direction; below this it has no
// direction of travel, so the launch still pushes along the spawn point's facing.
constexpr float kMinTravelSpeed = 0.05f;

// Spinning faster earns more of the push; pushing against the travel always gets 0.85 so the
// player can brake.
float PushFactor(float alongTravel, float spin) {
  if (alongTravel < -0.2f) return 0.85f;
  if (spin >= 25.0f) return 1.0f;
  if (spin >= 15.0f) return 0.85f;
  if (spin >= 10.0f) return 0.7f;
  return 0.5f;
}

}  // namespace

const platform::MethodTable* Ball::Methods() const {
  static const platform::MethodTable table{
      {"MoveBallInStart", platform::Bind(&Ball::MoveBallInStart)},
  };
  return &table;
}

void Ball::OnFirstFrame() {
  m_MovePower = platform::Require(SaveData::Instance).ballPower;
  m_Rigidbody = GetComponent<platform::Rigidbody>();
  m_Rigidbody->maxAngularVelocity = m_MaxAngularVelocity;
}

void Ball::MoveBallInStart() {
  m_Rigidbody->SetIsKinematic(false);
  m_Rigidbody->AddForce(visualMesh->forward() * kLaunchImpulse, platform::ForceMode::Impulse);
  GameManager& hub = GameManager::Instance();
  if (!hub.OnGameStart.empty()) hub.OnGameStart.Invoke();
}

void Ball::Move(platform::Vec3 moveDirection) {
  if (m_UseTorque) {
    m_Rigidbody->AddTorque(platform::Vec3(moveDirection.z, 0.0f, -moveDirection.x) * m_MovePower);
    return;
  }
  const float alongTravel = glm::dot(moveDirection, platform::math::Normalize(m_Rigidbody->velocity()));
  const float spin = glm::length(m_Rigidbody->angularVelocity());
  m_Rigidbody->AddForce(moveDirection * m_MovePower * PushFactor(alongTravel, spin),
                        platform::ForceMode::Acceleration);
}

void Ball::Jump(bool& jump) {
  if (jump) m_Rigidbody->AddForce(platform::math::kUp * m_JumpPower, platform::ForceMode::Impulse);
  jump = false;
}

void Ball::OnFrame() {
  const platform::Vec3 velocity = m_Rigidbody->velocity();
  if (platform::math::Magnitude(velocity) < kMinTravelSpeed) return;
  const float yaw = glm::degrees(std::atan2(velocity.x, velocity.z));
  const platform::Quat target = platform::math::Euler(0.0f, yaw, 0.0f);
  const float t = platform::math::Clamp01(kTurnRate * world().time().deltaTime());
  // Unless something else has turned the mesh since (a respawn), it turns on from where it was
  // left, not from where the body's spin has carried it.
  const bool untouched = has_turned_ && visualMesh->localRotation() == turned_local_;
  turned_ = platform::math::Slerp(untouched ? turned_ : visualMesh->rotation(), target, t);
  visualMesh->SetRotation(turned_);
  turned_local_ = visualMesh->localRotation();
  has_turned_ = true;
}
