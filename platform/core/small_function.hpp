#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace platform {

template <class Signature, std::size_t Inline = 56>
class SmallFunction;

namespace detail {
template <class T>
struct IsStdFunction : std::false_type {};
template <class S>
struct IsStdFunction<std::function<S>> : std::true_type {};
}  // namespace detail

// A move-only callable that keeps a callable of up to `Inline` bytes (a lambda holding a couple
// of Refs, or a std::function) in itself and only bigger ones on the heap, so a tween's
// completion callback costs no allocation. A null function pointer or an empty std::function
// makes an empty one, as it would for a std::function.
template <class R, class... Args, std::size_t Inline>
class SmallFunction<R(Args...), Inline> {
 public:
  SmallFunction() noexcept = default;
  SmallFunction(std::nullptr_t) noexcept {}  // NOLINT(google-explicit-constructor)

  template <class F, class D = std::decay_t<F>>
    requires(!std::is_same_v<D, SmallFunction> && std::is_invocable_r_v<R, D&, Args...>)
  SmallFunction(F&& f) {  // NOLINT(google-explicit-constructor)
    if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D> || detail::IsStdFunction<D>::value) {
      if (!f) return;
    }
    if constexpr (kFitsInline<D>) {
      ::new (static_cast<void*>(buffer_)) D(std::forward<F>(f));
    } else {
      *reinterpret_cast<D**>(buffer_) = new D(std::forward<F>(f));
    }
    ops_ = &kOps<D>;
  }

  SmallFunction(SmallFunction&& o) noexcept { TakeFrom(o); }
  SmallFunction& operator=(SmallFunction&& o) noexcept {
    if (this != &o) {
      Reset();
      TakeFrom(o);
    }
    return *this;
  }
  SmallFunction& operator=(std::nullptr_t) noexcept {
    Reset();
    return *this;
  }
  SmallFunction(const SmallFunction&) = delete;
  SmallFunction& operator=(const SmallFunction&) = delete;
  ~SmallFunction() { Reset(); }

  explicit operator bool() const noexcept { return ops_ != nullptr; }

  R operator()(Args... args) const {
    if (ops_ == nullptr) throw std::bad_function_call();
    return ops_->invoke(const_cast<std::byte*>(buffer_), std::forward<Args>(args)...);
  }

  // Pointer alignment keeps the whole object at Inline + 8 bytes.
  static constexpr std::size_t kAlign = alignof(void*);
  // Whether a callable of type F is kept without a heap allocation.
  template <class F>
  static constexpr bool kFitsInline = sizeof(F) <= Inline && alignof(F) <= kAlign &&
                                      std::is_nothrow_move_constructible_v<F>;

 private:
  struct Ops {
    R (*invoke)(std::byte*, Args&&...);
    void (*move)(std::byte* to, std::byte* from) noexcept;  // leaves `from` destroyed
    void (*destroy)(std::byte*) noexcept;
  };

  template <class D>
  static D* Target(std::byte* b) noexcept {
    if constexpr (kFitsInline<D>) {
      return std::launder(reinterpret_cast<D*>(b));
    } else {
      return *reinterpret_cast<D**>(b);
    }
  }

  template <class D>
  static constexpr Ops kOps = {
      [](std::byte* b, Args&&... args) -> R { return std::invoke(*Target<D>(b), std::forward<Args>(args)...); },
      [](std::byte* to, std::byte* from) noexcept {
        if constexpr (kFitsInline<D>) {
          D* source = Target<D>(from);
          ::new (static_cast<void*>(to)) D(std::move(*source));
          source->~D();
        } else {
          *reinterpret_cast<D**>(to) = *reinterpret_cast<D**>(from);
        }
      },
      [](std::byte* b) noexcept {
        if constexpr (kFitsInline<D>) {
          Target<D>(b)->~D();
        } else {
          delete Target<D>(b);
        }
      },
  };

  void TakeFrom(SmallFunction& o) noexcept {
    if (o.ops_ == nullptr) return;
    o.ops_->move(buffer_, o.buffer_);
    ops_ = std::exchange(o.ops_, nullptr);
  }
  void Reset() noexcept {
    // Cleared first: a capture's destructor that reaches back here finds it empty.
    if (const Ops* ops = std::exchange(ops_, nullptr)) ops->destroy(buffer_);
  }

  static_assert(Inline >= sizeof(void*), "the buffer must at least hold a pointer");
  alignas(kAlign) std::byte buffer_[Inline];
  const Ops* ops_ = nullptr;
};

}  // namespace platform
