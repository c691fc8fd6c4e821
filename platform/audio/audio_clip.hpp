#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/resources.hpp"

namespace platform {

// A sound asset. Headless runs need only its name and length; sample data is there for a real
// output and may be empty.
class AudioClip final : public Asset {
 public:
  float length = 0.0f;  // seconds at pitch 1
  int channels = 1;
  int frequency = 44100;  // sample frames per second
  std::vector<float> samples;  // interleaved, -1..1

  static std::shared_ptr<AudioClip> Make(std::string name, float length_seconds);
  // Length follows from the data: frames / frequency.
  static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<float> samples,
                                                int channels, int frequency);
};

}  // namespace platform
