/*
 * Turns calendar fields and times in seconds into fixed-width digit strings. FigureString does the
 * zero padding for the day and clock builders, and the Local functions feed those builders from
 * one Now() snapshot. Given times pass through LocalTime instead, whose failure gives an empty
 * string.
 */
#include "engine/base/date_time.h"

#include <ctime>
#include <cstdlib>

#include "engine/base/number_strings.h"

namespace neet {
namespace {

// The round trip through time_t catches a value that a narrower time_t would cut, before it could
// turn into a different date. localtime_r fills the caller's own buffer, so no static result is
// shared between threads.
bool LocalTime(int64_t time, std::tm& out) {
  const std::time_t t = static_cast<std::time_t>(time);
  if (static_cast<int64_t>(t) != time) return false;
  return localtime_r(&t, &out) != nullptr;
}

std::tm Now() {
  std::tm tm{};
  LocalTime(static_cast<int64_t>(std::time(nullptr)), tm);
  return tm;
}

std::string Two(int32_t v) { return FigureString(v, 2); }

}  // namespace

std::string FigureString(int32_t value, int32_t width) {
  std::string s = IntToString(value);
  // Zeros put in front of a minus sign would give "0-5" for -5.
  if (value < 0) return s;
  // Each test that holds adds one zero, so the three together pad: 42 at width 4 becomes "042",
  // then "0042", and the last test adds nothing.
  if (value < 1000 && width > 3) s.insert(0, "0");
  if (value < 100 && width > 2) s.insert(0, "0");
  if (value <= 9 && width > 1) s.insert(0, "0");
  return s;
}

std::string DayString(int32_t year, int32_t month, int32_t day) {
  return FigureString(year, 4) + Two(month) + Two(day);
}

std::string DayStringSep(int32_t year, int32_t month, int32_t day, const std::string& sep) {
  return FigureString(year, 4) + sep + Two(month) + sep + Two(day);
}

std::string ClockString(int32_t hour, int32_t minute) { return Two(hour) + Two(minute); }

std::string ClockStringSep(int32_t hour, int32_t minute) { return Two(hour) + ":" + Two(minute); }

std::string ClockString(int32_t hour, int32_t minute, int32_t second) {
  return Two(hour) + Two(minute) + Two(second);
}

std::string ClockStringSep(int32_t hour, int32_t minute, int32_t second, const std::string& sep) {
  return Two(hour) + ":" + Two(minute) + sep + Two(second);
}

std::string LocalDayString() {
  const std::tm t = Now();
  // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 mean January 2024.
  return DayString(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
}

std::string LocalDayStringSep(const std::string& sep) {
  const std::tm t = Now();
  return DayStringSep(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, sep);
}

std::string LocalClockString2() {
  const std::tm t = Now();
  return ClockString(t.tm_hour, t.tm_min);
}

std::string LocalClockString2Sep() {
  const std::tm t = Now();
  return ClockStringSep(t.tm_hour, t.tm_min);
}

std::string LocalClockString3() {
  const std::tm t = Now();
  return ClockString(t.tm_hour, t.tm_min, t.tm_sec);
}

std::string LocalClockString3Sep(const std::string& sep) {
  const std::tm t = Now();
  return ClockStringSep(t.tm_hour, t.tm_min, t.tm_sec, sep);
}

namespace {

std::string DayClock(const std::tm& t) {
  return DayStringSep(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, "-") + "T" +
         ClockStringSep(t.tm_hour, t.tm_min, t.tm_sec, ":");
}

}  // namespace

std::string DayClockString(int64_t time) {
  std::tm t{};
  if (!LocalTime(time, t)) return std::string();
  return DayClock(t);
}

std::string ISO8601(int64_t time) {
  std::tm t{};
  if (!LocalTime(time, t)) return std::string();
  // tm_gmtoff: seconds east of UTC in effect at that time (daylight saving
  // included). Offsets are whole minutes in every zone in use.
  const long offset = t.tm_gmtoff;
  // The sign is written separately because FigureString does not pad negatives: -12600 seconds
  // gives 210 minutes, hence "-03:30".
  const long minutes = std::labs(offset) / 60;
  return DayClock(t) + (offset < 0 ? "-" : "+") + Two(static_cast<int32_t>(minutes / 60)) + ":" +
         Two(static_cast<int32_t>(minutes % 60));
}

std::string ISO8601() { return ISO8601(static_cast<int64_t>(std::time(nullptr))); }

}  // namespace neet
