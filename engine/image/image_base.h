#pragma once
// The size record shared by the plain images CImage32, CImage8 and CImage1.
//
// width × height pixels in rows of LineBytes() bytes, top row first, each row
// directly after the previous one. A square image whose side is a power of two
// has IsSquarePow2() set and LoopMask() = side − 1, which lets wrapped reads
// use a mask; another square has the flag clear and mask side − 1; an image
// that is not square has flag and mask clear.
//
// An image is either on its built-in one-pixel buffer (after default
// construction: 1 × 1), on a heap block (after a successful Resize), or empty
// (0 × 0 without storage: after Free or a failed Resize). Checked pixel
// operations on an empty image read 0 and write nothing.
#include <cstddef>
#include <cstring>

#include "engine/image/image_memory.h"

namespace neet {

class CImageBase {
 public:
  int Width() const noexcept { return m_width; }
  int Height() const noexcept { return m_height; }
  int LineBytes() const noexcept { return m_lineBytes; }
  bool IsSquarePow2() const noexcept { return m_squarePow2; }
  int LoopMask() const noexcept { return m_loopMask; }
  // Bytes of the pixel block: LineBytes() × Height().
  size_t BlockBytes() const noexcept { return size_t(m_lineBytes) * size_t(m_height); }
  // True when the rectangle (x, y, w, h) overlaps the image.
  bool FillTest(int x, int y, int w, int h) const noexcept {
    return w > 0 && h > 0 && x < m_width && y < m_height && x + w > 0 && y + h > 0;
  }

 protected:
  CImageBase() = default;
  CImageBase(const CImageBase&) = default;
  CImageBase& operator=(const CImageBase&) = default;
  ~CImageBase() = default;

  // width = w, height = h, LineBytes() = ceil(w × bytesPerPixel) (4.0, 1.0 or
  // 0.125), flag and mask as described above.
  void SetWidthHeight(int w, int h, double bytesPerPixel) noexcept;
  // The size record of an image without storage: 0 × 0.
  void SetEmpty() noexcept;

  // A heap block for w × h pixels (w, h >= 1) of bitsPerPixel bits, rows of
  // ceil(w × bitsPerPixel / 8) bytes; null, with the allocation-failure flag
  // raised, when it cannot be had or a row or the block does not fit the
  // types that address it.
  static void* AllocBlock(int w, int h, int bitsPerPixel) noexcept;

  // True when all n bytes at p equal v.
  static bool BytesEqual(const void* p, size_t n, unsigned char v) noexcept;

  // Resize and Free of an image whose block comes from AllocBlock, with
  // pixels the image's block pointer and builtin its built-in pixel: sizes
  // below 1 become 1, the same size with storage keeps the block, a failed
  // allocation leaves the image empty and returns false.
  template <class P>
  bool ResizeHeapBlock(P*& pixels, P* builtin, int w, int h, int bitsPerPixel) {
    w = w < 1 ? 1 : w;
    h = h < 1 ? 1 : h;
    if (pixels && w == m_width && h == m_height) return true;
    FreeHeapBlock(pixels, builtin);
    pixels = static_cast<P*>(AllocBlock(w, h, bitsPerPixel));
    if (!pixels) return false;
    SetWidthHeight(w, h, bitsPerPixel / 8.0);
    return true;
  }
  template <class P>
  void FreeHeapBlock(P*& pixels, P* builtin) noexcept {
    if (pixels != builtin) NImageFree(pixels);
    pixels = nullptr;
    SetEmpty();
  }

  // Copy of an image with such a block: the source's size and pixels (an
  // empty source empties this image); false when the allocation fails.
  template <class P>
  bool CopyHeapBlock(P*& pixels, P* builtin, const CImageBase& src, const P* srcPixels, int bitsPerPixel) {
    if (srcPixels == pixels) return true;
    if (!srcPixels) {
      FreeHeapBlock(pixels, builtin);
      return true;
    }
    if (!ResizeHeapBlock(pixels, builtin, src.m_width, src.m_height, bitsPerPixel)) return false;
    std::memcpy(pixels, srcPixels, BlockBytes());
    return true;
  }

  // c wrapped into [0, size), size > 0: the image repeats in both directions.
  static int Wrap(int c, int size) noexcept {
    int r = c % size;
    return r < 0 ? r + size : r;
  }
  // Wrapped column and row for a non-empty image.
  int WrapX(int x) const noexcept { return m_squarePow2 ? (x & m_loopMask) : Wrap(x, m_width); }
  int WrapY(int y) const noexcept { return m_squarePow2 ? (y & m_loopMask) : Wrap(y, m_height); }

 private:
  int m_width = 0;
  int m_height = 0;
  int m_lineBytes = 0;
  bool m_squarePow2 = false;
  int m_loopMask = 0;
};

}  // namespace neet
