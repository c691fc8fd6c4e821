#pragma once

// Internal invariants of the engine (index tables, construction depth, scheduler states). They
// are checked where BALLCOURSE_ASSERTS is on (Debug and sanitizer builds, where the tests run)
// and compiled out of release builds. What game code or content can get wrong is not asserted:
// it gets a logged error and an early return, or the engine's NullReference.
#if defined(BALLCOURSE_ASSERTS) && BALLCOURSE_ASSERTS
#define BALLCOURSE_ASSERT(condition) \
  ((condition) ? static_cast<void>(0) : ::platform::detail::AssertionFailed(#condition, __FILE__, __LINE__))
#else
// Unevaluated, so a variable used only in an assertion does not warn.
#define BALLCOURSE_ASSERT(condition) static_cast<void>(sizeof(!(condition)))
#endif

namespace platform::detail {
// Prints the broken invariant and where it is, then aborts.
[[noreturn]] void AssertionFailed(const char* condition, const char* file, int line) noexcept;
}  // namespace platform::detail
