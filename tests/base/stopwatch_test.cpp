/*
 * Runs the stopwatches on a fake clock, so that the durations are exact: CAverageTick averages
 * recent runs, while CMangaBench adds them up per numbered watch until its group is cleared.
 */
#include "engine/base/stopwatch.h"

#include <gtest/gtest.h>

#include "tests/support/fake_clock.h"

namespace neet {
namespace {

TEST(AverageTick, AveragesTheLastTenRuns) {
  testing_support::FakeClock clock;
  CAverageTick watch;
  EXPECT_EQ(watch.ms(), 0u);
  // Runs of 1..12 ms: the last ten are 3..12, whose mean is 7.5, rounded down.
  for (uint32_t ms = 1; ms <= 12; ++ms) {
    watch.begin();
    clock.Advance(ms);
    watch.end();
  }
  EXPECT_EQ(watch.ms(), 7u);
}

TEST(MangaBench, WatchesSumAndClearByGroup) {
  testing_support::FakeClock clock;
  CMangaBench bench;
  for (int i = 0; i < CMangaBench::kCount; ++i) {
    bench.Begin(i);
    clock.Advance(10);
    bench.End(i);
    bench.Begin(i);
    clock.Advance(5);
    bench.End(i);
  }
  EXPECT_EQ(bench.Ms(17), 15u);
  // Clears watches 4 to 10; 3 and 11, just outside, keep their 15 ms.
  bench.ClearUV();
  EXPECT_EQ(bench.Ms(3), 15u);
  EXPECT_EQ(bench.Ms(4), 0u);
  EXPECT_EQ(bench.Ms(10), 0u);
  EXPECT_EQ(bench.Ms(11), 15u);
  bench.ClearBrush();
  bench.ClearMB();
  bench.ClearWCE();
  // Together the four clears must reach each watch.
  for (int i = 0; i < CMangaBench::kCount; ++i) EXPECT_EQ(bench.Ms(i), 0u) << i;
}

TEST(MangaBench, OutOfRangeWatchesDoNothing) {
  CMangaBench bench;
  bench.Begin(-1);
  bench.End(-1);
  // Watch 17 works above, so 18 is just past the range.
  bench.End(18);
  EXPECT_EQ(bench.Ms(18), 0u);
  EXPECT_EQ(bench.Ms(-1), 0u);
  EXPECT_EQ(MangaBench(), &g_mangaBench);
}

}  // namespace
}  // namespace neet
