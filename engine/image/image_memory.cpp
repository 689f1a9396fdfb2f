/*
 * Takes pixel memory from the pool first and from malloc when the pool declines; releasing asks
 * the pool first as well, so callers need not know a block's origin.
 */
#include "engine/image/image_memory.h"

#include "engine/image/pixel_block_pool.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>

namespace neet {

namespace {
// Written on failure only; relaxed is enough for a sticky flag.
std::atomic<bool> g_imageMallocFailed{false};
}  // namespace

void* NImageMalloc(size_t size) {
  if (void* pooled = PixelPoolAlloc(size)) return pooled;
  // malloc(0) may return null, which would look like a failure.
  void* block = std::malloc(size == 0 ? 1 : size);
  if (!block) g_imageMallocFailed.store(true, std::memory_order_relaxed);
  return block;
}

void* NImageMallocArray(size_t count, size_t size) {
  // Dividing tests the product without overflowing.
  if (size != 0 && count > SIZE_MAX / size) {
    g_imageMallocFailed.store(true, std::memory_order_relaxed);
    return nullptr;
  }
  return NImageMalloc(count * size);
}

void NImageFree(void* block) {
  if (!PixelPoolFree(block)) std::free(block);
}

bool NImageMallocFailed() { return g_imageMallocFailed.load(std::memory_order_relaxed); }

}  // namespace neet
