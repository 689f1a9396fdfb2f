/*
 * Pins down two lookup tables: a fade curve indexed by distance in quarter pixels, and a dither
 * table that repeats every 512 entries in both directions. The fade tests are plain calls, while
 * the dither test fixes the clock and then replays the random generator from the same seed.
 */
#include "engine/draw/dither_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/draw/circle_fade.h"
#include "platform/os/random.h"
#include "tests/support/fake_clock.h"

namespace neet {
namespace {

TEST(FadeTable, GaussianFallOffOverTheRadius) {
  const std::vector<int> table = CDistanceTable::CreateFadeTable(10, 255, 1);
  ASSERT_EQ(table.size(), 60u);
  // At power 1 each entry is roughly 0.84 times the one before, so the curve reaches 0 at index 33
  // (distance 8.25), before the radius of 10.
  EXPECT_EQ(std::vector<int>(table.begin(), table.begin() + 5), (std::vector<int>{255, 214, 181, 152, 128}));
  EXPECT_GT(table[32], 0);
  for (size_t i = 33; i < table.size(); ++i) EXPECT_EQ(table[i], 0) << i;
}

TEST(FadeTable, PowerAndAmplitudeShapeTheCurve) {
  struct Case {
    double radius;
    int amplitude;
    double power;
  };
  for (const Case c : {Case{10, 255, 2.5}, Case{57.3, 180, 1.0}, Case{3, 255, 100.0}, Case{0.2, 255, 0.5}}) {
    SCOPED_TRACE(testing::Message() << c.radius << " " << c.amplitude << " " << c.power);
    const std::vector<int> t = CDistanceTable::CreateFadeTable(c.radius, c.amplitude, c.power);
    // Four entries per pixel plus a margin of 5 pixels, truncated: radius 57.3 gives int(62.3 * 4)
    // = 249.
    ASSERT_EQ(t.size(), size_t(int((c.radius + 5) * 4)));
    EXPECT_EQ(t[0], c.amplitude);
    // Radius 0.2 truncates to index 0, but entry 0 must hold the amplitude, so the zeros start at
    // 1 at the earliest.
    const size_t rim = size_t(std::max(int(4 * c.radius), 1));
    for (size_t i = 1; i < t.size(); ++i) EXPECT_LE(t[i], t[i - 1]) << i;
    for (size_t i = rim; i < t.size(); ++i) EXPECT_EQ(t[i], 0) << i;
  }
  // A larger power keeps the middle flatter.
  EXPECT_GT(CDistanceTable::CreateFadeTable(10, 255, 2.5)[10], CDistanceTable::CreateFadeTable(10, 255, 1)[10]);
  // (-6 + 5) * 4 is negative, which must give an empty table rather than a huge size.
  EXPECT_TRUE(CDistanceTable::CreateFadeTable(-6, 255, 1).empty());
}

TEST(DitherTable, FilledFromTheTickSeededGenerator) {
  testing_support::FakeClock clock(4242);
  DitherTableUpdate();
  // Must come after the update, which draws from the generator itself. Reseeding with the clock's
  // tick replays the same sequence, and entry (0, 1) is draw number 513, so the table is filled
  // row by row.
  Srand(4242);
  for (int x = 0; x < 512; ++x) ASSERT_EQ(DitherTableGet(x, 0), Rand() & 255) << x;
  EXPECT_EQ(DitherTableGet(0, 1), Rand() & 255);
  // Coordinates wrap, negative ones included.
  EXPECT_EQ(DitherTableGet(-1, 0), DitherTableGet(511, 0));
  // 700 - 512 = 188 and -3 + 512 = 509.
  EXPECT_EQ(DitherTableGet(700, -3), DitherTableGet(188, 509));
}

}  // namespace
}  // namespace neet
