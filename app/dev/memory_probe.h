#pragma once
// The developer windows' memory probes: how much memory blocks of one size
// can be had (the benchmark window's "Memory") and holding memory until the
// program ends (the test window's "Leak" buttons), plus the memory figures
// of the benchmark window's system report.
//
// Both probes write into every block they take, so the memory is really
// committed. Under Linux's overcommit an allocation rarely fails; touching
// it until it does would bring the kernel's out-of-memory killer down on
// the program and the user's unsaved documents. The probes therefore stop
// at a budget, the memory the kernel reports available (MemAvailable) less
// 512 MB, and say so (" (limit)"). UI thread only.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace neet {

// Where the probes take memory from; tests install a fake.
class ProbeMemory {
 public:
  virtual ~ProbeMemory() = default;
  // A block of `bytes` written through with `fill`, or null when it cannot
  // be had.
  virtual void* Commit(size_t bytes, uint8_t fill) = 0;
  virtual void Release(void* block) = 0;
  // Bytes a probe may take now.
  virtual uint64_t Budget() = 0;
};

// malloc and free; the budget from /proc/meminfo (MemAvailable, or MemFree
// on kernels without it) less 512 MB, 0 when that cannot be read.
ProbeMemory& SystemProbeMemory();

inline constexpr uint64_t kProbeReserve = uint64_t(512) << 20;
// Blocks the "Memory" probe holds at most.
inline constexpr int kProbeTableSize = 65536;
// The "Memory" probe gives up after this long.
inline constexpr uint32_t kProbeTimeoutMs = 10000;

struct ProbeResult {
  int blocks = 0;          // blocks obtained
  bool timedOut = false;   // stopped after kProbeTimeoutMs
  bool limited = false;    // stopped at the budget or the table size
};

// Takes blocks of `size` bytes until one fails, the budget or the table is
// used up or the time is over; frees them all before returning.
ProbeResult MallocTest(size_t size, ProbeMemory& memory);

// The line of one probe: "3000 [MB] (malloc/10MB) 2345 [ms]" with
// " (timeout)" and " (limit)" as they apply.
std::string MemoryLine(int blockMb, const ProbeResult& result, int32_t ms);

// Blocks held on purpose until their holder goes (the program's end).
class LeakHeap {
 public:
  explicit LeakHeap(ProbeMemory& memory) : memory_(memory) {}
  ~LeakHeap();
  LeakHeap(const LeakHeap&) = delete;
  LeakHeap& operator=(const LeakHeap&) = delete;

  struct Result {
    int megabytes = 0;     // 10 per large block, 1 per small one
    bool limited = false;  // stopped at the budget
  };
  // Blocks of 10,000,000 bytes filled with 128 until one fails or the
  // budget is used up; with `fine`, blocks of 1,000,000 bytes after them.
  Result Leak(bool fine);
  size_t Blocks() const { return blocks_.size(); }

 private:
  ProbeMemory& memory_;
  std::vector<void*> blocks_;
};

// ---- The system report's memory lines ----

struct MemoryStatus {
  uint64_t totalPhys = 0;
  uint64_t availPhys = 0;
  uint64_t totalVirtual = 0;
  uint64_t availVirtual = 0;
};

// The value in bytes of the "key:  N kB" line of a /proc status text
// (meminfo, self/status). False when the key is missing or its number does
// not parse.
bool ProcKiloBytes(std::string_view text, std::string_view key, uint64_t& bytes);
// Physical memory from /proc/meminfo; the virtual figures are the address
// space allowed (RLIMIT_AS, or the user address space when unlimited) and
// what is left of it after the process's VmSize. False when the files
// cannot be read.
bool ReadMemoryStatus(MemoryStatus& status);

}  // namespace neet
