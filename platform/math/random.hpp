#pragma once

#include <cstdint>

namespace platform {

// Seedable generator whose output is the same on every compiler and platform, so seeded runs
// (level generation, replays) reproduce exactly. PCG32 (XSH-RR, 64-bit state); std::
// distributions are avoided on purpose because their results differ between standard libraries.
// Not for anything security related.
class Random {
 public:
  explicit Random(uint64_t seed = 0x5eed) { Seed(seed); }

  // Restarts the sequence; equal seeds give equal sequences.
  void Seed(uint64_t seed);

  uint32_t NextU32();

  // Uniform in [minInclusive, maxExclusive), without modulo bias. Returns minInclusive when the
  // range is empty (max <= min).
  int Range(int minInclusive, int maxExclusive);

  // Uniform in [min, max], both ends reachable. The ends may come in either order.
  float Range(float min, float max);

  // Uniform in [0, 1], both ends reachable (a grid of 2^24 evenly spaced values).
  float Value();

 private:
  uint64_t state_ = 0;
};

}  // namespace platform
