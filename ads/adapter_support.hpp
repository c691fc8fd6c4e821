#pragma once

#include "ads/ads_controller.hpp"
#include "game/state/save_data.hpp"
#include "platform/core/instance.hpp"

// What both network adapters read of the game: the facade they report to and the no-ads flag.
namespace adapter_support {

inline AdsController& Facade() { return platform::Require(AdsController::Instance); }

inline bool AdsRemoved() {
  const SaveData* save = SaveData::Instance.get();
  return save != nullptr && save->removeAds;
}

}  // namespace adapter_support
