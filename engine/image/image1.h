#pragma once
// CImage1: a plain in-memory monochrome image, eight pixels to a byte.
//
// Rows are LineBytes() = ceil(Width() / 8) bytes apart; pixel x of row y is
// bit (x & 7) of byte x >> 3 of the row, least significant bit first. The
// bits of a row's last byte beyond the width are spare bits: this class keeps
// them 0 and every whole-image test ignores them, so rows written by other
// code through the row addresses cannot change a test's result.
//
// Pixels are passed as TBpp1 (only bit 0 counts); row and byte addresses are
// TBpp1 pointers whose every byte holds eight pixels.
#include <cstddef>
#include <cstdint>

#include "engine/image/blt_info.h"
#include "engine/image/image_base.h"
#include "engine/image/pixel.h"

namespace neet {

class CImage1 : public CImageBase {
 public:
  using Pixel = TBpp1;

  CImage1() noexcept { SetWidthHeight(1, 1, 0.125); }
  CImage1(int w, int h) : CImage1() { Resize(w, h); }
  CImage1(const CImage1& src) : CImage1() { Copy(src); }
  CImage1& operator=(const CImage1& src) {
    Copy(src);
    return *this;
  }
  ~CImage1() { Free(); }

  // As CImage32::Resize; the new pixels are undefined, the spare bits 0.
  bool Resize(int w, int h);
  // Releases the pixels; the image becomes 0 × 0 without storage.
  void Free() noexcept;
  bool Copy(const CImage1& src);
  bool Copy(const CImage1* src) { return src && Copy(*src); }
  // Makes the image w × h (w, h >= 1) on pixels the caller keeps:
  // LineBytes() × h bytes at `pixels`, as they are (the caller clears the
  // spare bits), alive while the image uses them. The image never frees
  // them; it leaves them for a block of its own when it is resized to
  // another size, emptied or freed, or takes a copy of another size. A
  // copy of the image has its own pixels. Many images can share one large
  // block this way (the cells of a halftone screen).
  void UseBlock(TBpp1* pixels, int w, int h) noexcept;
  // True while the pixels are the caller's (UseBlock).
  bool UsesBlock() const noexcept { return m_borrowed; }

  // Address of the byte holding pixel (x, y), or null outside.
  TBpp1* PixelAddress(int x, int y) noexcept { return Inside(x, y) ? ByteAt(x, y) : nullptr; }
  const TBpp1* PixelAddress(int x, int y) const noexcept { return Inside(x, y) ? ByteAt(x, y) : nullptr; }
  // The same, and x & 7 in *bit when inside.
  TBpp1* PixelAddress(int x, int y, int* bit) noexcept {
    if (!Inside(x, y)) return nullptr;
    *bit = x & 7;
    return ByteAt(x, y);
  }
  // Address of row y, or null outside.
  TBpp1* PixelAddressY(int y) noexcept { return unsigned(y) < unsigned(Height()) ? Row(y) : nullptr; }
  const TBpp1* PixelAddressY(int y) const noexcept {
    return unsigned(y) < unsigned(Height()) ? Row(y) : nullptr;
  }

  // Sets the pixel's bit when bit 0 of v is 1, else clears it; nothing outside.
  void PixelSet(int x, int y, TBpp1 v) noexcept {
    if (Inside(x, y)) PixelSetNC(x, y, v);
  }
  void PixelSetNC(int x, int y, TBpp1 v) noexcept {
    uint8_t& byte = ByteAt(x, y)->v;
    const uint8_t bit = uint8_t(1u << (x & 7));
    byte = (v.v & 1) ? uint8_t(byte | bit) : uint8_t(byte & ~bit);
  }
  // Stores the byte v over the eight pixels of the byte holding pixel x of
  // row y (the spare bits of a last byte stay 0); nothing outside.
  void PixelSet8(int x, int y, uint8_t v) noexcept {
    if (!Inside(x, y)) return;
    const int index = x >> 3;
    ByteAt(x, y)->v = index == LineBytes() - 1 ? uint8_t(v & LastByteMask()) : v;
  }
  // 0 or 1; 0 outside.
  TBpp1 PixelGet(int x, int y) const noexcept { return Inside(x, y) ? PixelGetNC(x, y) : TBpp1(); }
  TBpp1 PixelGetNC(int x, int y) const noexcept { return TBpp1(uint8_t(ByteAt(x, y)->v >> (x & 7) & 1)); }
  // The whole byte holding pixel x of row y, or 0 outside.
  uint8_t PixelGet8(int x, int y) const noexcept { return Inside(x, y) ? ByteAt(x, y)->v : 0; }
  // The pixel at (x, y) wrapped into the image; 0 for an empty image.
  TBpp1 PixelGetLoop(int x, int y) const noexcept {
    return m_pixels ? PixelGetNC(WrapX(x), WrapY(y)) : TBpp1();
  }

  // ---- Writes, fills and blits (nothing outside the image; false when
  // nothing lay inside).

  // The opacity is not used: the bit takes bit 0 of v.
  void PixelSet(int x, int y, TBpp1 v, uint8_t /*a*/) noexcept { PixelSet(x, y, v); }
  // The bit takes bit 0 of v only when a >= 128.
  void PixelSetDA(int x, int y, TBpp1 v, uint8_t a) noexcept {
    if (a >= 128) PixelSet(x, y, v);
  }
  void PixelSetA(int x, int y, TBpp1 v, uint8_t a) noexcept { PixelSetDA(x, y, v, a); }
  void PixelSetBlack(int /*x*/, int /*y*/, uint8_t /*a*/) noexcept {}

  // Coverage 0..255 of the 2 × 2 block at (x, y): 64 per set pixel, 255 for
  // four. Rows or columns outside the image count as clear.
  TBpp8 PixelGetAverage2x2(int x, int y) const noexcept;
  TBpp8 PixelGetAverage2x2NC(int x, int y) const noexcept;

  // Bit 0 of v written over the clipped rectangle.
  bool Fill(int x, int y, int w, int h, TBpp1 v);

  // Blits the source rectangle (sx, sy, w, h) to (dx, dy), clipped, one span
  // per row under the request; false when nothing is left or an argument is null.
  bool Blt(const CBltInfo<TBpp1>* info, int dx, int dy, const CImage1* src, int sx, int sy, int w, int h);
  bool Blt(const CBltInfo<TBpp1>* info, int dx, int dy, const CImage1* src);
  bool Blt(int dx, int dy, const CImage1* src, int sx, int sy, int w, int h);
  bool Blt(int dx, int dy, const CImage1* src);

  // Every pixel becomes bit 0 of v (the spare bits stay 0).
  void Fill(TBpp1 v) noexcept;
  void Fill(bool v) noexcept { Fill(TBpp1(v ? 1 : 0)); }

  // True when every pixel equals bit 0 of v.
  bool IsFlat(TBpp1 v) const noexcept;
  // Stores pixel (0, 0) in *v, then IsFlat(*v).
  bool IsFlat(TBpp1* v) const noexcept;
  // True when every pixel equals pixel (0, 0).
  bool IsFlat() const noexcept;
  // True when every pixel is 0.
  bool IsNULL() const noexcept;
  // True when the sizes are equal and so is every pixel.
  bool IsSame(const CImage1& other) const noexcept;

  // The bits of a row's last byte that hold pixels (0xFF when the width is a
  // multiple of 8).
  uint8_t LastByteMask() const noexcept {
    const int used = Width() & 7;
    return used == 0 ? uint8_t(0xff) : uint8_t((1u << used) - 1);
  }

 private:
  bool Inside(int x, int y) const noexcept {
    return unsigned(x) < unsigned(Width()) && unsigned(y) < unsigned(Height());
  }
  TBpp1* Row(int y) const noexcept { return m_pixels + ptrdiff_t(y) * LineBytes(); }
  TBpp1* ByteAt(int x, int y) const noexcept { return Row(y) + (x >> 3); }
  // True when every pixel of every row matches the byte pattern fill (0x00 or 0xFF).
  bool AllBytes(uint8_t fill) const noexcept;
  void ClearSpareBits() noexcept;

  // Leaves the caller's pixels: the image is then 0 × 0 without storage.
  void LeaveBlock() noexcept;

  TBpp1* m_pixels = &m_builtin;
  TBpp1 m_builtin{};
  bool m_borrowed = false;  // m_pixels are the caller's (UseBlock)
};

}  // namespace neet
