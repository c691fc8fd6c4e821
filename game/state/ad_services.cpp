#include "game/state/ad_services.hpp"

#include <utility>

platform::Ref<AdsFacade> AdsFacade::Instance;
platform::Ref<AnalyticsFacade> AnalyticsFacade::Instance;
platform::Ref<ReviewFacade> ReviewFacade::Instance;

void AdsFacade::ShowRewardedAdFor(std::function<void()> reward) {
  AdsFacade* ads = Instance.get();
  if (ads == nullptr) return;
  // Stored before the request, so the video finds it in the slot; a newer request replaces an
  // earlier reward.
  ads->onRewardedVideoAdCompleted = std::move(reward);
  ads->ShowRewardedAd();
}
