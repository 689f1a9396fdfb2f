/*
 * Keeps a heap block with a byte cursor and a bit cursor, and copies packed bits or whole bytes
 * between it and the caller's memory. Writers first go through Reserve, which may grow and move
 * the block, then copy and advance; readers first go through Readable, so a refused read changes
 * nothing. Byte operations use memcpy while the bit cursor is 0 and otherwise take the BitCopy
 * path. Reading and writing share the same cursor, so a caller must seek back before reading what
 * it wrote.
 */
#include "engine/image/bit_stream.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "engine/image/bit_flags.h"

namespace neet {

namespace {
// Bits copied per call of BitCopy, whose counts are int.
constexpr size_t kBitChunk = size_t(1) << 27;
}  // namespace

CBitStream::CBitStream(int step) : m_initialStep(std::max(step, 1)), m_step(m_initialStep) {}

CBitStream::~CBitStream() { std::free(m_buffer); }

// Leaves other as an empty stream that keeps its growth step, so it can still be destroyed or
// written to.
CBitStream::CBitStream(CBitStream&& other) noexcept
    : m_initialStep(other.m_initialStep),
      m_step(other.m_step),
      m_size(std::exchange(other.m_size, 0)),
      m_pos(std::exchange(other.m_pos, 0)),
      m_bit(std::exchange(other.m_bit, 0)),
      m_buffer(std::exchange(other.m_buffer, nullptr)) {}

CBitStream& CBitStream::operator=(CBitStream&& other) noexcept {
  // Without this test, self-assignment would free the block and then keep pointing at it.
  if (this != &other) {
    std::free(m_buffer);
    m_initialStep = other.m_initialStep;
    m_step = other.m_step;
    m_size = std::exchange(other.m_size, 0);
    m_pos = std::exchange(other.m_pos, 0);
    m_bit = std::exchange(other.m_bit, 0);
    m_buffer = std::exchange(other.m_buffer, nullptr);
  }
  return *this;
}

void CBitStream::Free() {
  std::free(m_buffer);
  m_buffer = nullptr;
  m_size = 0;
  m_pos = 0;
  m_bit = 0;
  m_step = m_initialStep;
}

// Grows by whole steps: with a step of 100, a need of 99 adds 100 and a need of 200 adds 300. The
// growth is added to the allocated size rather than to the cursor, so need bytes fit wherever the
// cursor stands.
bool CBitStream::Reserve(size_t need) {
  if (m_bit != 0) {
    if (need == SIZE_MAX) return false;
    ++need;
  }
  // Compares by subtraction because m_pos + need could wrap and seem to fit.
  if (need > SIZE_MAX - m_pos) return false;
  if (m_pos + need <= m_size) return true;
  const size_t step = size_t(m_step);
  if (need >= step && need / step + 1 > SIZE_MAX / step) return false;
  const size_t grow = need < step ? step : step * (need / step + 1);
  if (grow > SIZE_MAX - m_size) return false;
  // On failure realloc leaves the old block alive, so the result is checked before m_buffer and
  // m_size change.
  void* grown = std::realloc(m_buffer, m_size + grow);
  if (!grown) return false;
  m_buffer = static_cast<uint8_t*>(grown);
  m_size += grow;
  return true;
}

void CBitStream::Advance(size_t bits) {
  // Bit cursor 6 plus 5 bits makes 11: one byte further, at bit 3.
  const size_t total = size_t(m_bit) + bits;
  m_pos += total >> 3;
  m_bit = int(total & 7);
}

bool CBitStream::Readable(size_t bits) const {
  if (!m_buffer || m_pos > m_size) return false;
  // Keeps the rounding sum below from wrapping, since the bit cursor and the 7 add at most 14.
  if (bits > SIZE_MAX - 16) return false;
  // The bits end in byte (bit cursor + bits + 7) / 8 counted from the cursor.
  return (size_t(m_bit) + bits + 7) / 8 <= m_size - m_pos;
}

bool CBitStream::Touch(size_t n) { return Reserve(n); }

bool CBitStream::SeekSet() {
  m_pos = 0;
  m_bit = 0;
  return true;
}

bool CBitStream::SeekByte(ptrdiff_t n) {
  if (n < 0) {
    // Adding 1 before negating avoids signed overflow for the smallest ptrdiff_t.
    const size_t back = size_t(-(n + 1)) + 1;
    if (back > m_pos) {
      m_pos = 0;
      m_bit = 0;
    } else {
      m_pos -= back;
    }
    return true;
  }
  if (!Reserve(size_t(n))) return false;
  m_pos += size_t(n);
  return true;
}

bool CBitStream::SeekBit(ptrdiff_t n) {
  if (n < 0) {
    const size_t m = size_t(-(n + 1)) + 1;
    size_t bytes = m >> 3;
    int bit = m_bit - int(m & 7);
    // Borrows from the byte cursor: moving back 5 bits from byte 2, bit 3 gives bit −2, which
    // becomes byte 1, bit 6.
    if (bit < 0) {
      bit += 8;
      ++bytes;
    }
    if (bytes > m_pos) {
      m_pos = 0;
      m_bit = 0;
    } else {
      m_pos -= bytes;
      m_bit = bit;
    }
    return true;
  }
  if (!Reserve(size_t(n) / 8 + 2)) return false;
  Advance(size_t(n));
  return true;
}

bool CBitStream::SeekAlign(int n) {
  if (n <= 0) return true;
  // The current byte is finished first because the remainder below counts whole bytes: with n = 4,
  // byte 5, bit 3 goes to byte 6 and then to byte 8.
  if (m_bit != 0 && !SeekBit(8 - m_bit)) return false;
  const size_t rest = m_pos % size_t(n);
  if (n != 1 && rest != 0) return SeekByte(ptrdiff_t(size_t(n) - rest));
  return true;
}

bool CBitStream::WriteBufferBit(const void* source, ptrdiff_t count) {
  if (count <= 0) return false;
  const size_t bits = size_t(count);
  // Must come before the destination address is formed, since growth may move the block; for the
  // same reason source must not point into this stream's buffer.
  if (!Reserve(bits / 8 + 2)) return false;
  const auto* src = static_cast<const uint8_t*>(source);
  for (size_t done = 0; done < bits; done += kBitChunk) {
    const size_t n = std::min(kBitChunk, bits - done);
    // The chunk size is a multiple of 8, so each chunk starts on a whole source byte and the
    // source bit offset stays 0.
    BitCopy(src + done / 8, 0, int(n), m_buffer + m_pos, m_bit, ropCopy);
    Advance(n);
  }
  return true;
}

bool CBitStream::WriteBit(uint32_t value, int count) {
  if (count < 1 || count > 32) return false;
  // Shifts put bit i of value at bit i of the array whatever the host's byte order.
  const uint8_t bytes[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
  return WriteBufferBit(bytes, count);
}

bool CBitStream::WriteBytes(const void* source, size_t len) {
  if (m_bit != 0) {
    // The length in bits must fit the signed count of WriteBufferBit.
    if (len > SIZE_MAX / 8 || len * 8 > size_t(PTRDIFF_MAX)) return false;
    return WriteBufferBit(source, ptrdiff_t(len * 8));
  }
  if (!Reserve(len)) return false;
  std::memcpy(m_buffer + m_pos, source, len);
  m_pos += len;
  return true;
}

bool CBitStream::WriteBYTE(uint8_t v) { return WriteBytes(&v, 1); }

bool CBitStream::WriteWORD(uint16_t v) {
  const uint8_t bytes[2] = {uint8_t(v), uint8_t(v >> 8)};
  return WriteBytes(bytes, 2);
}

bool CBitStream::WriteDWORD(uint32_t v) {
  const uint8_t bytes[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
  return WriteBytes(bytes, 4);
}

bool CBitStream::WriteBufferByte(const void* source, ptrdiff_t len) {
  if (len <= 0) return true;
  return WriteBytes(source, size_t(len));
}

bool CBitStream::WriteAlignBYTE(bool fill) {
  if (m_bit == 0) return true;
  return WriteBit(fill ? 0xffu : 0u, 8 - m_bit);
}

bool CBitStream::WriteAlignWORD(bool fill) {
  if (!WriteAlignBYTE(fill)) return false;
  if (m_pos % 2 != 0) return WriteBYTE(fill ? 0xff : 0x00);
  return true;
}

bool CBitStream::WriteAlignDWORD(bool fill) {
  if (!WriteAlignBYTE(fill)) return false;
  // The bit cursor is 0 here, so m_pos alone gives the padding: position 5 leaves 1 and takes 3
  // bytes.
  const size_t rest = m_pos % 4;
  if (rest == 0) return true;
  const uint8_t pad[4] = {uint8_t(fill ? 0xff : 0), uint8_t(fill ? 0xff : 0), uint8_t(fill ? 0xff : 0),
                          uint8_t(fill ? 0xff : 0)};
  return WriteBytes(pad, 4 - rest);
}

bool CBitStream::ReadBufferBit(void* target, ptrdiff_t count) {
  // The whole range is checked before the first chunk, so a failure never leaves target half
  // filled.
  if (count <= 0 || !Readable(size_t(count))) return false;
  const size_t bits = size_t(count);
  auto* dst = static_cast<uint8_t*>(target);
  for (size_t done = 0; done < bits; done += kBitChunk) {
    const size_t n = std::min(kBitChunk, bits - done);
    BitCopy(m_buffer + m_pos, m_bit, int(n), dst + done / 8, 0, ropCopy);
    Advance(n);
  }
  return true;
}

uint32_t CBitStream::ReadBit(int count) {
  if (count < 1 || count > 32) return 0;
  uint8_t bytes[4] = {0, 0, 0, 0};
  if (!ReadBufferBit(bytes, count)) return 0;
  return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

int32_t CBitStream::ReadBitS(int count) {
  uint32_t v = ReadBit(count);
  // With count 4, the bits 1110 read as 14; bit 3 is set, so the upper bits are filled and the
  // result is −2. A count of 32 is excluded because shifting by the full width is undefined.
  if (count >= 1 && count < 32 && (v >> (count - 1) & 1)) v |= ~0u << count;
  return int32_t(v);
}

bool CBitStream::ReadBytes(void* target, size_t len) {
  if (m_bit != 0) {
    if (len > SIZE_MAX / 8 || len * 8 > size_t(PTRDIFF_MAX)) return false;
    return ReadBufferBit(target, ptrdiff_t(len * 8));
  }
  if (len > SIZE_MAX / 8 || !Readable(len * 8)) return false;
  std::memcpy(target, m_buffer + m_pos, len);
  m_pos += len;
  return true;
}

uint8_t CBitStream::ReadBYTE() {
  uint8_t b = 0;
  return ReadBytes(&b, 1) ? b : 0;
}

uint16_t CBitStream::ReadWORD() {
  uint8_t b[2];
  return ReadBytes(b, 2) ? uint16_t(b[0] | b[1] << 8) : 0;
}

uint32_t CBitStream::ReadDWORD() {
  uint8_t b[4];
  if (!ReadBytes(b, 4)) return 0;
  return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

bool CBitStream::ReadBufferByte(void* target, ptrdiff_t len) {
  if (len <= 0) return false;
  return ReadBytes(target, size_t(len));
}

}  // namespace neet
