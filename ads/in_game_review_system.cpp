/*
 * Runs the store's review prompt as a routine that requests the review information and then
 * launches the flow with it.
 */
#include "ads/in_game_review_system.hpp"

#include "platform/core/world.hpp"

platform::Ref<InGameReviewSystem> InGameReviewSystem::Instance;

void InGameReviewSystem::OnCreated() {
  // The first instance keeps both static references; a later one leaves them alone but is still
  // made persistent.
  if (!Instance) {
    Instance = this;
    ReviewFacade::Instance = static_cast<ReviewFacade*>(this);
  }
  gameObject().MarkPersistent();
}

void InGameReviewSystem::ShowInGameRating() { platform::StartRoutine(*this, Review()); }

platform::Routine InGameReviewSystem::Review() {
  _reviewManager = std::make_shared<platform::sdk::ReviewManager>(world());
  // A later prompt replaces the member; this routine keeps talking to its own manager.
  const std::shared_ptr<platform::sdk::ReviewManager> manager = _reviewManager;
  const platform::sdk::ReviewRequest request = co_await manager->RequestReviewFlow();
  // An error or a missing info ends the routine quietly, with nothing launched and
  // `_playReviewInfo` untouched.
  if (request.error != platform::sdk::ReviewErrorCode::NoError || !request.info) co_return;
  _playReviewInfo = request.info;
  co_await manager->LaunchReviewFlow(*_playReviewInfo);
  _playReviewInfo.reset();
}
