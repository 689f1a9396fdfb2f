/*
 * Gauges how much memory the process can really get by allocating and filling blocks until a
 * budget or a failed allocation stops it, and reads the Linux /proc figures behind that budget and
 * the status report. MallocTest and LeakHeap take their blocks through a ProbeMemory and ask for
 * its budget once, before the first block. MallocTest also stops on a timeout or a full table and
 * releases its blocks before returning, while LeakHeap holds them until it is destroyed.
 */
#include "app/dev/memory_probe.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>

#include "engine/base/system_services.h"

namespace neet {

namespace {

constexpr size_t kLeakLarge = 10000000;
constexpr size_t kLeakSmall = 1000000;

// The whole of a small /proc file; false when it cannot be read. /proc files
// report a size of 0, so they are read to their end, at most 1 MB.
bool ReadProcFile(const char* path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  text.clear();
  char buffer[4096];
  while (in && text.size() < (1u << 20)) {
    in.read(buffer, sizeof buffer);
    // The last read usually comes up short and sets the fail state, yet its gcount bytes are
    // valid, so they are appended before the loop tests the stream.
    text.append(buffer, size_t(in.gcount()));
  }
  return !text.empty();
}

class SystemMemory : public ProbeMemory {
 public:
  void* Commit(size_t bytes, uint8_t fill) override {
    void* block = std::malloc(bytes);
    // Writing every byte makes the system back the pages with real memory; an untouched malloc
    // block may be mere address space.
    if (block) std::memset(block, fill, bytes);
    return block;
  }
  void Release(void* block) override { std::free(block); }
  // An unreadable figure gives 0, so callers stop before their first block.
  uint64_t Budget() override {
    std::string text;
    uint64_t available = 0;
    if (!ReadProcFile("/proc/meminfo", text) ||
        !(ProcKiloBytes(text, "MemAvailable", available) || ProcKiloBytes(text, "MemFree", available)))
      return 0;
    return available > kProbeReserve ? available - kProbeReserve : 0;
  }
};

}  // namespace

ProbeMemory& SystemProbeMemory() {
  static SystemMemory memory;
  return memory;
}

ProbeResult MallocTest(size_t size, ProbeMemory& memory) {
  ProbeResult result;
  // The table is allocated and zeroed first, as part of what is measured.
  std::unique_ptr<void*[]> table(new (std::nothrow) void*[kProbeTableSize]());
  if (!table || size == 0) return result;
  const uint64_t budget = memory.Budget();
  const uint32_t start = NTick();
  for (;;) {
    // Checked before committing, in 64 bits: with a budget of 25,000,000 and blocks of 10,000,000,
    // the third would need 30,000,000, so the run ends limited at two.
    if (result.blocks == kProbeTableSize || uint64_t(result.blocks + 1) * size > budget) {
      result.limited = true;
      break;
    }
    void* block = memory.Commit(size, 0);
    if (!block) break;
    table[result.blocks++] = block;
    // Unsigned subtraction stays right when the tick counter wraps. The block that crosses the
    // time bound is already in the table, so it is counted and released.
    if (uint32_t(NTick() - start) > kProbeTimeoutMs) {
      result.timedOut = true;
      break;
    }
  }
  for (int i = 0; i < result.blocks; ++i) memory.Release(table[i]);
  return result;
}

std::string MemoryLine(int blockMb, const ProbeResult& result, int32_t ms) {
  std::string line = std::to_string(int64_t(result.blocks) * blockMb) + " [MB] (malloc/" + std::to_string(blockMb) +
                     "MB) " + std::to_string(ms) + " [ms]";
  if (result.timedOut) line += " (timeout)";
  if (result.limited) line += " (limit)";
  return line;
}

LeakHeap::~LeakHeap() {
  for (void* block : blocks_) memory_.Release(block);
}

// Counts only this call's blocks, though earlier ones stay held. With 25,000,000 left, the large
// pass takes 20 MB; a fine call adds five small blocks for 25.
LeakHeap::Result LeakHeap::Leak(bool fine) {
  Result result;
  uint64_t left = memory_.Budget();
  auto take = [&](size_t size, int megabytes) {
    for (;;) {
      if (left < size) {
        result.limited = true;
        return;
      }
      void* block = memory_.Commit(size, 128);
      if (!block) return;
      blocks_.push_back(block);
      left -= size;
      result.megabytes += megabytes;
    }
  };
  take(kLeakLarge, 10);
  if (fine) take(kLeakSmall, 1);
  return result;
}

bool ProcKiloBytes(std::string_view text, std::string_view key, uint64_t& bytes) {
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    // The colon must follow the key directly, so a longer name that merely begins with the key
    // does not match.
    if (line.size() <= key.size() || line.substr(0, key.size()) != key || line[key.size()] != ':') continue;
    size_t i = key.size() + 1;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i == line.size() || line[i] < '0' || line[i] > '9') return false;
    uint64_t value = 0;
    constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max() / 1024;
    for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i) {
      const unsigned digit = unsigned(line[i] - '0');
      // Keeps value × 10 + digit within kMax, so the later × 1024 cannot overflow; "2048 kB" gives
      // 2,097,152.
      if (value > (kMax - digit) / 10) return false;
      value = value * 10 + digit;
    }
    bytes = value * 1024;
    return true;
  }
  return false;
}

bool ReadMemoryStatus(MemoryStatus& status) {
  std::string meminfo, self;
  if (!ReadProcFile("/proc/meminfo", meminfo) || !ReadProcFile("/proc/self/status", self)) return false;
  uint64_t total = 0, available = 0, used = 0;
  if (!ProcKiloBytes(meminfo, "MemTotal", total)) return false;
  if (!ProcKiloBytes(meminfo, "MemAvailable", available) && !ProcKiloBytes(meminfo, "MemFree", available))
    return false;
  if (!ProcKiloBytes(self, "VmSize", used)) return false;
  // Without a limit the bound is the user address space: 128 TB on 64-bit
  // x86 (47 bits), 3 GB for a 32-bit process.
  uint64_t space = sizeof(void*) == 8 ? uint64_t(1) << 47 : uint64_t(3) << 30;
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && uint64_t(limit.rlim_cur) < space)
    space = uint64_t(limit.rlim_cur);
  status.totalPhys = total;
  status.availPhys = available;
  status.totalVirtual = space;
  // Usage can exceed a limit lowered after the memory was mapped; 0 then replaces a wrapped
  // difference.
  status.availVirtual = space > used ? space - used : 0;
  return true;
}

}  // namespace neet
