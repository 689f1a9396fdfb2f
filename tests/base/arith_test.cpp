#include "engine/base/arith.h"

#include <gtest/gtest.h>

#include <climits>

namespace neet {
namespace {

TEST(Arith, IModIsNonNegative) {
  struct Case {
    int32_t value;
    uint32_t n;
    int32_t want;
  } cases[] = {
      {7, 5, 2}, {-1, 5, 4}, {-5, 5, 0}, {-6, 5, 4}, {0, 1, 0},
      // Negating INT_MIN must not overflow.
      {INT_MIN, 3, 1}, {INT_MIN, 0x80000000u, 0},
      // A modulus of 0 has no remainder.
      {5, 0, 0}, {-5, 0, 0},
      // n beyond INT_MAX: exact where the result fits.
      {5, 0xffffffffu, 5},
  };
  for (const Case& c : cases) EXPECT_EQ(IMod(c.value, c.n), c.want) << c.value << " % " << c.n;
}

TEST(Arith, IDivRoundsTowardMinusInfinity) {
  struct Case {
    int32_t value, n, want;
  } cases[] = {
      {7, 2, 3}, {-1, 4, -1}, {-4, 4, -1}, {-5, 4, -2}, {0, 4, 0},
      {5, 0, 0}, {INT_MIN, -1, INT_MAX}, {INT_MIN, 1, INT_MIN},
  };
  for (const Case& c : cases) EXPECT_EQ(IDiv(c.value, c.n), c.want) << c.value << " / " << c.n;
}

TEST(Arith, IsPower2IgnoresBit31) {
  EXPECT_TRUE(IsPower2(0));
  EXPECT_TRUE(IsPower2(1));
  EXPECT_TRUE(IsPower2(1024));
  EXPECT_FALSE(IsPower2(6));
  EXPECT_TRUE(IsPower2(INT_MIN));      // only bit 31
  EXPECT_TRUE(IsPower2(INT_MIN | 8));  // bit 31 not examined
}

}  // namespace
}  // namespace neet
