#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace platform {

class Object;

// Thrown when code reaches through a handle whose target is missing or was never set: like a
// managed runtime's null reference, it ends the step that made it (the engine logs it) instead of
// corrupting memory.
class NullReference : public std::runtime_error {
 public:
  explicit NullReference(const char* what) : std::runtime_error(what) {}
  explicit NullReference(const std::string& what) : std::runtime_error(what) {}
};

namespace detail {
[[noreturn]] void ThrowNullReference();
// A type's name without namespaces ("Ball", "Transform").
std::string TypeNameOf(const std::type_info& type);

// Shared between an object and the handles that point at it. The object clears `target` when it
// dies; the block itself lives until the last handle lets go. Single-threaded by design.
struct Tracker {
  Object* target = nullptr;
  std::uint32_t refs = 0;
};
void Retain(Tracker* t);
void Release(Tracker* t);
}  // namespace detail

// Base of everything the world owns and hands out handles to: scene objects and components.
class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  // The type's own name, without namespaces ("Ball", "Transform").
  std::string TypeName() const;
  // The engine's text form of an object: "name (type)".
  virtual std::string ToString() const;
  virtual const std::string& GetName() const = 0;

  // Destruction has been requested; the object still answers until it is actually destroyed.
  bool IsDestroyRequested() const { return destroy_requested_; }

  detail::Tracker* tracker();

 protected:
  Object() = default;

 private:
  friend class World;
  detail::Tracker* tracker_ = nullptr;  // made on the first handle, so objects nobody refers to pay nothing
  bool destroy_requested_ = false;
  bool dying_ = false;  // being destroyed right now: no longer live, run points winding down
};

// A handle to an object owned by the world. It reads as null once the target is destroyed, so
// long-lived links into a level can never dangle. T may be an interface implemented by a component.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
  Ref(T* target) { Reset(target); }  // NOLINT(google-explicit-constructor)
  Ref(T& target) { Reset(&target); }  // NOLINT(google-explicit-constructor)
  Ref(const Ref& o) : ptr_(o.ptr_), tracker_(o.tracker_) { detail::Retain(tracker_); }
  Ref(Ref&& o) noexcept : ptr_(std::exchange(o.ptr_, nullptr)), tracker_(std::exchange(o.tracker_, nullptr)) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& o) {  // NOLINT(google-explicit-constructor)
    Reset(o.get());
  }
  ~Ref() { detail::Release(tracker_); }

  Ref& operator=(const Ref& o) {
    if (this != &o) {
      detail::Retain(o.tracker_);
      detail::Release(tracker_);
      ptr_ = o.ptr_;
      tracker_ = o.tracker_;
    }
    return *this;
  }
  Ref& operator=(Ref&& o) noexcept {
    if (this != &o) {
      detail::Release(tracker_);
      ptr_ = std::exchange(o.ptr_, nullptr);
      tracker_ = std::exchange(o.tracker_, nullptr);
    }
    return *this;
  }
  Ref& operator=(std::nullptr_t) {
    Reset(nullptr);
    return *this;
  }

  T* get() const { return (tracker_ != nullptr && tracker_->target != nullptr) ? ptr_ : nullptr; }
  // Throw NullReference when the target is missing; use get() to test first.
  T* operator->() const { return Checked(); }
  T& operator*() const { return *Checked(); }
  explicit operator bool() const { return get() != nullptr; }

  // Was pointed at something that has since been destroyed ("missing" rather than "none").
  bool IsMissing() const { return tracker_ != nullptr && tracker_->target == nullptr; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  T* Checked() const {
    T* p = get();
    if (p == nullptr) detail::ThrowNullReference();
    return p;
  }

  void Reset(T* target) {
    detail::Tracker* t = nullptr;
    if (target != nullptr) {
      Object* obj;
      if constexpr (std::is_base_of_v<Object, T>) {
        obj = static_cast<Object*>(const_cast<std::remove_const_t<T>*>(target));
      } else {
        obj = dynamic_cast<Object*>(target);
      }
      if (obj != nullptr) t = obj->tracker();
    }
    detail::Retain(t);
    detail::Release(tracker_);
    tracker_ = t;
    ptr_ = t != nullptr ? target : nullptr;
  }

  T* ptr_ = nullptr;
  detail::Tracker* tracker_ = nullptr;
};

}  // namespace platform
