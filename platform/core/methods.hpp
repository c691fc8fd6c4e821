#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace platform {

class Behaviour;

// The argument a designer-wired call, a button binding or an animation event passes along.
using MethodArg = std::variant<std::monostate, int, float, bool, std::string>;

// A class's table of methods callable by name: delayed calls, designer-wired events, UI
// bindings and animation events all look methods up here. Built once per class.
class MethodTable {
 public:
  using Invoker = std::function<void(Behaviour&, const MethodArg&)>;
  struct Entry {
    std::string name;
    Invoker invoke;
  };

  MethodTable(const MethodTable* base, std::initializer_list<Entry> entries)
      : base_(base), entries_(entries) {}
  explicit MethodTable(std::initializer_list<Entry> entries) : MethodTable(nullptr, entries) {}

  // Searches this class first, then its bases. Null when the name is unknown.
  const Invoker* Find(std::string_view name) const {
    for (const MethodTable* t = this; t != nullptr; t = t->base_)
      for (const Entry& e : t->entries_)
        if (e.name == name) return &e.invoke;
    return nullptr;
  }

 private:
  const MethodTable* base_;
  std::vector<Entry> entries_;
};

namespace detail {
template <class A>
A ArgAs(const MethodArg& arg) {
  using V = std::decay_t<A>;
  if (const V* v = std::get_if<V>(&arg)) return *v;
  if constexpr (std::is_arithmetic_v<V>) {
    if (const int* i = std::get_if<int>(&arg)) return static_cast<V>(*i);
    if (const float* f = std::get_if<float>(&arg)) return static_cast<V>(*f);
    if (const bool* b = std::get_if<bool>(&arg)) return static_cast<V>(*b);
  } else if constexpr (std::is_enum_v<V>) {
    if (const int* i = std::get_if<int>(&arg)) return static_cast<V>(*i);
  }
  return V{};
}
}  // namespace detail

// Binds a member function with no argument or one argument (int, float, bool, enum or string).
template <class T>
MethodTable::Invoker Bind(void (T::*fn)()) {
  return [fn](Behaviour& b, const MethodArg&) { (static_cast<T&>(b).*fn)(); };
}
template <class T, class A>
MethodTable::Invoker Bind(void (T::*fn)(A)) {
  return [fn](Behaviour& b, const MethodArg& arg) {
    (static_cast<T&>(b).*fn)(detail::ArgAs<std::decay_t<A>>(arg));
  };
}

}  // namespace platform
