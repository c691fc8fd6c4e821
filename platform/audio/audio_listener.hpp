#pragma once

#include "platform/core/behaviour.hpp"

namespace platform {

// The ears of the scene. What the game uses are the process-wide settings: the global volume
// scales every voice, and the pause holds every voice (one-shots too) where it is. Both take
// effect at once in every world and are reset with the process statics. The component itself only
// marks the listening object.
class AudioListener : public Behaviour {
 public:
  static float volume();
  // Clamped to 0..1.
  static void SetVolume(float volume);
  static bool pause();
  static void SetPause(bool paused);
};

}  // namespace platform
