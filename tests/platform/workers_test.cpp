#include "platform/os/workers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace platform {
namespace {

TEST(Workers, EveryBandRunsExactlyOnce) {
  for (int bands : {0, 1, 2, 16, 64}) {
    std::vector<std::atomic<int>> runs(bands);
    RunBands(bands, [&](int band) { runs[band]++; });
    for (int i = 0; i < bands; ++i) EXPECT_EQ(runs[i].load(), 1) << bands << " bands, band " << i;
  }
}

TEST(Workers, ProcessorCountIsAtLeastOne) { EXPECT_GE(ProcessorCount(), 1); }

}  // namespace
}  // namespace platform
