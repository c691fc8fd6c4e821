#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A local calendar date and time of day, to the second, with no time zone attached. Differences
// are taken on the calendar (a day is always 24 h), so a clock change for summer time does not
// shorten or lengthen a wait.
struct DateTime {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..days in month
  int hour = 0;
  int minute = 0;
  int second = 0;

  // Seconds since 1970-01-01 00:00:00 on the same calendar (negative before it).
  std::int64_t ToSeconds() const;
  static DateTime FromSeconds(std::int64_t seconds);
  DateTime AddSeconds(std::int64_t seconds) const { return FromSeconds(ToSeconds() + seconds); }
  bool IsValid() const;

  auto operator<=>(const DateTime&) const = default;
};

// The one text form of a date and time, whatever the device's language or region:
// "YYYY-MM-DD HH:MM:SS", e.g. "2026-12-26 09:30:00".
std::string FormatDateTime(const DateTime& t);
// Accepts exactly the form FormatDateTime writes (no extra spaces, a real calendar date);
// anything else is empty.
std::optional<DateTime> ParseDateTime(std::string_view text);
// `to` minus `from`, in fractional hours.
double HoursBetween(const DateTime& from, const DateTime& to);

// The wall clock: the system's local time in the app, a fixed time that tests set and advance.
// A fixed time stays put until moved; it is dropped with the process statics.
class Clock {
 public:
  static DateTime Now();
  // The same moment in UTC, for stored times that must survive a change of time zone. A fixed
  // time is taken as UTC too.
  static DateTime UtcNow();
  static void SetNow(const DateTime& t);
  // Moves a fixed time on (starting from the system time when none is set).
  static void Advance(std::int64_t seconds);
  static void UseSystemClock();
  static bool isFixed();
};

}  // namespace platform
