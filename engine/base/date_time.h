#pragma once
// Dates and clock times as fixed-width digit strings, in the local time of the
// running system (year in full, month 1..12).
#include <cstdint>
#include <string>

namespace neet {

// value in decimal with zeros in front: non-negative values below 10000 are
// padded to width digits for widths up to 4 (7, 2 -> "07"; 7, 4 -> "0007");
// wider values are not cut. Negative values are not padded.
std::string FigureString(int32_t value, int32_t width);

// YYYYMMDD and YYYY sep MM sep DD.
std::string DayString(int32_t year, int32_t month, int32_t day);
std::string DayStringSep(int32_t year, int32_t month, int32_t day, const std::string& sep);
// hhmm and hh:mm.
std::string ClockString(int32_t hour, int32_t minute);
std::string ClockStringSep(int32_t hour, int32_t minute);
// hhmmss and hh:mm sep ss (the first separator is always ':').
std::string ClockString(int32_t hour, int32_t minute, int32_t second);
std::string ClockStringSep(int32_t hour, int32_t minute, int32_t second, const std::string& sep);

// The same of the current local time, the clock read once.
std::string LocalDayString();
std::string LocalDayStringSep(const std::string& sep);
std::string LocalClockString2();
std::string LocalClockString2Sep();
std::string LocalClockString3();
std::string LocalClockString3Sep(const std::string& sep);

// time is seconds since 1970-01-01 UTC, shown in local time:
// YYYY-MM-DDThh:mm:ss. Empty when the time cannot be converted.
std::string DayClockString(int64_t time);
// The same followed by the local offset from UTC at that time, "+hh:mm" or
// "-hh:mm" (ISO 8601).
std::string ISO8601(int64_t time);
std::string ISO8601();

}  // namespace neet
