/*
 * Checks the generator behind Srand and Rand: a fixed sequence per seed, values from 0 to
 * kRandMax, and separate state per thread.
 */
#include "platform/os/random.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace neet {
namespace {

std::vector<int> Draw(int n) {
  std::vector<int> v;
  for (int i = 0; i < n; ++i) v.push_back(Rand());
  return v;
}

TEST(Random, SeedOneGivesTheKnownSequence) {
  Srand(1);
  EXPECT_EQ(Draw(5), (std::vector<int>{130, 10982, 1090, 11656, 7117}));
}

TEST(Random, SameSeedRepeatsAndValuesStayInRange) {
  Srand(12345);
  auto a = Draw(1000);
  Srand(12345);
  EXPECT_EQ(Draw(1000), a);
  for (int v : a) {
    EXPECT_GE(v, 0);
    EXPECT_LE(v, kRandMax);
  }
}

TEST(Random, EachThreadHasItsOwnStateStartingAsSeedOne) {
  Srand(777);
  std::vector<int> fromThread;
  // The new thread never seeds, yet draws seed 1's numbers despite the 777 here; join makes
  // fromThread complete before it is read.
  std::thread([&] { fromThread = Draw(3); }).join();
  EXPECT_EQ(fromThread, (std::vector<int>{130, 10982, 1090}));
  Srand(777);
  auto here = Draw(1);
  Srand(777);
  EXPECT_EQ(Draw(1), here);
}

}  // namespace
}  // namespace neet
