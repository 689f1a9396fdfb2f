#pragma once
// CImage8: a plain in-memory image of TBpp8 values (grey, coverage or mask).
//
// Rows are Width() bytes apart and contiguous; pixel (x, y) is at
// PixelAddressNC(0, 0) + y × Width() + x. Checked forms test the coordinates
// as unsigned numbers and read 0 or write nothing outside; NC forms do no
// test. Storage as for CImage32 (heap through NImageMalloc, never cleared on
// allocation; 1 × 1 on a built-in value after default construction).
#include <cstddef>

#include "engine/image/blt_info.h"
#include "engine/image/image_base.h"
#include "engine/image/image_filter.h"
#include "engine/image/pixel.h"
#include "engine/image/rect.h"
#include "engine/image/span_fill.h"

namespace neet {

class CImage8 : public CImageBase {
 public:
  using Pixel = TBpp8;

  CImage8() noexcept { SetWidthHeight(1, 1, 1.0); }
  CImage8(int w, int h) : CImage8() { Resize(w, h); }
  CImage8(const CImage8& src) : CImage8() { Copy(src); }
  CImage8& operator=(const CImage8& src) {
    Copy(src);
    return *this;
  }
  ~CImage8() { Free(); }

  // As CImage32::Resize: sizes below 1 become 1, the same size keeps the
  // pixels, failure leaves 0 × 0 without storage and returns false.
  bool Resize(int w, int h);
  // Releases the pixels; the image becomes 0 × 0 without storage.
  void Free() noexcept;
  bool Copy(const CImage8& src);
  bool Copy(const CImage8* src) { return src && Copy(*src); }

  TBpp8* PixelAddress(int x, int y) noexcept { return Inside(x, y) ? At(x, y) : nullptr; }
  const TBpp8* PixelAddress(int x, int y) const noexcept { return Inside(x, y) ? At(x, y) : nullptr; }
  TBpp8* PixelAddressNC(int x, int y) noexcept { return At(x, y); }
  const TBpp8* PixelAddressNC(int x, int y) const noexcept { return At(x, y); }

  // Row interface of tiled images: row y to edit in place (null outside or
  // for a zero width); CachePop has nothing to write back.
  TBpp8* CachePush(int /*x*/, int y, int w) noexcept { return w == 0 ? nullptr : PixelAddress(0, y); }
  bool CachePop(TBpp8* /*buffer*/, int /*x*/, int /*y*/, int /*w*/) noexcept { return true; }

  void PixelSet(int x, int y, TBpp8 v) noexcept {
    if (Inside(x, y)) *At(x, y) = v;
  }
  void PixelSetNC(int x, int y, TBpp8 v) noexcept { *At(x, y) = v; }
  TBpp8 PixelGet(int x, int y) const noexcept { return Inside(x, y) ? *At(x, y) : TBpp8(); }
  TBpp8 PixelGetNC(int x, int y) const noexcept { return *At(x, y); }
  // The value at (x, y) wrapped into the image; 0 for an empty image.
  TBpp8 PixelGetLoop(int x, int y) const noexcept {
    return m_pixels ? *At(WrapX(x), WrapY(y)) : TBpp8();
  }

  // ---- Blended writes, lines, fills, blits and filters (nothing outside the
  // image; false when nothing lay inside).

  // a = 255 stores v, else d = (v × a + (255 − a) × d) / 255.
  void PixelSet(int x, int y, TBpp8 v, uint8_t a) noexcept;
  // The 8-bit blend operator (nothing at a = 0).
  void PixelSetDA(int x, int y, TBpp8 v, uint8_t a) noexcept;
  void PixelSetA(int x, int y, TBpp8 v, uint8_t a) noexcept { PixelSetDA(x, y, v, a); }
  void PixelSetPA(int x, int y, TBpp8 v, uint8_t a) noexcept { PixelSetDA(x, y, v, a); }
  // As PixelSet, only where v is at least the present value.
  void PixelSetAbove(int x, int y, TBpp8 v, uint8_t a) noexcept;
  // Full ink (255) by the blend operator.
  void PixelSetBlack(int x, int y, uint8_t a) noexcept { PixelSetDA(x, y, 255, a); }

  // Average of the 2 × 2 block at (x, y); 0 unless the whole block is inside.
  TBpp8 PixelGetAverage2x2(int x, int y) const noexcept;
  TBpp8 PixelGetAverage2x2NC(int x, int y) const noexcept;

  // Row y, columns min(x1, x2) .. max(x1, x2), blending v at opacity a.
  bool DrawXLine(int x1, int x2, int y, TBpp8 v, uint8_t a);
  // Anti-aliased span of row y between the fractional columns x1 and x2.
  bool DrawXLineAA(double x1, double x2, int y, TBpp8 v, uint8_t a);

  bool Fill(const CFillInfo<TBpp8>& info, int x, int y, int w, int h);
  bool Fill(const CFillInfo<TBpp8>& info);
  // v blended at opacity a over the rectangle or the whole image.
  bool Fill(int x, int y, int w, int h, TBpp8 v, uint8_t a);
  bool Fill(TBpp8 v, uint8_t a);
  // v written over the rectangle.
  bool Fill(int x, int y, int w, int h, TBpp8 v);
  // Every value becomes v.
  void Fill(TBpp8 v) noexcept;
  // Filter kinds 0..3 (TFilterType) with value c on the rectangle.
  bool Filter(int x, int y, int w, int h, int kind, TBpp8 c);
  bool Filter(int kind, TBpp8 c) { return Filter(0, 0, Width(), Height(), kind, c); }

  // Blits the source rectangle (sx, sy, w, h) to (dx, dy), clipped, one span
  // per row under the request; false when nothing is left or an argument is null.
  bool Blt(const CBltInfo<TBpp8>* info, int dx, int dy, const CImage8* src, int sx, int sy, int w, int h);
  bool Blt(const CBltInfo<TBpp8>* info, int dx, int dy, const CImage8* src);
  bool Blt(int dx, int dy, const CImage8* src, int sx, int sy, int w, int h);
  bool Blt(int dx, int dy, const CImage8* src);
  bool Blt(const NRECT& rect, const CImage8* src);

  // True when every value equals v.
  bool IsFlat(TBpp8 v) const noexcept;
  // Stores the value at (0, 0) in *v, then IsFlat(*v).
  bool IsFlat(TBpp8* v) const noexcept;
  // True when every value equals the one at (0, 0).
  bool IsFlat() const noexcept;
  // True when every value is 0.
  bool IsNULL() const noexcept;
  // Bounding rectangle of the values that are not 0; null when all are 0.
  NRECT MinRect() const noexcept;

 private:
  bool Inside(int x, int y) const noexcept {
    return unsigned(x) < unsigned(Width()) && unsigned(y) < unsigned(Height());
  }
  TBpp8* At(int x, int y) const noexcept { return m_pixels + (ptrdiff_t(y) * Width() + x); }

  TBpp8* m_pixels = &m_builtin;
  TBpp8 m_builtin{};
};

}  // namespace neet
