#include "engine/files/tile_pipeline.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/os/workers.h"

namespace neet {
namespace {

// What a producer writes for an item: its number spread over a length that
// varies with the item, so that a consumer handed another item's slot, or a
// slot overwritten before it was consumed, sees other bytes.
size_t LengthOf(size_t item) { return 1 + (item * 37) % 61; }
uint8_t ByteOf(size_t item, size_t at) { return uint8_t(item * 131 + at); }

// Runs the pipeline with producers of uneven speed (some yield or sleep,
// so that items finish out of order and the ring wraps while others wait)
// and a consumer that checks every item's bytes, its place in the order
// and that no other consumer runs beside it. refuseAt: the item whose
// consumer returns false (count for none).
struct TRun {
  std::vector<size_t> consumed;
  bool result = false;
  bool bytesOk = true;
  bool overlapped = false;
};
TRun RunPipeline(size_t count, size_t refuseAt) {
  TRun run;
  std::atomic<int> inside{0};
  const auto produce = [&](size_t item, TTileSlot& slot) {
    if (item % 7 == 3) std::this_thread::yield();
    if (item % 97 == 5) std::this_thread::sleep_for(std::chrono::microseconds(300));
    ASSERT_EQ(slot.length, 0u);
    ASSERT_FALSE(slot.ok);
    ASSERT_GE(slot.capacity, 64u);
    const size_t n = LengthOf(item);
    for (size_t i = 0; i < n; ++i) slot.data[i] = ByteOf(item, i);
    slot.length = n;
    slot.code = int32_t(item);
    slot.ok = true;
  };
  const auto consume = [&](size_t item, const TTileSlot& slot) {
    if (inside.fetch_add(1) != 0) run.overlapped = true;
    bool ok = slot.ok && slot.code == int32_t(item) && slot.length == LengthOf(item);
    for (size_t i = 0; ok && i < slot.length; ++i) ok = slot.data[i] == ByteOf(item, i);
    if (!ok) run.bytesOk = false;
    run.consumed.push_back(item);
    inside.fetch_sub(1);
    return item != refuseAt;
  };
  run.result = RunTilePipeline(count, 64, produce, consume);
  return run;
}

TEST(TilePipeline, ConsumesEveryItemOnceInOrderWithItsOwnBytes) {
  // Counts below, at and well past the ring (a few slots per core).
  const size_t ring = size_t(platform::ProcessorCount()) * 8;
  for (size_t count : {size_t(0), size_t(1), size_t(2), ring - 1, ring, ring + 1, size_t(5000)}) {
    SCOPED_TRACE(count);
    const TRun run = RunPipeline(count, count);
    EXPECT_TRUE(run.result);
    EXPECT_TRUE(run.bytesOk);
    EXPECT_FALSE(run.overlapped);
    ASSERT_EQ(run.consumed.size(), count);
    for (size_t i = 0; i < count; ++i) ASSERT_EQ(run.consumed[i], i);
  }
}

TEST(TilePipeline, ARefusingConsumerStopsEverythingAfterIt) {
  // Refused at the first item, inside the first ring, at a wrap and late:
  // false, nothing after it consumed, and every producer lets go (the call
  // returns).
  for (size_t refuseAt : {size_t(0), size_t(5), size_t(64), size_t(3001)}) {
    SCOPED_TRACE(refuseAt);
    const TRun run = RunPipeline(4000, refuseAt);
    EXPECT_FALSE(run.result);
    EXPECT_TRUE(run.bytesOk);
    ASSERT_EQ(run.consumed.size(), refuseAt + 1);
    EXPECT_EQ(run.consumed.back(), refuseAt);
  }
}

TEST(TilePipeline, RunsFromInsideWorkerBands) {
  // Pipelines started side by side from worker bands (a save while other
  // work holds the workers) each finish whole.
  std::atomic<int> whole{0};
  platform::RunBands(3, [&](int) {
    const TRun run = RunPipeline(700, 700);
    bool inOrder = run.result && run.bytesOk && !run.overlapped && run.consumed.size() == 700;
    for (size_t i = 0; inOrder && i < run.consumed.size(); ++i) inOrder = run.consumed[i] == i;
    if (inOrder) whole.fetch_add(1);
  });
  EXPECT_EQ(whole.load(), 3);
}

}  // namespace
}  // namespace neet
