#include "engine/image/line_cache.h"

#include <algorithm>
#include <cstring>

#include "engine/image/image_memory.h"

namespace neet {

namespace {

// Buffers a thread keeps between uses: enough for the caches one operation
// holds at once (a masked blit holds three); more at once get buffers of
// their own.
constexpr int kKept = 4;

struct KeptBuffer {
  uint8_t* data = nullptr;
  size_t bytes = 0;
  bool held = false;
};

struct ThreadBuffers {
  KeptBuffer kept[kKept];
  ThreadBuffers() = default;
  ThreadBuffers(const ThreadBuffers&) = delete;
  ThreadBuffers& operator=(const ThreadBuffers&) = delete;
  ~ThreadBuffers() {
    for (KeptBuffer& k : kept) NImageFree(k.data);
  }
};

thread_local ThreadBuffers t_buffers;

uint8_t* ZeroedBlock(size_t bytes) {
  auto* block = static_cast<uint8_t*>(NImageMalloc(bytes));
  if (block) std::memset(block, 0, bytes);
  return block;
}

}  // namespace

CLineCacheBuffer::CLineCacheBuffer(size_t bytes, size_t zeroTail) {
  if (bytes == 0) return;
  KeptBuffer* kept = t_buffers.kept;
  // A free buffer large enough, else the largest free one, grown.
  int pick = -1;
  for (int i = 0; i < kKept; ++i) {
    if (kept[i].held) continue;
    if (kept[i].bytes >= bytes) {
      pick = i;
      break;
    }
    if (pick < 0 || kept[i].bytes > kept[pick].bytes) pick = i;
  }
  if (pick < 0) {
    m_data = ZeroedBlock(bytes);
    m_owned = true;
  } else {
    KeptBuffer& k = kept[pick];
    if (k.bytes < bytes) {
      NImageFree(k.data);
      k.data = ZeroedBlock(bytes);
      k.bytes = k.data ? bytes : 0;
    }
    if (k.data) {
      k.held = true;
      m_slot = pick;
      m_data = k.data;
    }
  }
  if (m_data && zeroTail > 0) {
    const size_t n = std::min(zeroTail, bytes);
    std::memset(m_data + bytes - n, 0, n);
  }
}

CLineCacheBuffer::~CLineCacheBuffer() {
  if (m_owned) {
    NImageFree(m_data);
  } else if (m_slot >= 0) {
    t_buffers.kept[m_slot].held = false;
  }
}

size_t CLineCacheBuffer::ThreadBytes() noexcept {
  size_t sum = 0;
  for (const KeptBuffer& k : t_buffers.kept) sum += k.bytes;
  return sum;
}

}  // namespace neet
