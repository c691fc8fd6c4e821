#pragma once

#include <type_traits>

#include "platform/core/behaviour.hpp"
#include "platform/core/guard.hpp"

namespace platform {

// The editor's inspector as a tool call: `change(behaviour)` sets the behaviour's values, then
// the behaviour hears OnValuesEdited, guarded like every run point. As in an editor, it runs in
// edit mode and in play, whether or not the behaviour is live.
template <class T, class Change>
void EditValues(T& behaviour, Change&& change) {
  static_assert(std::is_base_of_v<Behaviour, T>);
  change(behaviour);
  Behaviour& edited = behaviour;
  Guard(&edited, "OnValuesEdited", [&] { edited.OnValuesEdited(); });
}

}  // namespace platform
