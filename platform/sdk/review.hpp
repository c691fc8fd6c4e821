#pragma once

#include <optional>
#include <string>

#include "platform/scheduling/operation.hpp"

namespace platform {
class World;
}

// Stand-in for the store's in-app review flow: requesting the flow and launching it are both
// operations that complete later on the frame loop. Whether a prompt would show is the store's
// business; the stand-in records what was asked. With the dialog switched on (the desktop game
// does) a launch shows a small "Rate this game" dialog and completes when the player answers;
// nothing leaves the machine.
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
  static void SetShowDialog(bool show);
  // The player's last answer in the dialog: "rated", "not now", or empty when none was given.
  static const std::string& lastAnswer();

 private:
  World& world_;
};

}  // namespace platform::sdk
