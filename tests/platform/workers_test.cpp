#include "platform/os/workers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/os/random.h"

namespace platform {
namespace {

TEST(Workers, EveryBandRunsExactlyOnce) {
  for (int bands : {0, 1, 2, 16, 64}) {
    std::vector<std::atomic<int>> runs(bands);
    RunBands(bands, [&](int band) { runs[band]++; });
    for (int i = 0; i < bands; ++i) EXPECT_EQ(runs[i].load(), 1) << bands << " bands, band " << i;
  }
}

// Bands run side by side, also in calls made from inside a band and in
// repeated calls: every band waits until all of its call have started.
TEST(Workers, BandsRunSideBySide) {
  auto meet = [](int bands, const std::function<void(int)>& inside) {
    std::atomic<int> started{0};
    std::atomic<int> met{0};
    RunBands(bands, [&](int band) {
      ++started;
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (started.load() < bands && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
      if (started.load() == bands) ++met;
      inside(band);
    });
    return met.load();
  };
  for (int round = 0; round < 3; ++round) {
    std::atomic<int> innerMet{0};
    EXPECT_EQ(meet(12, [&](int band) {
                if (band < 2) innerMet += meet(5, [](int) {});
              }),
              12);
    EXPECT_EQ(innerMet.load(), 10);
  }
}

// A band draws the random numbers of a new thread, however often the
// threads have served before.
TEST(Workers, EveryBandStartsTheRandomGeneratorAfresh) {
  int fresh = 0;
  std::thread([&fresh] { fresh = neet::Rand(); }).join();
  for (int round = 0; round < 3; ++round) {
    std::vector<int> first(8, -1);
    RunBands(8, [&](int band) {
      first[size_t(band)] = neet::Rand();
      for (int k = 0; k < 10; ++k) neet::Rand();
    });
    for (int band = 0; band < 8; ++band) EXPECT_EQ(first[size_t(band)], fresh) << "round " << round;
  }
}

TEST(Workers, ProcessorCountIsAtLeastOne) { EXPECT_GE(ProcessorCount(), 1); }

}  // namespace
}  // namespace platform
