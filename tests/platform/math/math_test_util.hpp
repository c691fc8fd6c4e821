#pragma once

#include <gtest/gtest.h>
#include <glm/gtx/string_cast.hpp>

#include "platform/math/math.hpp"

namespace platform::math::test {

// Failure messages that show the values instead of raw bytes.
inline ::testing::AssertionResult VecNear(Vec3 actual, Vec3 expected, float tolerance = 1e-5f) {
  if (glm::all(glm::lessThanEqual(glm::abs(actual - expected), Vec3(tolerance)))) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << glm::to_string(actual) << " != " << glm::to_string(expected);
}

// Same rotation (q and -q are equal).
inline ::testing::AssertionResult SameRotation(Quat actual, Quat expected) {
  if (Approximately(actual, expected)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << glm::to_string(actual) << " != " << glm::to_string(expected)
                                       << " (off by " << Angle(actual, expected) << " degrees)";
}

}  // namespace platform::math::test
