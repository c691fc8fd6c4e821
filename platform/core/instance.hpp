#pragma once

#include <type_traits>
#include <typeinfo>

#include "platform/core/object.hpp"

namespace platform {

namespace detail {
// Throws NullReference naming the singleton ("SaveData.Instance is missing").
[[noreturn]] void ThrowMissingInstance(const std::type_info& type);
}  // namespace detail

// The one way to reach a singleton kept in a static handle (`Ref<T>`, `std::shared_ptr<T>`):
// a missing one throws the engine's NullReference, which ends the step that reached for it
// instead of crashing. Where missing means "do nothing", test with `if (T::Instance)` instead.
template <class Handle>
auto& Require(const Handle& instance) {
  auto* target = instance.get();
  if (target == nullptr) detail::ThrowMissingInstance(typeid(std::remove_cvref_t<decltype(*target)>));
  return *target;
}

}  // namespace platform
