/*
 * Turns an entry into a trigger volume into changes of spawn point, health, level state or ball
 * settings. Each handler first drops a collider whose own object lacks the "Player" tag; its root
 * is not consulted. The effects then go through the shared controllers or straight to parts of the
 * entering object.
 */
#include "game/level/level_triggers.hpp"

#include <string>

#include "game/ball/ball.hpp"
#include "game/ball/ball_ground_balancing.hpp"
#include "game/ball/ball_spawn_controller.hpp"
#include "game/ball/ball_user_control.hpp"
#include "game/state/game_controller.hpp"
#include "game/state/game_manager.hpp"
#include "game/ui/ui_controller.hpp"
#include "platform/animation/animator.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/instance.hpp"
#include "platform/core/log.hpp"
#include "platform/physics/collider.hpp"

namespace {

bool IsPlayer(const platform::Collider& other) { return other.gameObject().tag == "Player"; }

// A "Player" without the part a pad drives is someone else's object: skip it, loudly.
template <class T>
T* PartOf(platform::SceneObject& player, const char* part, const char* who) {
  T* found = player.GetComponent<T>();
  if (found == nullptr)
    platform::Log::Warning(std::string(who) + ": \"" + player.GetName() + "\" has no " + part + "; ignored");
  return found;
}

}  // namespace

void CheckPoint::OnTriggerEntered(platform::Collider& other) {
  if (!IsPlayer(other)) return;
  BallSpawnController& spawn = platform::Require(BallSpawnController::Instance);
  spawn.secondaryPosition = secondarySpawnPoint;
  // Switching the collider off is what makes the checkpoint work once; without it, a later entry
  // would add health again.
  collider->SetEnabled(false);
  animator->SetBool("Anim", true);
  particles->SetActive(false);
  platform::Require(UIController::Instance).AddHealth();
  spawn.lastSpawnPoint = transform();
  audioSource->Play();
}

void FailTrigger::OnTriggerEntered(platform::Collider& other) {
  if (!IsPlayer(other)) return;
  platform::Require(UIController::Instance).GetDamage();
}

void Finish::OnTriggerEntered(platform::Collider& other) {
  if (!IsPlayer(other) || isComplete) return;
  // Set before the calls below, so a second entry, even one they cause, cannot complete the level
  // twice.
  isComplete = true;
  platform::Require(GameController::Instance).LevelComplete();
  finishSound->Play();
  Particles->SetActive(true);
  GameManager& hub = GameManager::Instance();
  if (!hub.OnGameFinish.empty()) hub.OnGameFinish.Invoke();
}

void JumpPad::OnTriggerEntered(platform::Collider& other) {
  if (!IsPlayer(other)) return;
  platform::SceneObject& player = other.gameObject();
  Ball* ball = PartOf<Ball>(player, "Ball", "JumpPad");
  BallUserControl* control = PartOf<BallUserControl>(player, "BallUserControl", "JumpPad");
  // Both parts are looked up before this test, so a player missing both gets two warnings, and
  // neither field is written unless both exist.
  if (ball == nullptr || control == nullptr) return;
  ball->m_JumpPower = jumpPower;
  control->jump = true;
}

void EnableDisableGroundBalancer::OnTriggerEntered(platform::Collider& other) {
  if (!IsPlayer(other)) return;
  auto* balancer = PartOf<BallGroundBalancing>(other.gameObject(), "BallGroundBalancing", "EnableDisableGroundBalancer");
  // Assigns a fixed state instead of toggling, so entering the same volume twice ends the same as
  // entering once.
  if (balancer != nullptr) balancer->SetEnabled(enableBalanceBehaviour);
}
