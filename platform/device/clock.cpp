/*
 * Converts between calendar dates and counts of seconds, and tells the current time from the
 * system or from one fixed value shared by the process. Date arithmetic goes through a day number:
 * ToSeconds turns the date into days since 1970 and FromSeconds splits a count back, so adding
 * seconds carries over months and leap years. Now and UtcNow consult the shared state first and
 * ask the system only while no time is fixed.
 */
#include "platform/device/clock.hpp"

#include <charconv>
#include <cstdio>
#include <ctime>

#include "platform/core/statics.hpp"

namespace platform {
namespace {

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month indexes the table unchecked, so it must be 1..12; IsValid tests it before calling.
int DaysInMonth(int y, int m) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's civil-days algorithm).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // The year is taken to start in March, which puts the leap day at its very end.
  y -= m <= 2;
  // Rounds down for negative years too: -1 gives era -1 and yoe 399, where plain division would
  // give era 0.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 1970-01-01 becomes y 1969, era 4, yoe 369, doy 306 and doe 135080; 584388 + 135080 - 719468 is
  // 0.
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  // The corrections keep the last day of the era in its own year: doe 146096 gives 145999 / 365 =
  // 399, not 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2));
}

// Division truncates toward zero, so a remainder with mixed signs needs one less: -1 second falls
// on day -1, which leaves FromSeconds 86399 and yields 1969-12-31 23:59:59.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

struct ClockState {
  bool fixed = false;
  DateTime now;
};

ClockState& State() {
  static ClockState state;
  return state;
}

const StaticReset reset_clock([] { State() = ClockState{}; });

DateTime FromTm(const std::tm& tm) {
  // A leap second (60) is held at 59, the highest value IsValid accepts.
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec > 59 ? 59 : tm.tm_sec};
}

DateTime SystemNow() {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  return FromTm(local);
}

DateTime SystemUtcNow() {
  const std::time_t t = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&t, &utc);
  return FromTm(utc);
}

// Reads exactly `width` digits at `pos`.
bool Digits(std::string_view text, std::size_t pos, std::size_t width, int& out) {
  if (pos + width > text.size()) return false;
  // Checked first because from_chars would take a minus sign and stop quietly at a letter.
  for (std::size_t i = pos; i < pos + width; ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  std::from_chars(text.data() + pos, text.data() + pos + width, out);
  return true;
}

}  // namespace

std::int64_t DateTime::ToSeconds() const {
  const std::int64_t days =
      DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
  return days * 86400 + hour * 3600 + minute * 60 + second;
}

DateTime DateTime::FromSeconds(std::int64_t seconds) {
  const std::int64_t days = FloorDiv(seconds, 86400);
  const auto rest = static_cast<int>(seconds - days * 86400);
  DateTime t;
  CivilFromDays(days, t.year, t.month, t.day);
  t.hour = rest / 3600;
  t.minute = rest / 60 % 60;
  t.second = rest % 60;
  return t;
}

bool DateTime::IsValid() const {
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
         day <= DaysInMonth(year, month) && hour >= 0 && hour <= 23 && minute >= 0 &&
         minute <= 59 && second >= 0 && second <= 59;
}

std::string FormatDateTime(const DateTime& t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  return buf;
}

std::optional<DateTime> ParseDateTime(std::string_view text) {
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
      text[16] != ':')
    return std::nullopt;
  DateTime t;
  if (!Digits(text, 0, 4, t.year) || !Digits(text, 5, 2, t.month) || !Digits(text, 8, 2, t.day) ||
      !Digits(text, 11, 2, t.hour) || !Digits(text, 14, 2, t.minute) ||
      !Digits(text, 17, 2, t.second))
    return std::nullopt;
  // Digits alone would let 2023-02-29 through.
  if (!t.IsValid()) return std::nullopt;
  return t;
}

double HoursBetween(const DateTime& from, const DateTime& to) {
  return static_cast<double>(to.ToSeconds() - from.ToSeconds()) / 3600.0;
}

DateTime Clock::Now() { return State().fixed ? State().now : SystemNow(); }

DateTime Clock::UtcNow() { return State().fixed ? State().now : SystemUtcNow(); }

void Clock::SetNow(const DateTime& t) {
  State().fixed = true;
  State().now = t;
}

// The result is stored as the fixed time, so a running clock stands still after this call.
void Clock::Advance(std::int64_t seconds) { SetNow(Now().AddSeconds(seconds)); }

void Clock::UseSystemClock() { State().fixed = false; }

bool Clock::isFixed() { return State().fixed; }

}  // namespace platform
