// The memory probes with a fake allocator: the lines they write, where they
// stop (failure, budget, table, time) and that every block goes back.
#include "app/dev/memory_probe.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "app/dev/dev_bench_workloads.h"
#include "tests/support/fake_clock.h"

namespace neet {
namespace {

// Hands out distinct addresses it never touches, fails from the
// `failAt`-th block on, and advances the clock by `msPerBlock` per block.
class FakeMemory : public ProbeMemory {
 public:
  void* Commit(size_t bytes, uint8_t fill) override {
    // The request is noted before the failure check, so lastBytes and lastFill also describe a
    // block that was refused.
    lastBytes = bytes;
    lastFill = fill;
    // A refusal leaves commits as it is, so once failAt is reached every later call fails as well,
    // whatever its size. With failAt 0 the first block is refused; with 300 exactly 300 blocks
    // succeed.
    if (commits >= failAt) return nullptr;
    ++commits;
    if (clock) clock->Advance(msPerBlock);
    // commits is at least 1 here and never goes down, so the made-up addresses start at 16, are
    // never null and do not repeat, even after a release.
    void* block = reinterpret_cast<void*>(uintptr_t(commits) << 4);
    held.insert(block);
    return block;
  }
  void Release(void* block) override {
    // erase returns 0 for a block that is not held, so a double release or a foreign pointer fails
    // the test at this point.
    EXPECT_EQ(held.erase(block), 1u);
  }
  uint64_t Budget() override { return budget; }

  int failAt = INT32_MAX;
  int commits = 0;
  uint64_t budget = UINT64_MAX;
  uint32_t msPerBlock = 0;
  testing_support::FakeClock* clock = nullptr;
  size_t lastBytes = 0;
  uint8_t lastFill = 0;
  std::set<void*> held;
};

constexpr size_t MB = size_t(1) << 20;

TEST(MemoryProbe, StopsAtFailureBudgetTableOrTimeAndFreesEverything) {
  testing_support::FakeClock clock(5000);
  struct Case {
    const char* name;
    int blockMb;
    int failAt;
    uint64_t budget;
    uint32_t msPerBlock;
    const char* line;
  };
  // In the budget row nine blocks make 90 MB and a tenth would need 100 of the 95. In the timeout
  // row the run goes on at 4000 and 8000 ms and stops after the third block, at 12000 ms with 300
  // MB. A refused block ends the line without a suffix.
  const Case cases[] = {
      {"first block fails", 1024, 0, UINT64_MAX, 0, "0 [MB] (malloc/1024MB) 0 [ms]"},
      {"fails after 300", 10, 300, UINT64_MAX, 0, "3000 [MB] (malloc/10MB) 0 [ms]"},
      {"budget", 10, INT32_MAX, 95 * MB, 0, "90 [MB] (malloc/10MB) 0 [ms] (limit)"},
      {"budget below one block", 256, INT32_MAX, 255 * MB, 0, "0 [MB] (malloc/256MB) 0 [ms] (limit)"},
      {"table full", 1, INT32_MAX, UINT64_MAX, 0, "65536 [MB] (malloc/1MB) 0 [ms] (limit)"},
      {"timeout", 100, INT32_MAX, UINT64_MAX, 4000, "300 [MB] (malloc/100MB) 12000 [ms] (timeout)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeMemory memory;
    memory.failAt = c.failAt;
    memory.budget = c.budget;
    memory.msPerBlock = c.msPerBlock;
    memory.clock = &clock;
    // The cases share one clock that keeps running, so the elapsed time is measured from a fresh
    // start in each.
    const uint32_t start = clock.Now();
    const ProbeResult result = MallocTest(size_t(c.blockMb) * MB, memory);
    EXPECT_EQ(MemoryLine(c.blockMb, result, int32_t(clock.Now() - start)), c.line);
    EXPECT_TRUE(memory.held.empty());
    if (memory.commits > 0) {
      EXPECT_EQ(memory.lastFill, 0);
    }
  }
}

TEST(MemoryProbe, BenchMemoryWritesOneLinePerBlockSize) {
  testing_support::FakeClock clock;
  FakeMemory memory;
  // Budget() returns the same 300 MB however much is held, so each size is measured against the
  // full amount: one block of 256 MB fits and a second would not, while 512 MB does not fit even
  // once. No clock is given to the memory, hence 0 ms.
  memory.budget = 300 * MB;
  std::vector<std::string> lines;
  BenchMemory(memory, [&](const std::string& line) { lines.push_back(line); });
  const std::vector<std::string> expected = {
      "300 [MB] (malloc/1MB) 0 [ms] (limit)",   "300 [MB] (malloc/10MB) 0 [ms] (limit)",
      "300 [MB] (malloc/100MB) 0 [ms] (limit)", "256 [MB] (malloc/256MB) 0 [ms] (limit)",
      "0 [MB] (malloc/512MB) 0 [ms] (limit)",   "0 [MB] (malloc/1024MB) 0 [ms] (limit)",
  };
  EXPECT_EQ(lines, expected);
}

TEST(LeakHeap, CountsTensThenOnesUpToTheBudgetAndReleasesAtTheEnd) {
  struct Case {
    bool fine;
    int failAt;
    uint64_t budget;
    int megabytes;
    bool limited;
  };
  // The budget rows rely on a megabyte of 1000000 bytes, unlike MB above: 35 such blocks use up
  // 35000000 exactly, whereas 35 * 1048576 would exceed it. Rough steps stop at 30 because a
  // fourth ten would need 40000000.
  const Case cases[] = {
      {false, INT32_MAX, 35000000, 30, true},  // rough stops at the budget
      {true, INT32_MAX, 35000000, 35, true},   // fine fills the rest in single MB
      {false, 4, UINT64_MAX, 40, false},       // the fifth block fails
      {true, 4, UINT64_MAX, 40, false},        // and so does every small one
      {true, 0, UINT64_MAX, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "fine " << c.fine << " failAt " << c.failAt << " budget " << c.budget);
    FakeMemory memory;
    memory.failAt = c.failAt;
    memory.budget = c.budget;
    {
      // The inner scope ends the heap's life before the last check, because its destructor is what
      // gives the blocks back. The memory is declared outside and so outlives it.
      LeakHeap heap(memory);
      const LeakHeap::Result result = heap.Leak(c.fine);
      EXPECT_EQ(result.megabytes, c.megabytes);
      EXPECT_EQ(result.limited, c.limited);
      EXPECT_EQ(memory.held.size(), heap.Blocks());
      if (memory.commits > 0) {
        EXPECT_EQ(memory.lastFill, 128);
      }
    }
    EXPECT_TRUE(memory.held.empty());
  }
}

TEST(MemoryProbe, ProcKiloBytesReadsOnlyWholeWellFormedEntries) {
  // A key has to match up to the colon, so Mem finds nothing and MemTotal is not confused with
  // MemTotalX. The Max figure is 2^54 - 1, the largest count whose product with 1024 still fits in
  // 64 bits. The last entry shows that neither the unit nor a final newline is required.
  const std::string text =
      "MemTotal:       16318412 kB\n"
      "MemTotalX:      1 kB\n"
      "MemAvailable:\t 1024 kB\n"
      "Bad:            kB\n"
      "Huge:           99999999999999999999 kB\n"
      "Max:            18014398509481983 kB\n"
      "Last:           7";
  struct Case {
    const char* key;
    bool ok;
    uint64_t bytes;
  };
  const Case cases[] = {
      {"MemTotal", true, 16318412ull * 1024}, {"MemAvailable", true, 1024 * 1024},
      {"MemTotalX", true, 1024},              {"MemFree", false, 0},
      {"Bad", false, 0},                      {"Huge", false, 0},
      {"Max", true, 18014398509481983ull * 1024}, {"Last", true, 7 * 1024},
      {"Mem", false, 0},
  };
  for (const Case& c : cases) {
    uint64_t bytes = 0;
    EXPECT_EQ(ProcKiloBytes(text, c.key, bytes), c.ok) << c.key;
    if (c.ok) {
      EXPECT_EQ(bytes, c.bytes) << c.key;
    }
  }
  uint64_t bytes = 0;
  EXPECT_FALSE(ProcKiloBytes("", "MemTotal", bytes));
  EXPECT_FALSE(ProcKiloBytes("MemTotal:", "MemTotal", bytes));
}

TEST(MemoryProbe, SystemFiguresAreConsistent) {
  MemoryStatus status;
  // These figures come from the running machine, so just their relations can be tested. Without a
  // successful read the comparisons below would mean nothing, hence the ASSERT.
  ASSERT_TRUE(ReadMemoryStatus(status));
  EXPECT_GT(status.totalPhys, 0u);
  EXPECT_LE(status.availPhys, status.totalPhys);
  EXPECT_GT(status.totalVirtual, 0u);
  EXPECT_LE(status.availVirtual, status.totalVirtual);
  // The system's budget keeps the reserve back.
  EXPECT_LE(SystemProbeMemory().Budget() + kProbeReserve, status.totalPhys);
}

}  // namespace
}  // namespace neet
