#pragma once

#include <memory>
#include <optional>

#include "game/state/ad_services.hpp"
#include "platform/core/behaviour.hpp"
#include "platform/scheduling/routine.hpp"
#include "platform/sdk/review.hpp"

// Opens the store's in-app review prompt. Each call runs its own review routine; nothing stops a
// second from running beside the first.
class InGameReviewSystem : public platform::Behaviour, public ReviewFacade {
 public:
  static platform::Ref<InGameReviewSystem> Instance;

  // Begins the review routine and returns at once.
  void ShowInGameRating() override;

  bool hasPendingReviewInfo() const { return _playReviewInfo.has_value(); }

  void OnCreated() override;

 private:
  platform::Routine Review();

  std::shared_ptr<platform::sdk::ReviewManager> _reviewManager;  // made anew for every prompt
  std::optional<platform::sdk::ReviewInfo> _playReviewInfo;      // held between request and launch
};
