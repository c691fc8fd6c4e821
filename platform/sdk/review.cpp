#include "platform/sdk/review.hpp"

#include "platform/core/statics.hpp"
#include "platform/scheduling/task.hpp"
#include "platform/scheduling/waits.hpp"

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

template <class T>
Task<> CompleteLater(Operation<T> op, T value, float delay) {
  co_await WaitForSecondsRealtime(delay);
  op.Complete(std::move(value));
}

}  // namespace

Operation<ReviewRequest> ReviewManager::RequestReviewFlow() {
  ++S().requests;
  ReviewRequest result;
  result.error = S().error;
  if (result.error == ReviewErrorCode::NoError) result.info = ReviewInfo{S().next_info++};
  Operation<ReviewRequest> op;
  Forget(world_, CompleteLater(op, result, S().delay));
  return op;
}

Operation<ReviewErrorCode> ReviewManager::LaunchReviewFlow(ReviewInfo) {
  ++S().launches;
  Operation<ReviewErrorCode> op;
  Forget(world_, CompleteLater(op, ReviewErrorCode::NoError, S().delay));
  return op;
}

void ReviewManager::SetRequestOutcome(ReviewErrorCode error, float delay) {
  S().error = error;
  S().delay = delay;
}

int ReviewManager::requests() { return S().requests; }
int ReviewManager::launches() { return S().launches; }

}  // namespace platform::sdk
