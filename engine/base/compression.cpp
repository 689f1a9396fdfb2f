#include "engine/base/compression.h"

#include <zlib.h>

namespace {

// One deflate state per thread, reset between buffers: a reset stream
// writes the same bytes as a new one, and the tile coders would otherwise
// take the state's four 64 KiB tables from the heap and give them back for
// every tile.
class CThreadDeflate {
 public:
  ~CThreadDeflate() {
    if (m_ready) deflateEnd(&m_z);
  }
  // The stream ready for a new buffer, or nullptr when zlib has no memory.
  z_stream* Begin() {
    if (m_ready && deflateReset(&m_z) == Z_OK) return &m_z;
    if (m_ready) deflateEnd(&m_z);
    m_z = z_stream{};
    m_ready = deflateInit(&m_z, Z_DEFAULT_COMPRESSION) == Z_OK;
    return m_ready ? &m_z : nullptr;
  }

 private:
  z_stream m_z{};
  bool m_ready = false;
};

}  // namespace

bool ZlibEncode(const void* src, int32_t srcSize, void* dst, int32_t& outSize, int32_t dstCapacity) {
  outSize = 0;
  if (srcSize < 0 || dstCapacity < 0 || (srcSize > 0 && src == nullptr) || dst == nullptr) {
    return false;
  }
  thread_local CThreadDeflate state;
  z_stream* z = state.Begin();
  if (!z) return false;
  // zlib takes a non-const pointer but does not write through next_in.
  z->next_in = static_cast<Bytef*>(const_cast<void*>(src));
  z->avail_in = static_cast<uInt>(srcSize);
  z->next_out = static_cast<Bytef*>(dst);
  z->avail_out = static_cast<uInt>(dstCapacity);
  if (deflate(z, Z_FINISH) != Z_STREAM_END) return false;
  outSize = static_cast<int32_t>(z->total_out);
  return true;
}

bool ZlibDecode(const void* src, int32_t srcSize, void* dst, int32_t& outSize, int32_t dstCapacity) {
  outSize = 0;
  if (srcSize < 0 || dstCapacity < 0 || (srcSize > 0 && src == nullptr) ||
      (dstCapacity > 0 && dst == nullptr)) {
    return false;
  }
  // zlib refuses a null output pointer even with no room; give it a byte.
  Bytef spare = 0;
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return false;
  z.next_in = static_cast<Bytef*>(const_cast<void*>(src));
  z.avail_in = static_cast<uInt>(srcSize);
  z.next_out = dst != nullptr ? static_cast<Bytef*>(dst) : &spare;
  z.avail_out = static_cast<uInt>(dstCapacity);
  const int r = inflate(&z, Z_FINISH);
  const uLong total = z.total_out;
  inflateEnd(&z);
  if (r != Z_STREAM_END) return false;
  outSize = static_cast<int32_t>(total);
  return true;
}

uint64_t ZlibEncodeBound(int32_t srcSize) {
  return srcSize < 0 ? 0 : static_cast<uint64_t>(compressBound(static_cast<uLong>(srcSize)));
}
