#pragma once
// CByteCursor: a read cursor over a byte range taken from a file or a memory
// stream, for readers that must never look outside it. Every read checks
// the bytes left first and, when they are too few, fails and keeps the
// cursor where it was. Integers are little-endian.
#include <cstddef>
#include <cstdint>

namespace neet {

class CByteCursor {
 public:
  CByteCursor(const uint8_t* data, size_t length) noexcept : m_data(data), m_length(data ? length : 0) {}

  size_t Left() const noexcept { return m_length - m_pos; }

  bool ReadU32(uint32_t& v) noexcept {
    if (Left() < 4) return false;
    const uint8_t* p = m_data + m_pos;
    v = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    m_pos += 4;
    return true;
  }
  bool ReadI32(int32_t& v) noexcept {
    uint32_t u;
    if (!ReadU32(u)) return false;
    v = int32_t(u);
    return true;
  }
  // Points p at the next n bytes and moves past them.
  bool Take(size_t n, const uint8_t*& p) noexcept {
    if (Left() < n) return false;
    p = m_data + m_pos;
    m_pos += n;
    return true;
  }
  // Moves to the next offset that is a multiple of 4, or to the end when the
  // range stops before it (a missing last padding costs nothing).
  void Align4() noexcept {
    const size_t aligned = (m_pos + 3) & ~size_t(3);
    m_pos = aligned < m_length ? aligned : m_length;
  }

 private:
  const uint8_t* m_data;
  size_t m_length;
  size_t m_pos = 0;
};

}  // namespace neet
