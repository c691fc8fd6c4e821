/*
 * Relays life-cycle callbacks and the first matching contact to wired events; enabling also
 * schedules a delayed one by method name, so that string must match the key in the method table.
 */
#include "game/level/event_triggere.hpp"

#include "platform/core/scene_object.hpp"
#include "platform/physics/collider.hpp"
#include "platform/scheduling/scheduler.hpp"

const platform::MethodTable* EventTriggere::Methods() const {
  static const platform::MethodTable table{
      {"WithDelay", platform::Bind(&EventTriggere::WithDelay)},
  };
  return &table;
}

void EventTriggere::OnCreated() { OnAwake.Invoke(); }

void EventTriggere::OnFirstFrame() { OnStart.Invoke(); }

void EventTriggere::OnEnabled() {
  OnEnableEvent.Invoke();
  platform::Invoke(*this, "WithDelay", delayTime);
}

void EventTriggere::WithDelay() { EnableWithDelay.Invoke(); }

void EventTriggere::OnDisabled() { OnDisableEvent.Invoke(); }

bool EventTriggere::Matches(const platform::Transform& other) const {
  return other.root().gameObject().tag == TagtoCompare || other.gameObject().tag == TagtoCompare;
}

void EventTriggere::OnCollided(const platform::Collision& collision) {
  // IsDone is shared with trigger entry, so a matching collision also silences later triggers. It
  // is set before the event runs, so a handler that causes another contact cannot fire it again.
  if (IsDone || collision.collider == nullptr || !Matches(collision.collider->transform())) return;
  IsDone = true;
  OnCollision.Invoke();
}

void EventTriggere::OnTriggerEntered(platform::Collider& other) {
  if (IsDone || !Matches(other.transform())) return;
  IsDone = true;
  OnTrigger.Invoke();
}
