/*
 * Manages the storage of a one-bit image and fills and compares it by whole bytes. The pixels are
 * the built-in byte, a heap block or a block of the caller's, which m_borrowed marks. A borrowed
 * pointer has to be dropped through LeaveBlock before the heap helpers may release or replace it.
 */
#include "engine/image/image1.h"

#include <algorithm>
#include <cstring>

#include "engine/image/image_memory.h"

namespace neet {

bool CImage1::Resize(int w, int h) {
  // An unchanged size keeps the caller's block. Sizes below 1 are compared as 1.
  if (m_borrowed && (std::max(w, 1) != Width() || std::max(h, 1) != Height())) LeaveBlock();
  if (!ResizeHeapBlock(m_pixels, &m_builtin, w, h, 1)) return false;
  ClearSpareBits();
  return true;
}

void CImage1::Free() noexcept {
  // This must come first, or FreeHeapBlock would be handed memory that the caller owns.
  LeaveBlock();
  FreeHeapBlock(m_pixels, &m_builtin);
}

void CImage1::UseBlock(TBpp1* pixels, int w, int h) noexcept {
  Free();
  if (!pixels) return;
  m_pixels = pixels;
  m_borrowed = true;
  SetWidthHeight(std::max(w, 1), std::max(h, 1), 0.125);
}

void CImage1::LeaveBlock() noexcept {
  if (!m_borrowed) return;
  m_pixels = nullptr;
  m_borrowed = false;
  SetEmpty();
}

void CImage1::ClearSpareBits() noexcept {
  const uint8_t mask = LastByteMask();
  if (mask == 0xff) return;
  for (int y = 0; y < Height(); ++y) Row(y)[LineBytes() - 1].v &= mask;
}

bool CImage1::Copy(const CImage1& src) {
  // The caller's pixels take a copy of their own size only.
  if (m_borrowed && src.m_pixels != m_pixels && (!src.m_pixels || src.Width() != Width() || src.Height() != Height()))
    LeaveBlock();
  if (!CopyHeapBlock(m_pixels, &m_builtin, src, src.m_pixels, 1)) return false;
  ClearSpareBits();
  return true;
}

void CImage1::Fill(TBpp1 v) noexcept {
  if (!m_pixels) return;
  // The fill also sets the spare bits, so they are cleared again afterwards.
  std::memset(m_pixels, (v.v & 1) ? 0xff : 0x00, BlockBytes());
  ClearSpareBits();
}

bool CImage1::AllBytes(uint8_t fill) const noexcept {
  const uint8_t mask = LastByteMask();
  // Without spare bits the block can be compared in one run. Otherwise each last byte is compared
  // under the mask: at width 10 the mask is 0x03, so a last byte of 0x07 still matches 0xff.
  if (mask == 0xff) return BytesEqual(m_pixels, BlockBytes(), fill);
  const size_t whole = size_t(LineBytes()) - 1;
  for (int y = 0; y < Height(); ++y) {
    const TBpp1* row = Row(y);
    if (((row[whole].v ^ fill) & mask) != 0 || !BytesEqual(row, whole, fill)) return false;
  }
  return true;
}

bool CImage1::IsFlat(TBpp1 v) const noexcept { return AllBytes((v.v & 1) ? 0xff : 0x00); }

bool CImage1::IsFlat(TBpp1* v) const noexcept {
  *v = PixelGet(0, 0);
  return IsFlat(*v);
}

bool CImage1::IsFlat() const noexcept { return IsFlat(PixelGet(0, 0)); }

bool CImage1::IsNULL() const noexcept { return AllBytes(0x00); }

bool CImage1::IsSame(const CImage1& other) const noexcept {
  if (Width() != other.Width() || Height() != other.Height()) return false;
  const uint8_t mask = LastByteMask();
  const size_t whole = size_t(LineBytes()) - 1;
  // Two 0 × 0 images are the same, as there is no row to compare.
  for (int y = 0; y < Height(); ++y) {
    const TBpp1* a = Row(y);
    const TBpp1* b = other.Row(y);
    if (((a[whole].v ^ b[whole].v) & mask) != 0 || std::memcmp(a, b, whole) != 0) return false;
  }
  return true;
}

}  // namespace neet
