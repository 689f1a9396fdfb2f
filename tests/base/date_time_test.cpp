/*
 * Checks the date and clock formatters against literal strings, first from fixed numbers, then
 * from fixed epoch seconds in a chosen time zone, then from the current time, where mostly lengths
 * and separators can be checked. ZoneScope changes the zone of the whole process, so it has to be
 * constructed before the local-time calls that depend on it.
 */
#include "engine/base/date_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace neet {
namespace {

TEST(DateTime, Padding) {
  // The width is a minimum, capped at four digits: 5 with width 9 gives "0005", while 123 with
  // width 2 keeps its three digits. A negative value gets no zeros.
  struct Case {
    int32_t value, width;
    const char* want;
  } cases[] = {{7, 2, "07"}, {7, 4, "0007"}, {123, 2, "123"}, {5, 1, "5"},
               {5, 9, "0005"}, {12345, 4, "12345"}, {-5, 4, "-5"}, {0, 2, "00"}};
  for (const Case& c : cases) EXPECT_EQ(FigureString(c.value, c.width), c.want);
}

TEST(DateTime, Formatters) {
  EXPECT_EQ(DayString(2015, 3, 9), "20150309");
  EXPECT_EQ(DayStringSep(2015, 3, 9, "-"), "2015-03-09");
  EXPECT_EQ(ClockString(9, 5), "0905");
  EXPECT_EQ(ClockStringSep(9, 5), "09:05");
  EXPECT_EQ(ClockString(9, 5, 7), "090507");
  EXPECT_EQ(ClockStringSep(9, 5, 7, "."), "09:05.07");
}

// Sets the process time zone for one test.
class ZoneScope {
 public:
  explicit ZoneScope(const char* tz) {
    const char* old = std::getenv("TZ");
    had_ = old != nullptr;
    // Copied at once, because the setenv below may invalidate the pointer getenv returned.
    if (had_) old_ = old;
    setenv("TZ", tz, 1);
    tzset();
  }
  ~ZoneScope() {
    if (had_) {
      setenv("TZ", old_.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  bool had_ = false;
  std::string old_;
};

TEST(DateTime, IsoStampsCarryTheRealOffset) {
  // 2016-01-01 01:02:03 in each zone, as seconds since the epoch.
  struct Case {
    // POSIX zone strings count west of UTC as positive, so "JST-9" is nine hours ahead: 1451577723
    // + 32400 is the UTC row's 1451610123.
    const char* tz;
    int64_t time;
    const char* want;
  } cases[] = {
      {"JST-9", 1451577723, "2016-01-01T01:02:03+09:00"},
      {"UTC0", 1451610123, "2016-01-01T01:02:03+00:00"},
      {"NST3:30", 1451622723, "2016-01-01T01:02:03-03:30"},
  };
  for (const Case& c : cases) {
    ZoneScope zone(c.tz);
    EXPECT_EQ(DayClockString(c.time), std::string(c.want).substr(0, 19)) << c.tz;
    EXPECT_EQ(ISO8601(c.time), c.want) << c.tz;
  }
}

TEST(DateTime, CurrentTimeForms) {
  ZoneScope zone("UTC0");
  const std::time_t before = std::time(nullptr);
  const std::string day = LocalDayString();
  const std::string stamp = ISO8601();
  std::tm t{};
  gmtime_r(&before, &t);
  // Allow the day to roll over between the two readings.
  if (day != LocalDayString()) GTEST_SKIP() << "midnight";
  EXPECT_EQ(day, DayString(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday));
  EXPECT_EQ(LocalDayStringSep("/").size(), 10u);
  EXPECT_EQ(LocalClockString2().size(), 4u);
  EXPECT_EQ(LocalClockString2Sep().size(), 5u);
  EXPECT_EQ(LocalClockString3().size(), 6u);
  EXPECT_EQ(LocalClockString3Sep(".")[5], '.');
  EXPECT_EQ(stamp.size(), 25u);
  EXPECT_EQ(stamp.substr(19), "+00:00");
}

}  // namespace
}  // namespace neet
