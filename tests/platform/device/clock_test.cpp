/*
 * Checks calendar arithmetic at its edges: dates to text and to seconds and back, strict parsing,
 * and hours between two dates. The clock itself is process-wide state that a test can fix and
 * move, so the test that does so ends by resetting it.
 */
#include <gtest/gtest.h>

#include "platform/core/statics.hpp"
#include "platform/device/clock.hpp"

namespace platform {
namespace {

TEST(ClockTest, TextFormRoundTripsAcrossCalendarEdges) {
  // Covers a leap day, the last second before 1970, and both ends of the range of years.
  const DateTime cases[] = {
      {2026, 12, 26, 9, 30, 0}, {2024, 2, 29, 23, 59, 59}, {2000, 1, 1, 0, 0, 0},
      {1969, 12, 31, 23, 59, 59}, {9999, 12, 31, 23, 59, 59}, {1, 1, 1, 0, 0, 0},
  };
  for (const DateTime& t : cases) {
    const std::string text = FormatDateTime(t);
    SCOPED_TRACE(text);
    EXPECT_EQ(ParseDateTime(text), t);
    EXPECT_EQ(DateTime::FromSeconds(t.ToSeconds()), t);
  }
  EXPECT_EQ(FormatDateTime({2026, 3, 4, 5, 6, 7}), "2026-03-04 05:06:07");
}

TEST(ClockTest, ParseRefusesAnythingButTheExactForm) {
  // The text must match in length, padding and separators, and also name a real moment. 1900
  // divides by 100 but not by 400, so it had no 29 February, and a sign may not stand in for a
  // digit.
  const char* const kBad[] = {
      "",
      "2026-12-26",
      "2026-12-26 9:30:00",
      "2026-12-26T09:30:00",
      " 2026-12-26 09:30:00",
      "2026-12-26 09:30:00 ",
      "2026-13-01 00:00:00",
      "2026-02-29 00:00:00",  // not a leap year
      "1900-02-29 00:00:00",
      "2026-04-31 00:00:00",
      "2026-12-26 24:00:00",
      "2026-12-26 09:60:00",
      "2026-12-26 09:30:60",
      "0000-01-01 00:00:00",
      "+026-12-26 09:30:00",
      "12/26/2026 9:30:00 AM",
  };
  for (const char* text : kBad) EXPECT_EQ(ParseDateTime(text), std::nullopt) << text;
}

TEST(ClockTest, HoursBetweenCountsCalendarTimeAcrossMonthsAndYears) {
  struct Case {
    DateTime from, to;
    double hours;
  };
  // The span over February 2024 is 48 hours because of the 29th, and a reversed pair gives a
  // negative result.
  const Case cases[] = {
      {{2026, 1, 1, 0, 0, 0}, {2026, 1, 2, 0, 0, 0}, 24.0},
      {{2026, 1, 1, 0, 0, 0}, {2026, 1, 1, 23, 59, 59}, 24.0 - 1.0 / 3600.0},
      {{2025, 12, 31, 12, 0, 0}, {2026, 1, 1, 12, 0, 0}, 24.0},
      {{2024, 2, 28, 0, 0, 0}, {2024, 3, 1, 0, 0, 0}, 48.0},
      {{2026, 1, 2, 0, 0, 0}, {2026, 1, 1, 0, 0, 0}, -24.0},
      {{2026, 1, 1, 0, 0, 0}, {2026, 1, 1, 0, 30, 0}, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(FormatDateTime(c.from) + " -> " + FormatDateTime(c.to));
    EXPECT_DOUBLE_EQ(HoursBetween(c.from, c.to), c.hours);
  }
}

TEST(ClockTest, AFixedClockStaysPutAdvancesOnRequestAndResetsToTheSystemClock) {
  Clock::SetNow({2026, 12, 31, 23, 0, 0});
  EXPECT_EQ(Clock::Now(), (DateTime{2026, 12, 31, 23, 0, 0}));
  // Advance takes seconds; two hours from 23:00 cross into the next year.
  Clock::Advance(2 * 3600);
  EXPECT_EQ(Clock::Now(), (DateTime{2027, 1, 1, 1, 0, 0}));

  Statics::ResetAll();
  EXPECT_FALSE(Clock::isFixed());
  const DateTime now = Clock::Now();
  EXPECT_TRUE(now.IsValid());
  // The system time cannot be known here, so only a lower bound is checked.
  EXPECT_GE(now.year, 2024);
}

}  // namespace
}  // namespace platform
