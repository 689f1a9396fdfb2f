#pragma once
// The pixel blocks of 8- and 32-bit tiles (16 and 64 KiB), by far the most
// of an open document's memory, cut from 2 MiB slabs of one address range
// reserved for them and marked for huge pages.
//
// A fresh page costs the kernel a fault, and on virtual machines that map
// guest memory page by page one small page can cost ten microseconds: the
// tiles of a large document faulted in 4 KiB at a time took longer than
// decoding them. A slab is mapped by one fault where the kernel has huge
// pages, and a slab emptied by closing a document is kept for the next one,
// its memory handed back to the system only when the system needs it.
//
// Blocks are never cleared on allocation (as NImageMalloc's). Where the
// range cannot be reserved, or under the address sanitizer (which must see
// every block on its own), the pool gives nothing and callers use malloc.
#include <cstddef>

namespace neet {

// A block of exactly bytes from the pool; null when bytes is not a pooled
// size or the pool has no room.
void* PixelPoolAlloc(size_t bytes) noexcept;
// Gives block back when it came from PixelPoolAlloc: true then, false (and
// nothing done) for any other pointer, null included.
bool PixelPoolFree(void* block) noexcept;

// What the pool holds, for tests and diagnostics.
struct TPixelPoolState {
  bool active = false;   // the range is reserved
  size_t slabsInUse = 0;  // slabs holding at least one block
  size_t slabsKept = 0;   // empty slabs kept for reuse
  size_t blocksInUse = 0;
  size_t bytesInUse = 0;
};
TPixelPoolState PixelPoolState() noexcept;

// While off, PixelPoolAlloc gives nothing, so that every block comes from
// malloc (tests that watch or limit malloc turn it off); blocks given out
// before are still taken back. On from the start.
void SetPixelPoolEnabled(bool on) noexcept;

}  // namespace neet
