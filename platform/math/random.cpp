#include "platform/math/random.hpp"

#include <algorithm>

namespace platform {
namespace {

constexpr uint64_t kMultiplier = 6364136223846793005ULL;
// Fixed stream (odd increment). Stream 54 is the one PCG's reference output is published for,
// which lets the tests check this implementation against it.
constexpr uint64_t kIncrement = (54ULL << 1u) | 1u;

}  // namespace

void Random::Seed(uint64_t seed) {
  // The reference seeding: one step, add the seed, one more step.
  state_ = 0;
  NextU32();
  state_ += seed;
  NextU32();
}

uint32_t Random::NextU32() {
  const uint64_t old = state_;
  state_ = old * kMultiplier + kIncrement;
  const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rot = static_cast<uint32_t>(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Reject the lowest (2^32 mod span) values so every residue is equally likely.
  const uint32_t threshold = (0u - span) % span;
  uint32_t r = NextU32();
  while (r < threshold) r = NextU32();
  return static_cast<int>(static_cast<int64_t>(minInclusive) + r % span);
}

float Random::Range(float min, float max) {
  const float t = Value();
  // Weighted form: exact at both ends and no overflow in (max - min) for huge ranges.
  const float v = min * (1.0f - t) + max * t;
  return std::clamp(v, std::min(min, max), std::max(min, max));
}

float Random::Value() {
  // Top 24 bits fit a float exactly; dividing by 2^24 - 1 makes 1 reachable, and a correctly
  // rounded division never exceeds it.
  return static_cast<float>(NextU32() >> 8u) / 16777215.0f;
}

}  // namespace platform
