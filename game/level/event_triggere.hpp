#pragma once

#include <string>

#include "platform/core/behaviour.hpp"
#include "platform/core/wired_event.hpp"

namespace platform {
class Transform;
}

// A general relay for level designers: fires its wired events at its life-cycle points and at
// the first touch of a tagged object, by collision or by trigger entry, whichever comes first.
class EventTriggere : public platform::Behaviour {
 public:
  float delayTime = 0.1f;
  std::string TagtoCompare = "Player";
  platform::WiredEvent OnAwake;
  platform::WiredEvent OnStart;
  platform::WiredEvent OnEnableEvent;
  platform::WiredEvent EnableWithDelay;
  platform::WiredEvent OnDisableEvent;
  platform::WiredEvent OnCollision;
  platform::WiredEvent OnTrigger;

  void WithDelay();

  const platform::MethodTable* Methods() const override;
  void OnCreated() override;
  void OnFirstFrame() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnCollided(const platform::Collision& collision) override;
  void OnTriggerEntered(platform::Collider& other) override;

 private:
  // The root is asked first, so a collider on a child of the tagged object counts.
  bool Matches(const platform::Transform& other) const;

  bool IsDone = false;
};
