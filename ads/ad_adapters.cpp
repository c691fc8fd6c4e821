/*
 * Clears the facade's showing flag for either network's banner; without a facade nothing happens.
 */
#include "ads/ad_adapters.hpp"

#include "ads/ads_controller.hpp"

void ApplovinAd::HideBanner() {
  if (AdsController* ads = AdsController::Instance.get()) ads->isApplovinBannerShowing = false;
}

void GAMAdController::HideBannerAd() {
  if (AdsController* ads = AdsController::Instance.get()) ads->isGAMBannerShowing = false;
}
