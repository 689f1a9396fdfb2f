#include "engine/image/image_base.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/base/arith.h"
#include "engine/image/image_memory.h"

namespace neet {

void CImageBase::SetWidthHeight(int w, int h, double bytesPerPixel) noexcept {
  m_width = w;
  m_height = h;
  m_lineBytes = static_cast<int>(std::ceil(w * bytesPerPixel));
  m_squarePow2 = false;
  m_loopMask = 0;
  if (w == h) {
    m_squarePow2 = IsPower2(w);
    m_loopMask = w - 1;
  }
}

void CImageBase::SetEmpty() noexcept {
  m_width = 0;
  m_height = 0;
  m_lineBytes = 0;
  m_squarePow2 = false;
  m_loopMask = 0;
}

void* CImageBase::AllocBlock(int w, int h, int bitsPerPixel) noexcept {
  // Rows are addressed with int byte counts and pixels with int indices
  // inside a row; the block as a whole with size_t.
  const size_t rowBits = size_t(w) * size_t(bitsPerPixel);
  const size_t rowBytes = (rowBits + 7) / 8;
  if (w <= 0 || h <= 0 || rowBits / size_t(bitsPerPixel) != size_t(w) || rowBytes > size_t(INT_MAX))
    return NImageMallocArray(SIZE_MAX, 2);  // fails and raises the flag
  return NImageMallocArray(rowBytes, size_t(h));
}

}  // namespace neet

namespace neet {

bool CImageBase::BytesEqual(const void* p, size_t n, unsigned char v) noexcept {
  const auto* bytes = static_cast<const unsigned char*>(p);
  const uint64_t pattern = 0x0101010101010101ull * v;
  size_t i = 0;
  // Eight bytes at a time, testing once per 256 bytes so the loop stays simple.
  while (n - i >= 256) {
    uint64_t diff = 0;
    for (size_t k = 0; k < 256; k += 8) {
      uint64_t word;
      std::memcpy(&word, bytes + i + k, 8);
      diff |= word ^ pattern;
    }
    if (diff) return false;
    i += 256;
  }
  for (; i < n; ++i)
    if (bytes[i] != v) return false;
  return true;
}

}  // namespace neet
