#pragma once

#include "platform/core/behaviour.hpp"

// Picks the rendering quality level from the device's memory size, at its first frame.
class QualitySettingAdjuster : public platform::Behaviour {
 public:
  int veryLowMemoryThreshold = 1024;  // MB
  int lowMemoryThreshold = 2048;
  int mediumMemoryThreshold = 3072;
  int highMemoryThreshold = 4096;

  // The level for a memory size: 0, 1, 2, 3 or 5 (4 is never chosen).
  int LevelFor(int memoryMegabytes) const;

  void OnFirstFrame() override;
};
