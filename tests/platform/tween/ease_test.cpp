/*
 * Compares tween::Evaluate with reference values at chosen points, sweeps all curves for their end
 * points, and checks that a changed default ease doesn't outlast its run. Each reference point
 * becomes a test of its own, named from the curve's position in the enum, so both the naming and
 * the sweep depend on the order of Ease's values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "platform/core/statics.hpp"
#include "platform/core/world.hpp"
#include "platform/tween/ease.hpp"

namespace platform {
namespace {

struct EaseCase {
  Ease ease;
  float t;
  double expected;  // from the standard formulas, worked by hand or exactly representable
};

// Linear, then In, Out and InOut of each family, in the enum's order.
std::string Name(const EaseCase& c) {
  static const char* const kFamilies[] = {"Sine", "Quad",  "Cubic", "Quart",   "Quint",
                                          "Expo", "Circ",  "Back",  "Elastic", "Bounce"};
  static const char* const kKinds[] = {"In", "Out", "InOut"};
  // Value 0 is Linear and the rest come in threes. InOutCubic is 9: (9 - 1) % 3 = 2 picks InOut
  // and (9 - 1) / 3 = 2 picks Cubic. A value inserted between them would shift the names after it.
  const int i = static_cast<int>(c.ease);
  const std::string ease = i == 0 ? "Linear" : std::string(kKinds[(i - 1) % 3]) + kFamilies[(i - 1) / 3];
  // Test names can't hold a decimal point, so t goes in as rounded thousandths: 0.25 gives At250
  // and 1 / 2.75 gives At364.
  return ease + "At" + std::to_string(std::lround(c.t * 1000));
}
// googletest finds this by argument lookup and prints the name in failures instead of the struct's
// raw bytes.
void PrintTo(const EaseCase& c, std::ostream* os) { *os << Name(c); }

class EaseValues : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseValues, MatchTheStandardCurves) {
  const EaseCase c = GetParam();
  EXPECT_NEAR(tween::Evaluate(c.ease, c.t), c.expected, 1e-6);
}

// OutBounce first touches 1 at t = 1 / 2.75, where 7.5625 × t² = 1. Its family mirrors it:
// InBounce at 0.5 is 1 - 0.765625 = 0.234375, and InOutBounce at 0.25 is half of that. InOutBack
// can't be had from InBack this way: half of -0.0877 is about -0.044, not -0.0997, because its
// overshoot is larger.
INSTANTIATE_TEST_SUITE_P(
    Reference, EaseValues,
    ::testing::Values(
        EaseCase{Ease::Linear, 0.3f, 0.3}, EaseCase{Ease::InSine, 0.5f, 0.2928932188},
        EaseCase{Ease::OutSine, 0.5f, 0.7071067812}, EaseCase{Ease::InOutSine, 0.25f, 0.1464466094},
        EaseCase{Ease::InQuad, 0.5f, 0.25}, EaseCase{Ease::OutQuad, 0.5f, 0.75},
        EaseCase{Ease::InOutQuad, 0.25f, 0.125}, EaseCase{Ease::InOutQuad, 0.75f, 0.875},
        EaseCase{Ease::InCubic, 0.5f, 0.125}, EaseCase{Ease::OutCubic, 0.5f, 0.875},
        EaseCase{Ease::InOutCubic, 0.25f, 0.0625}, EaseCase{Ease::InQuart, 0.5f, 0.0625},
        EaseCase{Ease::OutQuart, 0.5f, 0.9375}, EaseCase{Ease::InOutQuart, 0.25f, 0.03125},
        EaseCase{Ease::InQuint, 0.5f, 0.03125}, EaseCase{Ease::OutQuint, 0.5f, 0.96875},
        EaseCase{Ease::InOutQuint, 0.25f, 0.015625}, EaseCase{Ease::InExpo, 0.5f, 0.03125},
        EaseCase{Ease::OutExpo, 0.5f, 0.96875}, EaseCase{Ease::InOutExpo, 0.25f, 0.015625},
        EaseCase{Ease::InCirc, 0.5f, 0.1339745962}, EaseCase{Ease::OutCirc, 0.5f, 0.8660254038},
        EaseCase{Ease::InOutCirc, 0.25f, 0.0669872981},
        EaseCase{Ease::InBack, 0.5f, -0.0876975},  // overshoot 1.70158
        EaseCase{Ease::OutBack, 0.5f, 1.0876975}, EaseCase{Ease::InOutBack, 0.25f, -0.09968184375},
        EaseCase{Ease::InOutBack, 0.75f, 1.09968184375}, EaseCase{Ease::InElastic, 0.5f, -0.015625},
        EaseCase{Ease::OutElastic, 0.5f, 1.015625}, EaseCase{Ease::InOutElastic, 0.25f, 0.0119694444},
        EaseCase{Ease::InOutElastic, 0.75f, 0.9880305556}, EaseCase{Ease::OutBounce, 0.5f, 0.765625},
        EaseCase{Ease::OutBounce, 1.0f / 2.75f, 1.0}, EaseCase{Ease::InBounce, 0.5f, 0.234375},
        EaseCase{Ease::InOutBounce, 0.25f, 0.1171875}, EaseCase{Ease::InOutBounce, 0.75f, 0.8828125}),
    [](const auto& p) { return Name(p.param); });

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
  // Stepping by integer needs the enum to be contiguous, with InOutBounce last.
  for (int i = static_cast<int>(Ease::Linear); i <= static_cast<int>(Ease::InOutBounce); ++i) {
    const auto ease = static_cast<Ease>(i);
    SCOPED_TRACE(i);
    EXPECT_EQ(tween::Evaluate(ease, 0.0f), 0.0f);
    EXPECT_EQ(tween::Evaluate(ease, 1.0f), 1.0f);
    EXPECT_EQ(tween::Evaluate(ease, -0.5f), 0.0f);
    EXPECT_EQ(tween::Evaluate(ease, 1.5f), 1.0f);
    // An exact 1 at t = 1 could hide a formula that ends elsewhere. The tolerance is wide because
    // some curves are steep here: InCirc is still about 0.0014 short.
    EXPECT_NEAR(tween::Evaluate(ease, 0.999999f), 1.0f, 0.01f);  // no jump at the end
  }
}

TEST(EaseTest, DefaultIsOutQuadAndResetsWithTheRun) {
  EXPECT_EQ(tween::DefaultEase(), Ease::OutQuad);
  {
    // Leaving the block destroys the world and then run, after which the default must be back.
    StaticsOwner run;
    World world;
    tween::SetDefaultEase(Ease::InBack);
    EXPECT_EQ(tween::DefaultEase(), Ease::InBack);
  }
  EXPECT_EQ(tween::DefaultEase(), Ease::OutQuad);
}

}  // namespace
}  // namespace platform
