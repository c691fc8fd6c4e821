/*
 * Compares the device's memory with four thresholds and sets the matching level.
 */
#include "game/boot/quality_setting_adjuster.hpp"

#include <exception>

#include "platform/core/log.hpp"
#include "platform/device/device.hpp"

// The thresholds must ascend, since the first one not exceeded wins: with the defaults, 2048 gives
// 1 and 2049 gives 2.
int QualitySettingAdjuster::LevelFor(int memory) const {
  if (memory <= veryLowMemoryThreshold) return 0;
  if (memory <= lowMemoryThreshold) return 1;
  if (memory <= mediumMemoryThreshold) return 2;
  if (memory <= highMemoryThreshold) return 3;
  return 5;
}

void QualitySettingAdjuster::OnFirstFrame() {
  try {
    platform::Device::SetQualityLevel(LevelFor(platform::Device::systemMemorySize()));
  } catch (const std::exception& e) {
    platform::Log::Info(e.what());  // the level stays as it was
  }
}
