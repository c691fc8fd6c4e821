#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/core/object.hpp"

namespace platform {

namespace detail {
void LogHandlerFailure(const char* what);
}

// A multicast callback list. Handlers run in subscription order; one that throws is logged and
// the rest still run. A handler bound to an owner is skipped (and dropped) once the owner is
// destroyed, so a subscriber that never unsubscribes is never called after its death.
template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  using Id = std::uint32_t;

  Id Add(Handler handler) { return Push(std::move(handler), nullptr, nullptr, {}); }

  Id Add(Object& owner, Handler handler) {
    return Push(std::move(handler), &owner, nullptr, {});
  }

  // Member-function subscription; it can be removed again with the same (owner, method) pair.
  template <class T>
  Id Add(T& owner, void (T::*method)(Args...)) {
    static_assert(sizeof(method) <= kMethodKeySize);
    MethodKey key{};
    std::memcpy(key.data(), &method, sizeof(method));
    Object* tracked = nullptr;
    if constexpr (std::is_base_of_v<Object, T>) tracked = &owner;
    return Push([&owner, method](Args... args) { (owner.*method)(std::forward<Args>(args)...); },
                tracked, &owner, key);
  }

  void Remove(Id id) {
    for (auto& e : entries_)
      if (e->id == id) Kill(*e);
    Compact();
  }

  // Removes the most recent matching subscription, as a delegate's "-=" does.
  template <class T>
  void Remove(T& owner, void (T::*method)(Args...)) {
    MethodKey key{};
    std::memcpy(key.data(), &method, sizeof(method));
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
      Entry& e = **it;
      if (e.alive && e.key_object == static_cast<const void*>(&owner) && e.key == key) {
        Kill(e);
        break;
      }
    }
    Compact();
  }

  void Clear() {
    for (auto& e : entries_) Kill(*e);
    Compact();
  }

  // True when no live subscriber remains.
  bool empty() const {
    for (const auto& e : entries_)
      if (Live(*e)) return false;
    return true;
  }
  std::size_t size() const {
    std::size_t n = 0;
    for (const auto& e : entries_)
      if (Live(*e)) ++n;
    return n;
  }

  // Handlers added while the event runs are not called in this round.
  void Invoke(Args... args) {
    const std::size_t count = entries_.size();
    ++depth_;
    for (std::size_t i = 0; i < count; ++i) {
      Entry& entry = *entries_[i];  // boxed: stays put while handlers add or remove entries
      if (!Live(entry)) continue;
      try {
        entry.handler(args...);
      } catch (const std::exception& e) {
        detail::LogHandlerFailure(e.what());
      } catch (...) {
        detail::LogHandlerFailure("unknown exception");
      }
    }
    if (--depth_ == 0) Compact();
  }

 private:
  static constexpr std::size_t kMethodKeySize = 2 * sizeof(void*);
  using MethodKey = std::array<char, kMethodKeySize>;

  struct Entry {
    Id id;
    Handler handler;
    Ref<Object> owner;
    bool has_owner;
    bool alive;
    const void* key_object;
    MethodKey key;
  };

  static bool Live(const Entry& e) { return e.alive && (!e.has_owner || e.owner.get() != nullptr); }

  Id Push(Handler h, Object* owner, const void* key_object, MethodKey key) {
    Compact();
    const Id id = next_id_++;
    entries_.push_back(std::make_unique<Entry>(
        Entry{id, std::move(h), Ref<Object>(owner), owner != nullptr, true, key_object, key}));
    return id;
  }

  static void Kill(Entry& e) { e.alive = false; }

  void Compact() {
    if (depth_ != 0) return;
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return !Live(*e); });
  }

  std::vector<std::unique_ptr<Entry>> entries_;
  Id next_id_ = 1;
  int depth_ = 0;
};

}  // namespace platform
