// Blended writes, lines, fills, checkerboards, blits and colour filters of
// the plain images. Rows go through the span functions (span_blit.h,
// span_fill.h) with one address computation per row; the single-pixel forms
// are for sparse drawing.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/base/arith.h"
#include "engine/image/bit_flags.h"
#include "engine/image/blend_ops.h"
#include "engine/image/image1.h"
#include "engine/image/image32.h"
#include "engine/image/image8.h"
#include "engine/image/pixel_helpers.h"
#include "engine/image/span_blit.h"
#include "engine/image/span_fill.h"

namespace neet {

namespace {

TClipSize SizeOf(const CImageBase& img) { return TClipSize{img.Width(), img.Height()}; }

// Cuts (x, y, w, h) down to the image; false when nothing is left.
bool ClipRect(const CImageBase& img, int& x, int& y, int& w, int& h) {
  // The arguments are written back only after a successful clip, so a false return leaves the
  // caller's rectangle as it was.
  const TClipSize size = SizeOf(img);
  TClipFillInfo r{x, y, w, h};
  if (!ClipFillInfo(&size, &r)) return false;
  x = r.x;
  y = r.y;
  w = r.w;
  h = r.h;
  return true;
}

// Row starts: pixel arrays for 32 and 8 bits, packed bytes for 1 bit.
TBpp32* RowOf(CImage32& img, int y) { return img.PixelAddressNC(0, y); }
const TBpp32* RowOf(const CImage32& img, int y) { return img.PixelAddressNC(0, y); }
TBpp8* RowOf(CImage8& img, int y) { return img.PixelAddressNC(0, y); }
const TBpp8* RowOf(const CImage8& img, int y) { return img.PixelAddressNC(0, y); }
// Eight pixels share a byte here, so this points at the row's first byte and the span functions
// get x separately as a pixel offset.
TBpp1* RowOf(CImage1& img, int y) { return img.PixelAddressY(y); }
const TBpp1* RowOf(const CImage1& img, int y) { return img.PixelAddressY(y); }

// The blit of every depth: clip both images, then one span per row. A blit
// of an image onto itself reads from a copy so that overlapping rows see the
// source as it was.
template <class Image, class Pixel>
bool BltRows(const CBltInfo<Pixel>* info, Image& dst, int dx, int dy, const Image* src, int sx, int sy, int w,
             int h) {
  if (!info || !src) return false;
  const TClipSize source = SizeOf(*src), destination = SizeOf(dst);
  TClipBltInfo clip{sx, sy, w, h, dx, dy};
  if (!ClipBltInfo(&source, &destination, &clip)) return false;
  // Even a self-blit without overlap takes this path. The copy is a different object, so the
  // recursion goes one level deep. The width test catches a copy that did not get its pixels,
  // before anything in dst is written.
  if (src == &dst) {
    const Image copy(*src);
    if (copy.Width() != src->Width()) return false;
    return BltRows(info, dst, clip.dx, clip.dy, &copy, clip.sx, clip.sy, clip.w, clip.h);
  }
  for (int i = 0; i < clip.h; ++i)
    Blt(info, RowOf(*src, clip.sy + i), clip.sx, RowOf(dst, clip.dy + i), clip.dx, clip.w);
  return true;
}

// The whole source, and copies under the default request.
template <class Image>
bool BltWhole(const CBltInfo<typename Image::Pixel>* info, Image& dst, int dx, int dy, const Image* src) {
  // The null test has to come first, because the size arguments read through src.
  return src && BltRows(info, dst, dx, dy, src, 0, 0, src->Width(), src->Height());
}
template <class Image>
bool BltCopy(Image& dst, int dx, int dy, const Image* src, int sx, int sy, int w, int h) {
  const CBltInfo<typename Image::Pixel> info;
  return BltRows(&info, dst, dx, dy, src, sx, sy, w, h);
}
template <class Image>
bool BltCopyWhole(Image& dst, int dx, int dy, const Image* src) {
  const CBltInfo<typename Image::Pixel> info;
  return BltWhole(&info, dst, dx, dy, src);
}

// The span fill over the clipped rectangle.
template <class Image, class Pixel>
bool FillRows(Image& img, const CFillInfo<Pixel>& info, int x, int y, int w, int h) {
  // ClipRect changes x, y, w and h in place, so the loop below sees only rows and columns that
  // exist.
  if (!ClipRect(img, x, y, w, h)) return false;
  for (int row = y; row < y + h; ++row) Fill(&info, RowOf(img, row), x, w);
  return true;
}

// The columns of the inclusive span x1..x2 (either order) inside [0, width),
// false when none is.
bool SpanInside(int x1, int x2, int width, int& first, int& count) {
  // For x1 = 5, x2 = -3 and width 4, lo is -3 and hi is 5, which gives first = 0 and count =
  // min(5, 3) - 0 + 1 = 4. The outputs stay unset on false.
  const int lo = std::min(x1, x2), hi = std::max(x1, x2);
  if (hi < 0 || lo >= width) return false;
  first = std::max(lo, 0);
  count = std::min(hi, width - 1) - first + 1;
  return true;
}

// A double cut into [lo, hi] before conversion to int.
int ClampToInt(double v, int lo, int hi) {
  // Converting a double outside the int range is undefined, so both ends are handled before the
  // cast. The negated test also sends NaN to lo. The cast truncates toward zero: -0.5 with lo = -1
  // gives 0, not -1.
  if (!(v > lo)) return lo;
  if (v >= hi) return hi;
  return static_cast<int>(v);
}

// Fraction of v toward zero, as modf gives it.
double Frac(double v) {
  // The sign of v is kept: 2.75 gives 0.75 and -2.75 gives -0.75.
  double whole;
  return std::modf(v, &whole);
}

// True when the checkerboard pixel (px, py) takes the first colour; the
// pattern is anchored at (mx, my) and has squares size / 2 wide.
struct Checker {
  int size, mx, my;
  bool First(int px, int py) const {
    // The mask stands in for a remainder, which holds only when size is a power of two; it also
    // works for pixels left of or above the anchor. With size 16 and anchor (0, 0), pixel (9, 3)
    // has 9 in the second half and 3 in the first, so it takes the second colour.
    const bool rowHalf = ((py - my) & (size - 1)) < size / 2;
    const bool colHalf = ((px - mx) & (size - 1)) < size / 2;
    return rowHalf == colHalf;
  }
};

Checker MakeChecker(int size, int ox, int oy) {
  // The pattern repeats every size pixels, so only the origin's remainder matters. size must be at
  // least 1, which the callers check first.
  return Checker{size, IMod(ox, uint32_t(size)), IMod(oy, uint32_t(size))};
}

// The pixel composited over the background b: opaque stays, transparent
// becomes b, others mix channel × A + b × (255 − A) and become opaque.
inline void MergeOver(TBpp32& p, const TBpp32& b) {
  // The two weights add up to 255, so a mixed channel cannot leave the byte range: channel 200
  // with A = 128 over 100 gives (25600 + 12700) / 255 = 150. A fully transparent pixel also takes
  // over b's alpha, whatever it is.
  const uint32_t A = p.a;
  if (A == 255) return;
  if (A == 0) {
    p = b;
    return;
  }
  auto mix = [A](uint8_t ch, uint8_t bg) { return uint8_t(Div255(ch * A + bg * (255 - A))); };
  p.b = mix(p.b, b.b);
  p.g = mix(p.g, b.g);
  p.r = mix(p.r, b.r);
  p.a = 255;
}

// Applies op to every pixel of the clipped rectangle.
template <class Image, class Op>
bool ForEachPixel(Image& img, int x, int y, int w, int h, Op op) {
  // op receives image coordinates taken after clipping, so a pattern computed from them does not
  // shift when the rectangle is cut. The pointer steps one element per pixel, which rules out the
  // packed 1-bit rows.
  if (!ClipRect(img, x, y, w, h)) return false;
  for (int row = y; row < y + h; ++row) {
    auto* p = RowOf(img, row) + x;
    for (int i = 0; i < w; ++i) op(p[i], x + i, row);
  }
  return true;
}

}  // namespace

// ---------------------------------------------------------------- 32-bit

void CImage32::PixelSet(int x, int y, TBpp32 v, uint8_t a) noexcept {
  // The neet:: prefix is required throughout these methods, since the member of the same name
  // hides the free function.
  if (Inside(x, y)) neet::PixelSet(At(x, y), &v, a);
}

void CImage32::PixelSetAdd(int x, int y, TBpp32 c, uint8_t a) noexcept {
  if (Inside(x, y)) neet::PixelSetAdd(At(x, y), &c, a);
}

// Chooses the blend by the alpha already there: a transparent pixel takes v's colour outright,
// because its own colour must not bleed in, an opaque one needs only the plain blend, and partly
// transparent ones go through the blend that also weighs destination alpha.
void CImage32::PixelSetDA(int x, int y, TBpp32 v, uint8_t a) noexcept {
  if (!Inside(x, y)) return;
  TBpp32* d = At(x, y);
  if (d->a == 0) {
    *d = v;
    // Scales v's alpha by the opacity: a = 127 and v.a = 200 give (128 × 200) >> 8 = 100. Using a
    // + 1 lets the division be a shift.
    if (a != 255) d->a = uint8_t(((a + 1) * v.a) >> 8);
  } else if (v.a == 255 && a == 255) {
    *d = v;
  } else if (d->a == 255) {
    neet::PixelSet(d, &v, a);
  } else {
    neet::PixelSetDA(d, &v, a);
  }
}

void CImage32::PixelSetPA(int x, int y, TBpp32 v, uint8_t a) noexcept {
  // Draws only where something is already present; pixels with alpha 0 stay untouched.
  if (Inside(x, y) && At(x, y)->a != 0) neet::PixelSet(At(x, y), &v, a);
}

void CImage32::PixelSetBlack(int x, int y, uint8_t a) noexcept {
  static constexpr TBpp32 kBlack{0, 0, 0, 255};
  if (Inside(x, y)) neet::PixelSetDA(At(x, y), &kBlack, a);
}

// x and y are 16.16 fixed point, and the pixel's weight is spread over the four neighbours by the
// top eight fraction bits. x = 0x18000 (1.5) with y = 0 gives ix = 1 and fx = 128, so columns 1
// and 2 get 127 and 128 and the row below gets 0. PixelSet drops neighbours outside the image, so
// a point half off the edge still draws its inner part.
void CImage32::PixelSetAA(int x, int y, TBpp32 c) noexcept {
  const int ix = x >> 16, iy = y >> 16;
  const int fx = (x >> 8) & 255, fy = (y >> 8) & 255;
  PixelSet(ix, iy, c, uint8_t((255 - fy) * (255 - fx) / 255));
  PixelSet(ix + 1, iy, c, uint8_t((255 - fy) * fx / 255));
  PixelSet(ix, iy + 1, c, uint8_t(fy * (255 - fx) / 255));
  PixelSet(ix + 1, iy + 1, c, uint8_t(fy * fx / 255));
}

TBpp32 CImage32::PixelGetAverage2x2(int x, int y) const noexcept {
  // The whole 2 × 2 block must lie inside; a block cut by the right or bottom edge gives the empty
  // pixel instead of a partial average.
  if (x < 0 || y < 0 || x + 1 >= Width() || y + 1 >= Height()) return TBpp32{};
  return PixelGetAverage2x2NC(x, y);
}

TBpp32 CImage32::PixelGetAverage2x2NC(int x, int y) const noexcept {
  // Width() serves as the distance to the row below, which relies on rows being stored without
  // padding. The caller guarantees that x + 1 and y + 1 exist.
  return neet::PixelGetAverage2x2(At(x, y), Width());
}

// A block fully inside is read directly, and one that straddles an edge goes through PixelGet
// pixel by pixel. Starting at -1 is accepted because the block's second column or row can still be
// inside. Further out the result is false and the outputs are not written.
bool CImage32::PixelGet2x2(int x, int y, TBpp32& p00, TBpp32& p10, TBpp32& p01, TBpp32& p11) const noexcept {
  if (x >= 0 && y >= 0 && x + 1 < Width() && y + 1 < Height()) {
    PixelGet2x2NC(x, y, p00, p10, p01, p11);
    return true;
  }
  if (x >= Width() || y >= Height() || x < -1 || y < -1) return false;
  p00 = PixelGet(x, y);
  p10 = PixelGet(x + 1, y);
  p01 = PixelGet(x, y + 1);
  p11 = PixelGet(x + 1, y + 1);
  return true;
}

void CImage32::PixelGet2x2NC(int x, int y, TBpp32& p00, TBpp32& p10, TBpp32& p01, TBpp32& p11) const noexcept {
  const TBpp32* p = At(x, y);
  p00 = p[0];
  p10 = p[1];
  p01 = p[Width()];
  p11 = p[Width() + 1];
}

bool CImage32::DrawXLine(int x1, int x2, int y, TBpp32 v, uint8_t a) {
  int first, count;
  // The unsigned comparison turns a negative y into a huge value, so one test covers both ends.
  if (unsigned(y) >= unsigned(Height()) || !SpanInside(x1, x2, Width(), first, count)) return false;
  const CFillInfo<TBpp32> info{2, a, v};
  neet::Fill(&info, At(0, y), first, count);
  return true;
}

// SpanInside is used here with rows in place of columns. The blend is picked for each pixel,
// because destination alpha can change along the column.
bool CImage32::DrawYLine(int x, int y1, int y2, TBpp32 c, uint8_t a) {
  int first, count;
  if (unsigned(x) >= unsigned(Width()) || !SpanInside(y1, y2, Height(), first, count)) return false;
  for (int y = first; y < first + count; ++y) {
    TBpp32* d = At(x, y);
    if (d->a == 255)
      neet::PixelSet(d, &c, a);
    else
      neet::PixelSetDA(d, &c, a);
  }
  return true;
}

// Only the row is checked here. FillAA gets the row start and the full width along with the
// unclipped ends, so true does not promise that any pixel was touched.
bool CImage32::DrawXLineAA(double x1, double x2, int y, TBpp32 v, uint8_t a) {
  if (unsigned(y) >= unsigned(Height())) return false;
  const CFillInfo<TBpp32> info{0, a, v};
  neet::FillAA(&info, At(0, y), Width(), x1, x2);
  return true;
}

bool CImage32::DrawYLineAA(int x, double y1, double y2, TBpp32 c, uint8_t a) {
  if (unsigned(x) >= unsigned(Width())) return false;
  double top = std::min(y1, y2), bottom = std::max(y1, y2);
  if (!(bottom >= 0) || !(top < Height())) return false;
  // Clipping the ends to the column keeps every coverage within 0..255.
  top = std::max(top, 0.0);
  bottom = std::min(bottom, double(Height()));
  // The clip above makes these conversions safe from overflow. A bottom equal to Height() gives a
  // bottomRow one past the last row, hence the limit on i1; no row then matches bottomRow and the
  // last one is drawn at full opacity.
  const int topRow = int(top), bottomRow = int(bottom);
  const int i0 = topRow, i1 = std::min(bottomRow, Height() - 1);
  if (i0 == i1) {
    // With both ends in one row the coverage is the length itself: 2.25 to 2.75 gives int(0.5 ×
    // 255) = 127, then scaled by a.
    PixelSetDA(x, i0, c, uint8_t(int((bottom - top) * 255.0) * a / 255));
    return true;
  }
  // The top row is covered from the fraction downward and the bottom row from its upper edge to
  // the fraction. With a = 255, top = 2.25 gives 255 - 63 = 192 and bottom = 4.5 gives 127. The
  // two rows differ here, so the tests in the loop never compete.
  const int topCover = (255 - int(Frac(top) * 255.0)) * a / 255;
  const int bottomCover = a * int(Frac(bottom) * 255.0) / 255;
  for (int i = i0; i <= i1; ++i) {
    int o = a;
    if (i == topRow) o = topCover;
    if (i == bottomRow) o = bottomCover;
    PixelSetDA(x, i, c, uint8_t(o));
  }
  return true;
}

// Fills the circle row by row, each as the horizontal chord at that row. True means that the
// inputs passed the bounding test, not that a pixel was drawn.
bool CImage32::FillCircle(double cx, double cy, double r, TBpp32 c, uint8_t a, bool aa) {
  // Written so that a NaN in any input also reports false.
  if (!(r > 0) || !(cx + r >= 0) || !(cy + r >= 0) || !(cx - r <= Width()) || !(cy - r <= Height())) return false;
  const int rowFirst = ClampToInt(cy - r, 0, Height());
  // The lower limit of -1 lets the range become empty: an image without rows gets -1 here and 0
  // above, so the loop does not run.
  const int rowLast = ClampToInt(cy + r, -1, Height() - 1);
  const CFillInfo<TBpp32> smooth{0, a, c};
  const CFillInfo<TBpp32> hard{2, a, c};
  for (int y = rowFirst; y <= rowLast; ++y) {
    // Half the chord follows from Pythagoras: r = 5 at distance 3 leaves d = 25 - 9 = 16, so the
    // chord reaches 4 to each side. Truncating cy - r can start one row too early (cy = 5.5 and r
    // = 3 start at row 2, where d = 9 - 12.25), and the test skips such rows before the square
    // root.
    const double d = r * r - (y - cy) * (y - cy);
    if (d <= 0) continue;
    const double half = std::sqrt(d);
    const double left = cx - half, right = cx + half;
    if (aa) {
      neet::FillAA(&smooth, At(0, y), Width(), left, right);
      continue;
    }
    int first, count;
    // The limits lie one column outside the image on both sides, so a chord entirely to the right
    // becomes Width() at both ends and SpanInside still rejects it, rather than drawing it on the
    // border column.
    if (SpanInside(ClampToInt(left, -1, Width()), ClampToInt(right, -1, Width()), Width(), first, count))
      neet::Fill(&hard, At(0, y), first, count);
  }
  return true;
}

bool CImage32::Fill(const CFillInfo<TBpp32>& info, int x, int y, int w, int h) {
  return FillRows(*this, info, x, y, w, h);
}

bool CImage32::Fill(const CFillInfo<TBpp32>& info) { return Fill(info, 0, 0, Width(), Height()); }

bool CImage32::Fill(int x, int y, int w, int h, TBpp32 v, uint8_t a) {
  return Fill(CFillInfo<TBpp32>{1, a, v}, x, y, w, h);
}

bool CImage32::Fill(TBpp32 v, uint8_t a) { return Fill(CFillInfo<TBpp32>{1, a, v}); }

bool CImage32::Fill(int x, int y, int w, int h, TBpp32 v) {
  return Fill(CFillInfo<TBpp32>{0, 255, v}, x, y, w, h);
}

// Vertical gradient from c1 toward c2 that keeps c1's alpha in every row. The weight i × 255 / h
// stays below 255: four rows get 0, 63, 127 and 191. The 64-bit product avoids overflow in tall
// images, and with h = 0 the division is never reached.
void CImage32::Fill(TBpp32 c1, TBpp32 c2) {
  const int h = Height();
  for (int i = 0; i < h; ++i) {
    TBpp32 p = c1;
    neet::PixelSet(&p, &c2, uint8_t(int64_t(i) * 255 / h));
    p.a = c1.a;
    std::fill_n(At(0, i), Width(), p);
  }
}

bool CImage32::FillChecker(int x, int y, int w, int h, TBpp32 c1, TBpp32 c2, int size, int ox, int oy) {
  // Must precede MakeChecker, which reduces the origin by size.
  if (size < 1) return false;
  const Checker checker = MakeChecker(size, ox, oy);
  return ForEachPixel(*this, x, y, w, h,
                      [&](TBpp32& p, int px, int py) { p = checker.First(px, py) ? c1 : c2; });
}

bool CImage32::MergeColor(int x, int y, int w, int h, TBpp32 c) {
  return ForEachPixel(*this, x, y, w, h, [&](TBpp32& p, int, int) { MergeOver(p, c); });
}

// Flattens the rectangle onto the pattern: opaque pixels hide it, transparent ones show it as it
// is, and the rest mix with the square they lie on.
bool CImage32::MergeChecker(int x, int y, int w, int h, TBpp32 c1, TBpp32 c2, int size, int ox, int oy) {
  if (size < 1) return false;
  const Checker checker = MakeChecker(size, ox, oy);
  return ForEachPixel(*this, x, y, w, h,
                      [&](TBpp32& p, int px, int py) { MergeOver(p, checker.First(px, py) ? c1 : c2); });
}

bool CImage32::Filter(int x, int y, int w, int h, int kind, TBpp32 c) {
  // The whole pixel is handled as one word, so the bitwise kinds change alpha too; filterNot, for
  // instance, turns an opaque pixel into one with alpha 0.
  const uint32_t cv = c.Value();
  auto word = [](TBpp32& p, uint32_t v) { p = Bpp32(v); };
  switch (kind) {
    case filterAnd:
      return ForEachPixel(*this, x, y, w, h, [&](TBpp32& p, int, int) { word(p, p.Value() & cv); });
    case filterOr:
      return ForEachPixel(*this, x, y, w, h, [&](TBpp32& p, int, int) { word(p, p.Value() | cv); });
    case filterXor:
      return ForEachPixel(*this, x, y, w, h, [&](TBpp32& p, int, int) { word(p, p.Value() ^ cv); });
    case filterNot:
      return ForEachPixel(*this, x, y, w, h, [&](TBpp32& p, int, int) { word(p, ~p.Value()); });
    case filterOverColor:
      return ForEachPixel(*this, x, y, w, h, [&](TBpp32& p, int, int) {
        // The blend writes into its destination, so c goes into a local first and p stays intact
        // as the source until the result is stored.
        TBpp32 under = c;
        neet::PixelSet(&under, &p, 255);
        p = under;
      });
    case filterDarkAlpha:
      return ForEachPixel(*this, x, y, w, h, [&](TBpp32& p, int, int) {
        // Has to be computed before p is overwritten, as it reads the old colour and alpha. Alpha
        // 127 with luminance 55 gives 128 × 200 / 256 = 100; an opaque white pixel ends at 0 and
        // an opaque black one at 255.
        const int alpha = ((p.a + 1) * (255 - ARGB2Y(p))) / 256;
        p = TBpp32{c.b, c.g, c.r, uint8_t(alpha)};
      });
    case filterGrey:
      return ForEachPixel(*this, x, y, w, h, [&](TBpp32& p, int, int) {
        const uint8_t grey = uint8_t(ARGB2Y(p));
        p.r = p.g = p.b = grey;
      });
    default:
      // Other kinds change nothing; the result still tells whether the
      // rectangle lay inside.
      return ClipRect(*this, x, y, w, h);
  }
}

// Scales the colours by alpha, rounding down: 200 at alpha 128 becomes 25600 / 255 = 100. Alpha
// 255 would change nothing, and pixels with alpha 0 keep their stored colour. Calling it twice
// darkens partly transparent pixels twice, since nothing records the state.
void CImage32::DoPremultipliedAlpha() {
  TBpp32* p = m_pixels;
  for (size_t i = 0, n = PixelCount(); i < n; ++i) {
    const uint32_t A = p[i].a;
    if (A == 0 || A == 255) continue;
    p[i].b = uint8_t(p[i].b * A / 255);
    p[i].g = uint8_t(p[i].g * A / 255);
    p[i].r = uint8_t(p[i].r * A / 255);
  }
}

// Divides the colours by alpha again. Truncation in both directions loses a little: 100 at alpha
// 128 comes back as 199, not 200. Skipping alpha 0 avoids a division by zero, and the cap at 255
// handles channels larger than their alpha, such as 200 at 128, which would give 398.
void CImage32::RevertPremultipliedAlpha() {
  TBpp32* p = m_pixels;
  for (size_t i = 0, n = PixelCount(); i < n; ++i) {
    const uint32_t A = p[i].a;
    if (A == 0 || A == 255) continue;
    const float f = float(A) / 255.0f;
    auto back = [f](uint8_t ch) { return uint8_t(std::min(255.0f, float(ch) / f)); };
    p[i].b = back(p[i].b);
    p[i].g = back(p[i].g);
    p[i].r = back(p[i].r);
  }
}

bool CImage32::Blt(const CBltInfo<TBpp32>* info, int dx, int dy, const CImage32* src, int sx, int sy, int w,
                   int h) {
  return BltRows(info, *this, dx, dy, src, sx, sy, w, h);
}

bool CImage32::Blt(const CBltInfo<TBpp32>* info, int dx, int dy, const CImage32* src) {
  return BltWhole(info, *this, dx, dy, src);
}

bool CImage32::Blt(int dx, int dy, const CImage32* src, int sx, int sy, int w, int h) {
  return BltCopy(*this, dx, dy, src, sx, sy, w, h);
}

bool CImage32::Blt(int dx, int dy, const CImage32* src) { return BltCopyWhole(*this, dx, dy, src); }

bool CImage32::Blt(int dx, int dy, const CImage32* src, uint8_t a) {
  // src is tested before its size is read; the longer form checks it again for direct callers.
  return src && Blt(dx, dy, src, 0, 0, src->Width(), src->Height(), a);
}

bool CImage32::Blt(int dx, int dy, const CImage32* src, int sx, int sy, int w, int h, uint8_t a) {
  CBltInfo<TBpp32> info;
  info.type = bltNormal;
  info.alpha = a;
  return Blt(&info, dx, dy, src, sx, sy, w, h);
}

// Copies the rectangle to the same position, so both images share one coordinate system.
bool CImage32::Blt(const NRECT& rect, const CImage32* src) { return Blt(rect.x, rect.y, src, rect.x, rect.y, rect.w, rect.h); }

bool CImage32::BltStr(const CBltInfo<TBpp32>* info, double dx, double dy, double dw, double dh,
                      const CImage32* src, double sx, double sy, double sw, double sh) {
  if (!info || !src) return false;
  const TClipSize source = SizeOf(*src), destination = SizeOf(*this);
  TClipBltStrInfo c{sx, sy, sw, sh, dx, dy, dw, dh, 0, 0};
  CBltStrWalk walk;
  // The order matters: the clip adjusts c, and Setup derives the row walk from the adjusted
  // values. The || keeps Setup from running on a rejected rectangle.
  if (!ClipBltStrInfo(&source, &destination, &c) || !walk.Setup(c, info->offset, src->Width(), src->Height()))
    return false;
  // The walk counts destination rows and names the source row for each. The range test keeps a row
  // outside this image from being addressed.
  for (int row = walk.FirstRow(); row < walk.EndRow(); ++row)
    if (unsigned(row) < unsigned(Height())) walk.Row(info, src->At(0, walk.SourceRow(row)), At(0, row));
  return true;
}

bool CImage32::BltStr(const CBltInfo<TBpp32>* info, double dx, double dy, double dw, double dh,
                      const CImage32* src) {
  return src && BltStr(info, dx, dy, dw, dh, src, 0, 0, src->Width(), src->Height());
}

bool CImage32::BltStr(double dx, double dy, double dw, double dh, const CImage32* src) {
  const CBltInfo<TBpp32> info;
  return BltStr(&info, dx, dy, dw, dh, src);
}

// Stretches src over the whole of this image; a null src is caught further down the chain of
// overloads.
bool CImage32::BltStr(const CImage32* src) { return BltStr(0, 0, Width(), Height(), src); }

// ----------------------------------------------------------------- 8-bit

void CImage8::PixelSet(int x, int y, TBpp8 v, uint8_t a) noexcept {
  // Blends v and the old value with weights a and 255 - a, rounding down: 200 at a = 128 over 100
  // gives 38300 / 255 = 150.
  if (!Inside(x, y)) return;
  TBpp8* d = At(x, y);
  if (a == 255)
    *d = v;
  else
    d->v = uint8_t((v.v * a + (255 - a) * d->v) / 255);
}

void CImage8::PixelSetDA(int x, int y, TBpp8 v, uint8_t a) noexcept {
  // Calls the free blend function, not the member above with its own formula.
  if (Inside(x, y)) neet::PixelSet(At(x, y), &v, a);
}

void CImage8::PixelSetAbove(int x, int y, TBpp8 v, uint8_t a) noexcept {
  // Lets a value through only if it is at least the current one, so the pixel can rise but never
  // fall; overlapping strokes do not weaken each other.
  if (Inside(x, y) && v.v >= At(x, y)->v) PixelSet(x, y, v, a);
}

TBpp8 CImage8::PixelGetAverage2x2(int x, int y) const noexcept {
  if (x < 0 || y < 0 || x + 1 >= Width() || y + 1 >= Height()) return TBpp8();
  return PixelGetAverage2x2NC(x, y);
}

TBpp8 CImage8::PixelGetAverage2x2NC(int x, int y) const noexcept {
  return neet::PixelGetAverage2x2(At(x, y), Width());
}

bool CImage8::DrawXLine(int x1, int x2, int y, TBpp8 v, uint8_t a) {
  int first, count;
  if (unsigned(y) >= unsigned(Height()) || !SpanInside(x1, x2, Width(), first, count)) return false;
  const CFillInfo<TBpp8> info{1, a, v};
  neet::Fill(&info, At(0, y), first, count);
  return true;
}

bool CImage8::DrawXLineAA(double x1, double x2, int y, TBpp8 v, uint8_t a) {
  // As in the 32-bit form, only the row is checked and FillAA deals with the ends.
  if (unsigned(y) >= unsigned(Height())) return false;
  const CFillInfo<TBpp8> info{0, a, v};
  neet::FillAA(&info, At(0, y), Width(), x1, x2);
  return true;
}

bool CImage8::Fill(const CFillInfo<TBpp8>& info, int x, int y, int w, int h) {
  return FillRows(*this, info, x, y, w, h);
}

bool CImage8::Fill(const CFillInfo<TBpp8>& info) { return Fill(info, 0, 0, Width(), Height()); }

bool CImage8::Fill(int x, int y, int w, int h, TBpp8 v, uint8_t a) {
  return Fill(CFillInfo<TBpp8>{1, a, v}, x, y, w, h);
}

bool CImage8::Fill(TBpp8 v, uint8_t a) { return Fill(CFillInfo<TBpp8>{1, a, v}); }

bool CImage8::Fill(int x, int y, int w, int h, TBpp8 v) { return Fill(CFillInfo<TBpp8>{0, 255, v}, x, y, w, h); }

bool CImage8::Filter(int x, int y, int w, int h, int kind, TBpp8 c) {
  switch (kind) {
    case filterAnd: return ForEachPixel(*this, x, y, w, h, [c](TBpp8& p, int, int) { p.v &= c.v; });
    case filterOr: return ForEachPixel(*this, x, y, w, h, [c](TBpp8& p, int, int) { p.v |= c.v; });
    case filterXor: return ForEachPixel(*this, x, y, w, h, [c](TBpp8& p, int, int) { p.v ^= c.v; });
    // ~ works on a promoted int, so the cast brings the result back to a byte: 0x0F becomes -16
    // and then 0xF0.
    case filterNot: return ForEachPixel(*this, x, y, w, h, [](TBpp8& p, int, int) { p.v = uint8_t(~p.v); });
    // The kinds meant for 32-bit pixels end here too and only report whether the rectangle touches
    // the image.
    default: return ClipRect(*this, x, y, w, h);
  }
}

bool CImage8::Blt(const CBltInfo<TBpp8>* info, int dx, int dy, const CImage8* src, int sx, int sy, int w, int h) {
  return BltRows(info, *this, dx, dy, src, sx, sy, w, h);
}

bool CImage8::Blt(const CBltInfo<TBpp8>* info, int dx, int dy, const CImage8* src) {
  return BltWhole(info, *this, dx, dy, src);
}

bool CImage8::Blt(int dx, int dy, const CImage8* src, int sx, int sy, int w, int h) {
  return BltCopy(*this, dx, dy, src, sx, sy, w, h);
}

bool CImage8::Blt(int dx, int dy, const CImage8* src) { return BltCopyWhole(*this, dx, dy, src); }

bool CImage8::Blt(const NRECT& rect, const CImage8* src) { return Blt(rect.x, rect.y, src, rect.x, rect.y, rect.w, rect.h); }

// ----------------------------------------------------------------- 1-bit

TBpp8 CImage1::PixelGetAverage2x2(int x, int y) const noexcept {
  // y = -1 is accepted because the block's lower row is then row 0. x has to be a real column.
  if (unsigned(x) >= unsigned(Width()) || y < -1 || y >= Height()) return TBpp8();
  const int index = x >> 3;
  const bool nextByte = index + 1 < LineBytes();
  // Pixels x and x + 1 of a row in bits 0 and 1; a row outside counts as clear.
  auto pair = [&](int row) -> unsigned {
    if (unsigned(row) >= unsigned(Height())) return 0;
    const TBpp1* p = Row(row) + index;
    unsigned bits = p[0].v >> (x & 7);
    // The lowest bit is the leftmost pixel, so at x & 7 == 7 the right neighbour is bit 0 of the
    // next byte, moved up to bit 1. nextByte prevents reading past the end of the row.
    if ((x & 7) == 7 && nextByte) bits |= unsigned(p[1].v & 1) << 1;
    return bits & 3;
  };
  return TBpp8(BitPairCoverage(pair(y), pair(y + 1)));
}

// When both pixels of a row share a byte, two equal bytes of all clear or all set bits settle the
// answer without looking at single bits. The caller guarantees that both rows exist.
TBpp8 CImage1::PixelGetAverage2x2NC(int x, int y) const noexcept {
  const TBpp1* upper = ByteAt(x, y);
  const TBpp1* lower = ByteAt(x, y + 1);
  const int shift = x & 7;
  if (shift != 7) {
    if (upper->v == 0 && lower->v == 0) return TBpp8(0);
    if (upper->v == 0xff && lower->v == 0xff) return TBpp8(255);
    return TBpp8(BitPairCoverage(upper->v >> shift, lower->v >> shift));
  }
  return PixelGetAverage2x2(x, y);  // the pair straddles two bytes
}

bool CImage1::Fill(int x, int y, int w, int h, TBpp1 v) {
  if (!ClipRect(*this, x, y, w, h)) return false;
  // Only the lowest bit of v counts, so 0xFE clears the rectangle. x is a bit offset from the row
  // start.
  for (int row = y; row < y + h; ++row) BitFill(Row(row), x, w, (v.v & 1) != 0, ropCopy);
  return true;
}

bool CImage1::Blt(const CBltInfo<TBpp1>* info, int dx, int dy, const CImage1* src, int sx, int sy, int w, int h) {
  // The offsets stay in pixels through the clipping, and the span function resolves them to bits
  // within the packed rows.
  return BltRows(info, *this, dx, dy, src, sx, sy, w, h);
}

bool CImage1::Blt(const CBltInfo<TBpp1>* info, int dx, int dy, const CImage1* src) {
  return BltWhole(info, *this, dx, dy, src);
}

bool CImage1::Blt(int dx, int dy, const CImage1* src, int sx, int sy, int w, int h) {
  return BltCopy(*this, dx, dy, src, sx, sy, w, h);
}

bool CImage1::Blt(int dx, int dy, const CImage1* src) { return BltCopyWhole(*this, dx, dy, src); }

}  // namespace neet
