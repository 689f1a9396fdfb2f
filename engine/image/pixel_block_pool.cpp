#include "engine/image/pixel_block_pool.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <fstream>
#include <mutex>
#include <new>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

#include "engine/base/address_sanitizer.h"
#include "engine/base/huge_pages.h"

namespace neet {

#if defined(__linux__)
namespace {

constexpr int kSlabShift = 21;  // one huge page
constexpr size_t kSlabBytes = size_t(1) << kSlabShift;
static_assert(kSlabBytes == kHugePageBytes);
constexpr size_t kClassBytes[] = {size_t(16) << 10, size_t(64) << 10};
constexpr int kClasses = int(sizeof(kClassBytes) / sizeof(kClassBytes[0]));
constexpr uint32_t kNone = UINT32_MAX;

int ClassOf(size_t bytes) {
  for (int c = 0; c < kClasses; ++c)
    if (bytes == kClassBytes[c]) return c;
  return -1;
}

// One slab: the blocks of one class, cut from its start as they are first
// needed (untouched memory stays unmapped), freed ones chained through their
// first bytes.
struct TSlab {
  void* free = nullptr;
  uint32_t used = 0;
  uint32_t cut = 0;
  int cls = -1;
  uint32_t prev = kNone, next = kNone;  // in the class's list of slabs with room
};

class CPool {
 public:
  CPool() {
    if constexpr (kAddressSanitizer) return;
    const long pages = sysconf(_SC_PHYS_PAGES), pageBytes = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageBytes <= 0 || StrictCommit() || LimitedAddressSpace()) return;
    // Room for as many tiles as the machine's memory holds: a document
    // larger than that could not be open anyway, and blocks beyond it come
    // from malloc.
    const uint64_t memory = uint64_t(pages) * uint64_t(pageBytes);
    const size_t slabs = size_t(std::min<uint64_t>(memory, uint64_t(1) << 40) >> kSlabShift);
    if (slabs == 0) return;
    const size_t bytes = (slabs + 1) << kSlabShift;
    void* range = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (range == MAP_FAILED) return;
    try {
      m_slabs.resize(slabs);
      m_kept.reserve(slabs);
    } catch (const std::bad_alloc&) {
      munmap(range, bytes);
      return;
    }
    const uintptr_t start = reinterpret_cast<uintptr_t>(range);
    m_base = reinterpret_cast<uint8_t*>((start + kSlabBytes - 1) & ~uintptr_t(kSlabBytes - 1));
    m_bytes = slabs << kSlabShift;
    madvise(m_base, m_bytes, MADV_HUGEPAGE);
  }

  bool Active() const { return m_base != nullptr; }
  bool Owns(const void* p) const { return reinterpret_cast<uintptr_t>(p) - reinterpret_cast<uintptr_t>(m_base) < m_bytes; }

  void* Alloc(int cls) {
    std::lock_guard<std::mutex> lock(m_mutex);
    uint32_t s = m_room[cls];
    if (s == kNone) {
      s = TakeEmptySlab();
      if (s == kNone) return nullptr;
      m_slabs[s].cls = cls;
      Link(cls, s);
    }
    TSlab& slab = m_slabs[s];
    void* block;
    if (slab.free) {
      block = slab.free;
      slab.free = *static_cast<void**>(block);
    } else {
      block = m_base + (size_t(s) << kSlabShift) + size_t(slab.cut++) * kClassBytes[cls];
    }
    if (++slab.used == PerSlab(cls)) Unlink(cls, s);
    ++m_blocks;
    m_blockBytes += kClassBytes[cls];
    return block;
  }

  void Free(void* block) {
    const uint32_t s = uint32_t((reinterpret_cast<uintptr_t>(block) - reinterpret_cast<uintptr_t>(m_base)) >> kSlabShift);
    std::lock_guard<std::mutex> lock(m_mutex);
    TSlab& slab = m_slabs[s];
    const int cls = slab.cls;
    --m_blocks;
    m_blockBytes -= kClassBytes[cls];
    if (slab.used-- == PerSlab(cls)) Link(cls, s);
    if (slab.used > 0) {
      *static_cast<void**>(block) = slab.free;
      slab.free = block;
      return;
    }
    // The class's only slab with room stays with it, ready: a block taken
    // and given back again and again would otherwise advise a whole slab
    // away each time.
    if (m_room[cls] == s && slab.next == kNone) {
      slab.free = nullptr;
      slab.cut = 0;
      return;
    }
    // Empty: kept for any class, its pages left to the system to take back
    // when it runs short (until then they are reused without a fault). The
    // advice is given before the slab can be handed out again, under the
    // lock: given after a new block's pixels were written, it could let the
    // system drop them.
    Unlink(cls, s);
    slab = TSlab{};
    madvise(m_base + (size_t(s) << kSlabShift), kSlabBytes, MADV_FREE);
    m_kept.push_back(s);
  }

  TPixelPoolState State() {
    std::lock_guard<std::mutex> lock(m_mutex);
    TPixelPoolState state;
    state.active = Active();
    state.slabsKept = m_kept.size();
    state.slabsInUse = m_fresh - m_kept.size();
    state.blocksInUse = m_blocks;
    state.bytesInUse = m_blockBytes;
    return state;
  }

 private:
  // With strict commit accounting the reservation would count in full
  // against what every other allocation may use.
  static bool StrictCommit() {
    std::ifstream mode("/proc/sys/vm/overcommit_memory");
    int value = 0;
    return (mode >> value) && value == 2;
  }
  // Under a limit on the address space the reservation would take room
  // that other allocations may need.
  static bool LimitedAddressSpace() {
    rlimit limit{};
    return getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur != RLIM_INFINITY;
  }
  static uint32_t PerSlab(int cls) { return uint32_t(kSlabBytes / kClassBytes[cls]); }

  uint32_t TakeEmptySlab() {
    if (!m_kept.empty()) {
      const uint32_t s = m_kept.back();
      m_kept.pop_back();
      return s;
    }
    return m_fresh < m_slabs.size() ? uint32_t(m_fresh++) : kNone;
  }
  void Link(int cls, uint32_t s) {
    TSlab& slab = m_slabs[s];
    slab.prev = kNone;
    slab.next = m_room[cls];
    if (slab.next != kNone) m_slabs[slab.next].prev = s;
    m_room[cls] = s;
  }
  void Unlink(int cls, uint32_t s) {
    TSlab& slab = m_slabs[s];
    if (slab.prev != kNone) m_slabs[slab.prev].next = slab.next;
    else if (m_room[cls] == s) m_room[cls] = slab.next;
    else return;  // not linked (a full slab)
    if (slab.next != kNone) m_slabs[slab.next].prev = slab.prev;
    slab.prev = slab.next = kNone;
  }

  std::mutex m_mutex;
  uint8_t* m_base = nullptr;
  size_t m_bytes = 0;
  std::vector<TSlab> m_slabs;
  std::vector<uint32_t> m_kept;
  size_t m_fresh = 0;  // slabs below this index have been used
  size_t m_blocks = 0;
  size_t m_blockBytes = 0;
  uint32_t m_room[kClasses] = {kNone, kNone};
};

std::atomic<bool> g_enabled{true};

// Made on first use and never destroyed: blocks may be freed by static
// destructors after main returns.
CPool& Pool() {
  static CPool* pool = new CPool;
  return *pool;
}

}  // namespace

void* PixelPoolAlloc(size_t bytes) noexcept {
  const int cls = ClassOf(bytes);
  if (cls < 0 || !g_enabled.load(std::memory_order_relaxed)) return nullptr;
  CPool& pool = Pool();
  return pool.Active() ? pool.Alloc(cls) : nullptr;
}

bool PixelPoolFree(void* block) noexcept {
  if (!block) return false;
  CPool& pool = Pool();
  if (!pool.Active() || !pool.Owns(block)) return false;
  pool.Free(block);
  return true;
}

TPixelPoolState PixelPoolState() noexcept { return Pool().State(); }

void SetPixelPoolEnabled(bool on) noexcept { g_enabled.store(on, std::memory_order_relaxed); }

#else

void* PixelPoolAlloc(size_t) noexcept { return nullptr; }
bool PixelPoolFree(void*) noexcept { return false; }
TPixelPoolState PixelPoolState() noexcept { return {}; }
void SetPixelPoolEnabled(bool) noexcept {}

#endif

}  // namespace neet
