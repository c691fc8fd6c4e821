#include <gtest/gtest.h>

#include "platform/core/assert.hpp"

namespace {

// The test build checks the engine's invariants: a broken one stops the run at once and says
// which condition failed.
TEST(AssertDeathTest, ABrokenInvariantAbortsNamingItsCondition) {
#if defined(BALLCOURSE_ASSERTS) && BALLCOURSE_ASSERTS
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(BALLCOURSE_ASSERT(1 + 1 == 3), "internal invariant broken: 1 \\+ 1 == 3");
  BALLCOURSE_ASSERT(1 + 1 == 2);
#else
  GTEST_SKIP() << "invariant checks are compiled out of this build";
#endif
}

}  // namespace
