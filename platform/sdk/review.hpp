#pragma once

#include <optional>

#include "platform/scheduling/operation.hpp"

namespace platform {
class World;
}

// Stand-in for the store's in-app review flow: requesting the flow and launching it are both
// operations that complete later on the frame loop. Whether a prompt would show is the store's
// business; the stand-in only records what was asked.
namespace platform::sdk {

enum class ReviewErrorCode { NoError, PlayStoreNotFound, InvalidRequest, InternalError };

struct ReviewInfo {
  int id = 0;
};

struct ReviewRequest {
  ReviewErrorCode error = ReviewErrorCode::NoError;
  std::optional<ReviewInfo> info;  // present when there is no error
};

class ReviewManager {
 public:
  explicit ReviewManager(World& world) : world_(world) {}

  Operation<ReviewRequest> RequestReviewFlow();
  Operation<ReviewErrorCode> LaunchReviewFlow(ReviewInfo info);

  // ---- Stand-in controls ---------------------------------------------------------------------
  // Every later request ends with `error`; each operation completes `delay` real seconds on.
  static void SetRequestOutcome(ReviewErrorCode error, float delay = 0.0f);
  static int requests();
  static int launches();

 private:
  World& world_;
};

}  // namespace platform::sdk
