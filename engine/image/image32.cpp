/*
 * Manages the pixel block of a 32-bit image and answers whole-image questions about it. Resize
 * releases the old block before requesting a new one, and Copy builds on Resize. The tests pass
 * NoPixel a function yielding nonzero for an offending pixel, so an empty image has no offender.
 */
#include "engine/image/image32.h"

#include <algorithm>
#include <cstring>

#include "engine/image/image_memory.h"

namespace neet {

// A derived part is already destroyed here, so the virtual FreePixels call resolves to this
// class's version, not an override.
CImage32::~CImage32() { ReleaseStorage(); }

TBpp32* CImage32::AllocPixels(int w, int h) { return static_cast<TBpp32*>(AllocBlock(w, h, 32)); }

void CImage32::FreePixels(TBpp32* pixels) noexcept { NImageFree(pixels); }

void CImage32::ReleaseStorage() noexcept {
  // The built-in pixel is a member, not a heap block, so it must not reach FreePixels.
  if (m_pixels && m_pixels != &m_builtin) FreePixels(m_pixels);
  m_pixels = nullptr;
}

bool CImage32::Resize(int w, int h) {
  w = std::max(w, 1);
  h = std::max(h, 1);
  if (m_pixels && w == Width() && h == Height()) return true;
  Free();
  m_pixels = AllocPixels(w, h);
  if (!m_pixels) return false;
  SetWidthHeight(w, h, 4.0);
  return true;
}

void CImage32::Free() noexcept {
  ReleaseStorage();
  SetEmpty();
}

bool CImage32::Copy(const CImage32& src) {
  if (&src == this) return true;
  if (!src.m_pixels) {
    Free();
    return true;
  }
  if (!Resize(src.Width(), src.Height())) return false;
  std::memcpy(m_pixels, src.m_pixels, PixelCount() * sizeof(TBpp32));
  return true;
}

void CImage32::Fill(TBpp32 v) noexcept { std::fill_n(m_pixels, PixelCount(), v); }

namespace {

// True when pred holds for each of the n pixels; tests the accumulated result
// once per block so the inner loop has no branch.
template <typename Bad>
bool NoPixel(const TBpp32* p, size_t n, Bad bad) noexcept {
  constexpr size_t kBlock = 256;
  size_t i = 0;
  while (i < n) {
    const size_t end = std::min(n, i + kBlock);
    uint32_t any = 0;
    for (; i < end; ++i) any |= bad(p[i].Value());
    if (any) return false;
  }
  return true;
}

}  // namespace

bool CImage32::IsFlat(TBpp32 v) const noexcept {
  const uint32_t value = v.Value();
  return NoPixel(m_pixels, PixelCount(), [value](uint32_t p) { return p ^ value; });
}

bool CImage32::IsFlat(TBpp32* v) const noexcept {
  *v = PixelGet(0, 0);
  return IsFlat(*v);
}

bool CImage32::IsNULL() const noexcept {
  return NoPixel(m_pixels, PixelCount(), [](uint32_t p) { return p >> 24; });
}

bool CImage32::IncludeTransparency() const noexcept {
  // Inverted alpha is 0 only for 255; alpha 254 gives 1, so NoPixel returns false and the result
  // is true.
  return !NoPixel(m_pixels, PixelCount(), [](uint32_t p) { return ~p >> 24; });
}

bool CImage32::IsSame(const CImage32& other) const noexcept {
  if (Width() != other.Width() || Height() != other.Height()) return false;
  // Empty images hold null pointers, which memcmp must not receive even for zero bytes.
  return PixelCount() == 0 || std::memcmp(m_pixels, other.m_pixels, PixelCount() * sizeof(TBpp32)) == 0;
}

}  // namespace neet
