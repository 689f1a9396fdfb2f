#include "engine/image/pixel_block_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "engine/image/image_memory.h"

namespace neet {
namespace {

constexpr size_t k8 = size_t(16) << 10;   // a 128² tile of 8-bit pixels
constexpr size_t k32 = size_t(64) << 10;  // of 32-bit pixels
constexpr size_t kSlab = size_t(2) << 20;

bool PoolActive() { return PixelPoolState().active; }

TEST(PixelBlockPool, TakesOnlyTheTileSizesAndOnlyItsOwnBlocks) {
  if (!PoolActive()) GTEST_SKIP() << "no pool in this build";
  for (const size_t bytes : {size_t(0), size_t(1), size_t(2048), k8 - 1, k8 + 1, k32 - 1, k32 + 1, kSlab})
    EXPECT_EQ(PixelPoolAlloc(bytes), nullptr) << bytes;
  void* heap = std::malloc(k32);
  EXPECT_FALSE(PixelPoolFree(heap));
  EXPECT_FALSE(PixelPoolFree(nullptr));
  std::free(heap);

  // NImageMalloc hands out the pool's blocks and NImageFree takes them back.
  const size_t before = PixelPoolState().blocksInUse;
  void* a = NImageMalloc(k32);
  void* b = NImageMallocArray(128 * 4, 128);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % k32, 0u);
  EXPECT_EQ(PixelPoolState().blocksInUse, before + 2);
  std::memset(a, 0xab, k32);
  std::memset(b, 0xcd, k32);
  EXPECT_EQ(static_cast<uint8_t*>(a)[k32 - 1], 0xab);
  NImageFree(a);
  NImageFree(b);
  EXPECT_EQ(PixelPoolState().blocksInUse, before);
}

// Blocks of both sizes never overlap; an emptied slab is kept and serves the
// other size next; a block freed from a full slab is handed out again.
TEST(PixelBlockPool, SlabsAreFilledEmptiedAndReused) {
  if (!PoolActive()) GTEST_SKIP() << "no pool in this build";
  const TPixelPoolState start = PixelPoolState();
  std::vector<void*> big, small;
  for (size_t i = 0; i < 3 * kSlab / k32; ++i) big.push_back(PixelPoolAlloc(k32));
  for (size_t i = 0; i < kSlab / k8 + 5; ++i) small.push_back(PixelPoolAlloc(k8));
  std::vector<std::pair<uintptr_t, uintptr_t>> spans;
  for (void* p : big) spans.push_back({uintptr_t(p), uintptr_t(p) + k32});
  for (void* p : small) spans.push_back({uintptr_t(p), uintptr_t(p) + k8});
  std::sort(spans.begin(), spans.end());
  for (size_t i = 0; i < spans.size(); ++i) {
    ASSERT_NE(spans[i].first, 0u);
    if (i > 0) {
      ASSERT_LE(spans[i - 1].second, spans[i].first);
    }
  }
  std::set<uintptr_t> slabs;
  for (const auto& span : spans) slabs.insert(span.first / kSlab);
  EXPECT_GE(slabs.size(), 5u);
  EXPECT_GE(PixelPoolState().slabsInUse, 5u);

  // One block back from the first (full) slab comes out again.
  void* again = big[3];
  PixelPoolFree(again);
  EXPECT_EQ(PixelPoolAlloc(k32), again);

  const size_t keptBefore = PixelPoolState().slabsKept;
  for (void* p : big) EXPECT_TRUE(PixelPoolFree(p));
  const TPixelPoolState emptied = PixelPoolState();
  EXPECT_GE(emptied.slabsKept, keptBefore + 2);  // the last one emptied stays with its size
  // The 16 KiB blocks now take the kept slabs before fresh ones.
  std::vector<void*> more;
  for (size_t i = 0; i < 2 * kSlab / k8; ++i) more.push_back(PixelPoolAlloc(k8));
  const TPixelPoolState refilled = PixelPoolState();
  EXPECT_EQ(refilled.slabsInUse + refilled.slabsKept, emptied.slabsInUse + emptied.slabsKept);  // none fresh
  EXPECT_LT(refilled.slabsKept, emptied.slabsKept);
  std::memset(more.back(), 7, k8);  // a kept slab's memory is writable again
  for (void* p : more) PixelPoolFree(p);
  for (void* p : small) PixelPoolFree(p);
  EXPECT_EQ(PixelPoolState().blocksInUse, start.blocksInUse);

  // A block taken and given back again and again keeps to one place and
  // sends no slab away.
  PixelPoolFree(PixelPoolAlloc(k32));
  const TPixelPoolState settled = PixelPoolState();
  void* first = PixelPoolAlloc(k32);
  PixelPoolFree(first);
  for (int i = 0; i < 50; ++i) {
    void* p = PixelPoolAlloc(k32);
    EXPECT_EQ(p, first);
    PixelPoolFree(p);
  }
  EXPECT_EQ(PixelPoolState().slabsKept, settled.slabsKept);
}

// Workers taking and giving back blocks of both sizes at once, each block
// stamped with its owner: no block is ever handed to two owners.
TEST(PixelBlockPool, WorkersNeverShareABlock) {
  if (!PoolActive()) GTEST_SKIP() << "no pool in this build";
  const size_t before = PixelPoolState().blocksInUse;
  std::vector<std::thread> workers;
  std::vector<int> faults(8, 0);
  for (int w = 0; w < 8; ++w)
    workers.emplace_back([w, &faults] {
      std::vector<std::pair<uint32_t*, size_t>> held;
      uint32_t seed = uint32_t(w) * 2654435761u + 1;
      for (int step = 0; step < 20000; ++step) {
        seed = seed * 1103515245u + 12345u;
        if (held.size() < 64 && (seed >> 16) % 3 != 0) {
          const size_t bytes = (seed >> 8) & 1 ? k32 : k8;
          auto* p = static_cast<uint32_t*>(PixelPoolAlloc(bytes));
          if (!p) continue;
          p[0] = uint32_t(w);
          p[bytes / 4 - 1] = uint32_t(w);
          held.push_back({p, bytes});
        } else if (!held.empty()) {
          const size_t k = (seed >> 4) % held.size();
          auto [p, bytes] = held[k];
          if (p[0] != uint32_t(w) || p[bytes / 4 - 1] != uint32_t(w)) ++faults[size_t(w)];
          PixelPoolFree(p);
          held[k] = held.back();
          held.pop_back();
        }
      }
      for (auto [p, bytes] : held) {
        if (p[0] != uint32_t(w) || p[bytes / 4 - 1] != uint32_t(w)) ++faults[size_t(w)];
        PixelPoolFree(p);
      }
    });
  for (std::thread& t : workers) t.join();
  for (int w = 0; w < 8; ++w) EXPECT_EQ(faults[size_t(w)], 0) << "worker " << w;
  EXPECT_EQ(PixelPoolState().blocksInUse, before);
}

}  // namespace
}  // namespace neet
