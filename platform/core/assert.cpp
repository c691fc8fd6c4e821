/*
 * Ends the process on a broken invariant, flushing stderr first because abort need not flush open
 * streams.
 */
#include "platform/core/assert.hpp"

#include <cstdio>
#include <cstdlib>

namespace platform::detail {

void AssertionFailed(const char* condition, const char* file, int line) noexcept {
  std::fprintf(stderr, "internal invariant broken: %s (%s:%d)\n", condition, file, line);
  std::fflush(stderr);
  std::abort();
}

}  // namespace platform::detail
