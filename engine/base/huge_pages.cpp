/*
 * Allocates aligned blocks in whole huge pages, so 3 MiB takes 4 MiB.
 */
#include "engine/base/huge_pages.h"

#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace neet {

void* HugePageAlloc(size_t bytes) noexcept {
#if defined(__linux__)
  // Near the top of size_t the rounding up would wrap to a small size.
  if (bytes == 0 || bytes > size_t(-1) - kHugePageBytes) return nullptr;
  const size_t rounded = HugePageRounded(bytes);
  void* block = nullptr;
  if (posix_memalign(&block, kHugePageBytes, rounded) != 0) return nullptr;
  // Only a hint: if refused, the block still works with ordinary pages.
  madvise(block, rounded, MADV_HUGEPAGE);
  return block;
#else
  (void)bytes;
  return nullptr;
#endif
}

}  // namespace neet
