/*
 * Stores, clears and scans an 8-bit image. The CImageBase helpers do the storage work, receiving
 * the built-in value's address so they never free it. One pixel is one byte, so the uniformity
 * tests compare raw bytes and hold for an empty image.
 */
#include "engine/image/image8.h"

#include <algorithm>
#include <cstring>

#include "engine/image/image_memory.h"

namespace neet {

bool CImage8::Resize(int w, int h) { return ResizeHeapBlock(m_pixels, &m_builtin, w, h, 8); }

void CImage8::Free() noexcept { FreeHeapBlock(m_pixels, &m_builtin); }

bool CImage8::Copy(const CImage8& src) { return CopyHeapBlock(m_pixels, &m_builtin, src, src.m_pixels, 8); }

void CImage8::Fill(TBpp8 v) noexcept {
  if (m_pixels) std::memset(m_pixels, v, BlockBytes());
}

bool CImage8::IsFlat(TBpp8 v) const noexcept { return BytesEqual(m_pixels, BlockBytes(), v); }

bool CImage8::IsFlat(TBpp8* v) const noexcept {
  *v = PixelGet(0, 0);
  return IsFlat(*v);
}

bool CImage8::IsFlat() const noexcept { return IsFlat(PixelGet(0, 0)); }

bool CImage8::IsNULL() const noexcept { return BytesEqual(m_pixels, BlockBytes(), 0); }

NRECT CImage8::MinRect() const noexcept {
  const int w = Width();
  int left = w, right = -1, top = -1, bottom = -1;
  for (int y = 0; y < Height(); ++y) {
    const TBpp8* row = At(0, y);
    int first = 0;
    while (first < w && row[first] == 0) ++first;
    if (first == w) continue;
    // The backward scan needs no bound: it stops at first at the latest.
    int last = w - 1;
    while (row[last] == 0) --last;
    if (top < 0) top = y;
    bottom = y;
    left = std::min(left, first);
    right = std::max(right, last);
  }
  if (top < 0) return NRECT();
  // Both edges are inclusive: columns 2 to 5 give width 5 - 2 + 1 = 4.
  return NRECT(left, top, right - left + 1, bottom - top + 1);
}

}  // namespace neet
