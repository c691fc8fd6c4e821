// The test runner owns the run: it resets the process-wide statics after every test, once the
// test's worlds are gone, so each test starts clean whatever worlds it made.
#include <gtest/gtest.h>

#include "platform/core/statics.hpp"

namespace {

class ResetStatics : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo& /*info*/) override { platform::Statics::ResetAll(); }
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new ResetStatics);
  return RUN_ALL_TESTS();
}
