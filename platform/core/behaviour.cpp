/*
 * Switches a behaviour on or off and runs its methods by name; the flag is stored before the world
 * refreshes the live state, and an unchanged value does nothing.
 */
#include "platform/core/behaviour.hpp"

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"

namespace platform {

void Behaviour::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  world().RefreshLive(*this);
}

bool Behaviour::InvokeMethod(std::string_view name, const MethodArg& arg) {
  const MethodTable* table = Methods();
  const MethodTable::Invoker* invoke = table != nullptr ? table->Find(name) : nullptr;
  if (invoke == nullptr) return false;
  (*invoke)(*this, arg);
  return true;
}

}  // namespace platform
