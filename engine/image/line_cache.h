#pragma once
// Line caches: the rows that the row operations of tiled images (CachePush,
// a span routine, CachePop) work on. No image owns one: each thread keeps a
// few buffers that every image it works on shares, and a CLineCache hands
// one out for as long as it lives. So an image costs nothing for its rows
// until a thread draws on it, and a worker's buffers go with its thread.
//
// Several caches may be held at once on one thread (a blit holds one for
// its source and one for its destination); each is a different buffer.
// The contents are undefined when handed out, except the last `zeroTail`
// bytes, which are zero (a tiled image's spare segment past its last
// column). A cache that cannot be had is null and its operation fails.
#include <cstddef>
#include <cstdint>

namespace neet {

class CLineCacheBuffer {
 public:
  CLineCacheBuffer(size_t bytes, size_t zeroTail);
  ~CLineCacheBuffer();
  CLineCacheBuffer(const CLineCacheBuffer&) = delete;
  CLineCacheBuffer& operator=(const CLineCacheBuffer&) = delete;

  // At least the asked bytes, or null when they could not be had.
  uint8_t* Data() const noexcept { return m_data; }

  // Buffers the calling thread keeps for reuse, held or not (for tests and
  // memory figures).
  static size_t ThreadBytes() noexcept;

 private:
  uint8_t* m_data = nullptr;
  int m_slot = -1;       // the thread's buffer it holds, or −1
  bool m_owned = false;  // a buffer of its own (all of the thread's held)
};

}  // namespace neet
