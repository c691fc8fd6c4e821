#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cstdint>
#include <set>
#include <vector>

#include "platform/math/random.hpp"

namespace platform {
namespace {

TEST(Random, MatchesThePublishedPcg32Output) {
  // Seed 42 on stream 54 is the reference sequence; a match means the output is the same
  // everywhere this code is built.
  Random rng(42);
  const uint32_t expected[] = {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u, 0x83d2f293u, 0xbfa4784bu, 0xcbed606eu};
  for (uint32_t e : expected) EXPECT_EQ(rng.NextU32(), e);
}

TEST(Random, SameSeedSameSequence) {
  Random a(1234);
  Random b(1234);
  Random other(1235);
  std::vector<uint32_t> first;
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    const uint32_t v = a.NextU32();
    first.push_back(v);
    EXPECT_EQ(v, b.NextU32()) << "draw " << i;
    differs |= v != other.NextU32();
  }
  EXPECT_TRUE(differs);
  a.Seed(1234);  // reseeding restarts the sequence
  for (uint32_t v : first) EXPECT_EQ(a.NextU32(), v);
  EXPECT_EQ(Random().NextU32(), Random(0x5eed).NextU32());
}

TEST(Random, IntRangeCoversEveryValueAndNothingElse) {
  Random rng(7);
  int counts[30] = {};
  for (int i = 0; i < 6000; ++i) {
    const int v = rng.Range(0, 30);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 30);
    ++counts[v];
  }
  for (int v = 0; v < 30; ++v) {
    // Expected 200 each; a fixed seed keeps this deterministic, the band catches gross bias.
    EXPECT_GT(counts[v], 140) << v;
    EXPECT_LT(counts[v], 260) << v;
  }
}

TEST(Random, IntRangeHasNoModuloBias) {
  // With a span of 3 * 2^30, plain r % span would land in the lowest third half the time.
  Random rng(11);
  const int max = 1 << 30;                   // INT_MIN + 3 * 2^30
  const int lowThirdEnd = INT_MIN + max;     // INT_MIN + 2^30
  int low = 0;
  for (int i = 0; i < 3000; ++i) low += rng.Range(INT_MIN, max) < lowThirdEnd;
  EXPECT_NEAR(low, 1000, 100);
}

TEST(Random, IntRangeEdges) {
  Random rng(99);
  EXPECT_EQ(rng.Range(0, 0), 0);
  EXPECT_EQ(rng.Range(5, 3), 5);
  EXPECT_EQ(rng.Range(-4, -3), -4);
  std::set<int> seen;
  for (int i = 0; i < 200; ++i) {
    const int v = rng.Range(-3, -1);
    ASSERT_TRUE(v == -3 || v == -2) << v;
    seen.insert(v);
    const int wide = rng.Range(INT_MIN, INT_MAX);  // span 2^32 - 1 must not overflow
    ASSERT_LT(wide, INT_MAX);
  }
  EXPECT_EQ(seen.size(), 2u);
}

TEST(Random, FloatsStayInsideInclusiveBounds) {
  Random rng(3);
  double sum = 0.0;
  int low = 0;
  for (int i = 0; i < 10000; ++i) {
    const float v = rng.Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    sum += v;
    low += v < 0.5f;
    const float r = rng.Range(0.1f, 0.7f);
    ASSERT_GE(r, 0.1f);
    ASSERT_LE(r, 0.7f);
    const float swapped = rng.Range(5.0f, -5.0f);
    ASSERT_GE(swapped, -5.0f);
    ASSERT_LE(swapped, 5.0f);
    const float huge = rng.Range(-FLT_MAX, FLT_MAX);  // max - min would overflow
    ASSERT_GE(huge, -FLT_MAX);
    ASSERT_LE(huge, FLT_MAX);
  }
  EXPECT_NEAR(sum / 10000.0, 0.5, 0.01);
  EXPECT_NEAR(low, 5000, 200);
  EXPECT_EQ(rng.Range(2.5f, 2.5f), 2.5f);
}

}  // namespace
}  // namespace platform
