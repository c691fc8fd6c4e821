#include "platform/sdk/review.hpp"

#include "platform/core/statics.hpp"
#include "platform/sdk/complete_later.hpp"

namespace platform::sdk {
namespace {

struct State {
  ReviewErrorCode error = ReviewErrorCode::NoError;
  float delay = 0.0f;
  int requests = 0;
  int launches = 0;
  int next_info = 1;
};

State& S() {
  static State state;
  return state;
}

const StaticReset reset([] { S() = State{}; });

}  // namespace

Operation<ReviewRequest> ReviewManager::RequestReviewFlow() {
  ++S().requests;
  ReviewRequest result;
  result.error = S().error;
  if (result.error == ReviewErrorCode::NoError) result.info = ReviewInfo{S().next_info++};
  Operation<ReviewRequest> op;
  Forget(world_, detail::CompleteLater(op, result, S().delay));
  return op;
}

Operation<ReviewErrorCode> ReviewManager::LaunchReviewFlow(ReviewInfo) {
  ++S().launches;
  Operation<ReviewErrorCode> op;
  Forget(world_, detail::CompleteLater(op, ReviewErrorCode::NoError, S().delay));
  return op;
}

void ReviewManager::SetRequestOutcome(ReviewErrorCode error, float delay) {
  S().error = error;
  S().delay = delay;
}

int ReviewManager::requests() { return S().requests; }
int ReviewManager::launches() { return S().launches; }

}  // namespace platform::sdk
