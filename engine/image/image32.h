#pragma once
// CImage32: a plain in-memory image of TBpp32 pixels.
//
// Pixel (x, y) is at PixelAddressNC(0, 0) + y × Width() + x; rows are
// 4 × Width() bytes apart and contiguous. Pixel access is non-virtual and
// inline: checked forms test the coordinates as unsigned numbers (negative
// coordinates are outside) and read 0 or write nothing outside; NC forms do no
// test and are for loops that have clipped already.
//
// Storage: malloc'ed through NImageMalloc and never cleared on allocation; a
// default-constructed image is 1 × 1 on a built-in pixel. A derived image that
// keeps its pixels elsewhere (a window surface) overrides AllocPixels and
// FreePixels; they run only from Resize, Free and destruction.
#include <cstddef>
#include <cstdint>

#include "engine/image/blt_info.h"
#include "engine/image/image_base.h"
#include "engine/image/image_filter.h"
#include "engine/image/pixel.h"
#include "engine/image/pixel_helpers.h"
#include "engine/image/rect.h"
#include "engine/image/span_fill.h"

namespace neet {

class CImage32 : public CImageBase {
 public:
  using Pixel = TBpp32;

  CImage32() noexcept { SetWidthHeight(1, 1, 4.0); }
  // A w × h image (sizes below 1 become 1); 0 × 0 when it cannot be allocated.
  CImage32(int w, int h) : CImage32() { Resize(w, h); }
  // A copy of the source's size and pixels; 0 × 0 when it cannot be allocated.
  CImage32(const CImage32& src) : CImage32() { Copy(src); }
  CImage32& operator=(const CImage32& src) {
    Copy(src);
    return *this;
  }
  // A derived image with its own storage must call Free() in its destructor.
  virtual ~CImage32();

  // Makes the image w × h (sizes below 1 become 1). The same size keeps the
  // pixels; any other size leaves them undefined until filled. False when the
  // block cannot be allocated: the image is then 0 × 0 without storage and
  // NImageMallocFailed() reports true.
  bool Resize(int w, int h);
  // Releases the pixels; the image becomes 0 × 0 without storage.
  void Free() noexcept;
  // Resize to the source's size and copy its pixels; false when the
  // allocation fails. Copying an empty image empties this one.
  bool Copy(const CImage32& src);
  bool Copy(const CImage32* src) { return src && Copy(*src); }

  // Address of pixel (x, y), or null outside.
  TBpp32* PixelAddress(int x, int y) noexcept { return Inside(x, y) ? At(x, y) : nullptr; }
  const TBpp32* PixelAddress(int x, int y) const noexcept { return Inside(x, y) ? At(x, y) : nullptr; }
  TBpp32* PixelAddressNC(int x, int y) noexcept { return At(x, y); }
  const TBpp32* PixelAddressNC(int x, int y) const noexcept { return At(x, y); }

  // The row interface of tiled images: the start of row y (null outside), to
  // be edited in place; CachePop has nothing to write back.
  TBpp32* CachePush(int /*x*/, int y, int /*w*/) noexcept { return PixelAddress(0, y); }
  bool CachePop(TBpp32* /*buffer*/, int /*x*/, int /*y*/, int /*w*/) noexcept { return true; }

  void PixelSet(int x, int y, TBpp32 v) noexcept {
    if (Inside(x, y)) *At(x, y) = v;
  }
  void PixelSetNC(int x, int y, TBpp32 v) noexcept { *At(x, y) = v; }
  // The pixel, or transparent black outside.
  TBpp32 PixelGet(int x, int y) const noexcept { return Inside(x, y) ? *At(x, y) : TBpp32{}; }
  TBpp32 PixelGetNC(int x, int y) const noexcept { return *At(x, y); }
  // Luminance ARGB2Y of the pixel, or 0 outside.
  int PixelGetY(int x, int y) const noexcept { return Inside(x, y) ? ARGB2Y(*At(x, y)) : 0; }
  // The pixel at (x, y) wrapped into the image (it repeats in both
  // directions); transparent black for an empty image.
  TBpp32 PixelGetLoop(int x, int y) const noexcept {
    return m_pixels ? *At(WrapX(x), WrapY(y)) : TBpp32{};
  }

  // ---- Blended writes, lines, fills, blits and filters. Nothing happens to
  // pixels outside the image; a false result means that nothing of the line,
  // rectangle or blit lay inside (nothing changed).

  // PixelSet (blend keeping the destination alpha) at opacity a.
  void PixelSet(int x, int y, TBpp32 v, uint8_t a) noexcept;
  void PixelSetAdd(int x, int y, TBpp32 c, uint8_t a) noexcept;
  // Painting onto a destination with alpha: a transparent pixel takes v (its
  // alpha ((a + 1) × v.a) >> 8 when a is not 255), an opaque v at full
  // opacity replaces the pixel, an opaque pixel takes PixelSet, any other
  // the destination-alpha blend.
  void PixelSetDA(int x, int y, TBpp32 v, uint8_t a) noexcept;
  // PixelSet only where the pixel is not fully transparent.
  void PixelSetPA(int x, int y, TBpp32 v, uint8_t a) noexcept;
  // Destination-alpha blend of opaque black.
  void PixelSetBlack(int x, int y, uint8_t a) noexcept;
  // A dot at a sub-pixel position (16.16 fixed point) spread over the four
  // pixels around it by PixelSet with bilinear opacities.
  void PixelSetAA(int x, int y, TBpp32 c) noexcept;

  // Alpha-weighted average of the 2 × 2 block at (x, y); 0 unless the whole
  // block is inside.
  TBpp32 PixelGetAverage2x2(int x, int y) const noexcept;
  TBpp32 PixelGetAverage2x2NC(int x, int y) const noexcept;
  // The pixels (x, y), (x + 1, y), (x, y + 1), (x + 1, y + 1). False, with the
  // outputs untouched, when the block lies wholly outside (x >= width,
  // y >= height, x < −1 or y < −1); pixels outside read 0.
  bool PixelGet2x2(int x, int y, TBpp32& p00, TBpp32& p10, TBpp32& p01, TBpp32& p11) const noexcept;
  void PixelGet2x2NC(int x, int y, TBpp32& p00, TBpp32& p10, TBpp32& p01, TBpp32& p11) const noexcept;

  // Row y, columns min(x1, x2) .. max(x1, x2) inclusive, as a drawing span
  // (fill kind 2) of colour v at opacity a.
  bool DrawXLine(int x1, int x2, int y, TBpp32 v, uint8_t a);
  // Column x, rows min .. max inclusive: opaque pixels take PixelSet, others
  // the destination-alpha blend.
  bool DrawYLine(int x, int y1, int y2, TBpp32 c, uint8_t a);
  // Anti-aliased span of row y between the fractional columns x1 and x2.
  bool DrawXLineAA(double x1, double x2, int y, TBpp32 v, uint8_t a);
  // Anti-aliased span of column x between the fractional rows y1 and y2,
  // clipped to the column; each pixel by PixelSetDA with its coverage.
  bool DrawYLineAA(int x, double y1, double y2, TBpp32 c, uint8_t a);
  // Filled circle; with aa its row ends are anti-aliased.
  bool FillCircle(double cx, double cy, double r, TBpp32 c, uint8_t a, bool aa);

  // The span fill info over the clipped rectangle, row by row.
  bool Fill(const CFillInfo<TBpp32>& info, int x, int y, int w, int h);
  bool Fill(const CFillInfo<TBpp32>& info);
  // PixelSet of v at opacity a over the rectangle or the whole image.
  bool Fill(int x, int y, int w, int h, TBpp32 v, uint8_t a);
  bool Fill(TBpp32 v, uint8_t a);
  // v written over the rectangle.
  bool Fill(int x, int y, int w, int h, TBpp32 v);
  // Every pixel becomes v.
  void Fill(TBpp32 v) noexcept;
  // Vertical gradient: row i of h is c1 blended with c2 by PixelSet at
  // opacity i × 255 / h; every alpha is c1's.
  void Fill(TBpp32 c1, TBpp32 c2);
  // Checkerboard of squares size / 2 wide (size a power of two); the pixel
  // (ox mod size, oy mod size) is c1.
  bool FillChecker(int x, int y, int w, int h, TBpp32 c1, TBpp32 c2, int size, int ox, int oy);
  bool FillChecker(TBpp32 c1, TBpp32 c2, int size) { return FillChecker(c1, c2, size, 0, 0); }
  bool FillChecker(TBpp32 c1, TBpp32 c2, int size, int ox, int oy) {
    return FillChecker(0, 0, Width(), Height(), c1, c2, size, ox, oy);
  }
  // Composites the pixels over the solid colour c: opaque pixels stay,
  // transparent ones become c (its alpha included), others become opaque.
  bool MergeColor(int x, int y, int w, int h, TBpp32 c);
  bool MergeColor(TBpp32 c) { return MergeColor(0, 0, Width(), Height(), c); }
  // The same over the checkerboard of FillChecker.
  bool MergeChecker(int x, int y, int w, int h, TBpp32 c1, TBpp32 c2, int size, int ox, int oy);
  bool MergeChecker(TBpp32 c1, TBpp32 c2, int size) { return MergeChecker(c1, c2, size, 0, 0); }
  bool MergeChecker(TBpp32 c1, TBpp32 c2, int size, int ox, int oy) {
    return MergeChecker(0, 0, Width(), Height(), c1, c2, size, ox, oy);
  }
  // Applies the filter kind (TFilterType) with colour c to the rectangle.
  bool Filter(int x, int y, int w, int h, int kind, TBpp32 c);
  bool Filter(int kind, TBpp32 c) { return Filter(0, 0, Width(), Height(), kind, c); }
  // Colour × alpha / 255 for every pixel with 0 < alpha < 255, and back.
  void DoPremultipliedAlpha();
  void RevertPremultipliedAlpha();

  // Blits the source rectangle (sx, sy, w, h) to (dx, dy), clipped to both
  // images, one span per row under the request (blt_info.h). False when
  // nothing is left after clipping or the request or source is null.
  bool Blt(const CBltInfo<TBpp32>* info, int dx, int dy, const CImage32* src, int sx, int sy, int w, int h);
  bool Blt(const CBltInfo<TBpp32>* info, int dx, int dy, const CImage32* src);
  // Copies (the default request).
  bool Blt(int dx, int dy, const CImage32* src, int sx, int sy, int w, int h);
  bool Blt(int dx, int dy, const CImage32* src);
  // Normal blend at opacity a.
  bool Blt(int dx, int dy, const CImage32* src, uint8_t a);
  bool Blt(int dx, int dy, const CImage32* src, int sx, int sy, int w, int h, uint8_t a);
  // Copies the rectangle rect of the source to the same place.
  bool Blt(const NRECT& rect, const CImage32* src);
  // Stretches the source rectangle (sx, sy, sw, sh) over the destination
  // rectangle (dx, dy, dw, dh), sampling the nearest source pixel.
  bool BltStr(const CBltInfo<TBpp32>* info, double dx, double dy, double dw, double dh, const CImage32* src,
              double sx, double sy, double sw, double sh);
  bool BltStr(const CBltInfo<TBpp32>* info, double dx, double dy, double dw, double dh, const CImage32* src);
  bool BltStr(double dx, double dy, double dw, double dh, const CImage32* src);
  // The whole source over the whole image.
  bool BltStr(const CImage32* src);

  // True when every pixel equals v (all four bytes).
  bool IsFlat(TBpp32 v) const noexcept;
  // Stores pixel (0, 0) in *v, then IsFlat(*v).
  bool IsFlat(TBpp32* v) const noexcept;
  // True when every alpha is 0 (colour bytes of transparent pixels ignored).
  bool IsNULL() const noexcept;
  // True when the sizes are equal and the pixels equal byte for byte.
  bool IsSame(const CImage32& other) const noexcept;
  // True when some pixel has an alpha other than 255.
  bool IncludeTransparency() const noexcept;

 protected:
  // Storage hooks. AllocPixels returns a block of w × h contiguous pixels in
  // the row layout above, or null; FreePixels releases what it returned.
  virtual TBpp32* AllocPixels(int w, int h);
  virtual void FreePixels(TBpp32* pixels) noexcept;

 private:
  bool Inside(int x, int y) const noexcept {
    return unsigned(x) < unsigned(Width()) && unsigned(y) < unsigned(Height());
  }
  TBpp32* At(int x, int y) const noexcept {
    return m_pixels + (ptrdiff_t(y) * Width() + x);
  }
  size_t PixelCount() const noexcept { return size_t(Width()) * size_t(Height()); }
  void ReleaseStorage() noexcept;

  TBpp32* m_pixels = &m_builtin;
  TBpp32 m_builtin{};
};

}  // namespace neet
