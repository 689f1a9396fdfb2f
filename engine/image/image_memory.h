#pragma once
// Heap blocks of image pixels and line caches.
//
// Pixel blocks come from malloc (tiles' from pixel_block_pool.h) and are
// never cleared on allocation. A failed allocation returns null and raises a
// process-wide flag that nothing clears, so a caller far from the failure can
// tell the user that memory ran out.
#include <cstddef>

namespace neet {

// size bytes, or null (and the failure flag raised) when they cannot be had.
void* NImageMalloc(size_t size);
// count × size bytes; an overflowing product fails like a failed allocation.
void* NImageMallocArray(size_t count, size_t size);
// Releases a block from NImageMalloc or NImageMallocArray; null is allowed.
void NImageFree(void* block);
// True once any image allocation has failed.
bool NImageMallocFailed();

}  // namespace neet
