/*
 * Checks that Frand is one Rand draw divided by 32767, reseeding before each call so that all see
 * the same draw, and that Grand's samples have the given mean and spread.
 */
#include "engine/base/random_numbers.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/os/random.h"

namespace neet {
namespace {

TEST(RandomNumbers, FollowTheProjectGenerator) {
  Srand(42);
  const int r = Rand();
  Srand(42);
  EXPECT_DOUBLE_EQ(Frand(), r / 32767.0);
  Srand(42);
  EXPECT_DOUBLE_EQ(Frand(10.0, 20.0), 10.0 + 10.0 * (r / 32767.0));
}

TEST(RandomNumbers, GrandIsCentredWithTheGivenSpread) {
  Srand(7);
  const int n = 20000;
  double sum = 0, sumSq = 0;
  for (int i = 0; i < n; ++i) {
    const double g = Grand(5.0, 2.0);
    ASSERT_LE(std::fabs(g - 5.0), 24.0);
    sum += g;
    sumSq += g * g;
  }
  const double mean = sum / n;
  // The variance is the mean square less the squared mean.
  const double sd = std::sqrt(sumSq / n - mean * mean);
  EXPECT_NEAR(mean, 5.0, 0.1);
  EXPECT_NEAR(sd, 2.0, 0.1);
}

}  // namespace
}  // namespace neet
