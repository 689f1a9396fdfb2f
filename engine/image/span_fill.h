#pragma once
// Span fills and the clipping of blit, fill and line requests.
//
// Rows are those of span_blit.h: TBpp32 and TBpp8 rows are pixel arrays,
// 1-bit rows are TBpp1 bytes of eight pixels (pixel x in bit (x & 7) of byte
// x >> 3) addressed by pixel index. The fills write only the pixels of their
// run and may run on any number of threads on disjoint runs; the clips touch
// only their arguments. Operators are those of blend_ops.h.
#include <cstdint>

#include "engine/image/pixel.h"
#include "engine/image/rect.h"

namespace neet {

// The request of a span fill. kind codes (not TBltType codes):
//   32-bit  0 write the colour; 1 PixelSet of the colour with alpha;
//           2 drawing: an opaque colour at full alpha is written, an opaque
//             destination takes PixelSet, a destination with alpha 1..254
//             PixelSetDA, a transparent one the colour with alpha
//             colour.a × alpha / 255.
//   8-bit   0 write the value; 1 and 2 blend it by alpha;
//           6 d = max(d, value × alpha / 255).
//   1-bit   0 and 2 write the colour bit; 3 AND, 4 OR, 5 XOR it in.
template <class Pixel>
struct CFillInfo {
  int32_t kind = 0;
  uint8_t alpha = 255;
  Pixel colour{};
};

// Fills count pixels of the row from index (count <= 0: nothing).
void Fill(const CFillInfo<TBpp32>* info, TBpp32* dst, int index, int count);
void Fill(const CFillInfo<TBpp8>* info, TBpp8* dst, int index, int count);
void Fill(const CFillInfo<TBpp1>* info, TBpp1* dst, int index, int count);

// The pixels an anti-aliased span (FillAA below) covers, with the coverage
// (0..255, before the request's alpha) of its end pixels: the left end pixel
// is covered from x0 to its right edge, the right end pixel from its left
// edge to x1, a span inside one pixel by its length.
struct TAASpan {
  int first = 0;
  int last = -1;        // first > last: nothing to draw
  bool single = false;  // the span lies within pixel first
  int singleCover = 0;  // coverage of that pixel
  int left = -1;        // pixel holding the left end, or -1
  int leftCover = 255;
  int right = -1;       // pixel holding the right end, or -1
  int rightCover = 255;

  // Coverage of pixel i of a span of several pixels, times alpha / 255.
  int Cover(int i, int alpha) const noexcept {
    if (i == right) return alpha * rightCover / 255;
    if (i == left) return leftCover * alpha / 255;
    return alpha;
  }
};
// Orders the ends and clips them to [0, length] before measuring.
TAASpan MeasureAASpan(int length, double x0, double x1);

// Anti-aliased span from the fractional position x0 to x1 (either order) on a
// row of length pixels; pixel i covers [i, i + 1). The span is clipped to
// [0, length]: pixels wholly inside get coverage alpha, the end pixels the
// part they cover in 1/255 (truncated) times alpha / 255. The kind is not
// read. 32-bit: PixelSet on an opaque destination pixel, else PixelSetDA
// (a span inside one pixel always PixelSetDA); 8-bit: blend by coverage.
// 1-bit: the colour bit is written over trunc(x1 − x0 + 1) pixels from
// trunc(x0), clipped to the row; alpha is not read.
void FillAA(const CFillInfo<TBpp32>* info, TBpp32* dst, int length, double x0, double x1);
void FillAA(const CFillInfo<TBpp8>* info, TBpp8* dst, int length, double x0, double x1);
void FillAA(const CFillInfo<TBpp1>* info, TBpp1* dst, int length, double x0, double x1);

// Clipping records.
struct TClipSize {
  int32_t w = 0;
  int32_t h = 0;
};
struct TClipBltInfo {
  int32_t sx = 0;
  int32_t sy = 0;
  int32_t w = 0;
  int32_t h = 0;
  int32_t dx = 0;
  int32_t dy = 0;
};
struct TClipFillInfo {
  int32_t x = 0;
  int32_t y = 0;
  int32_t w = 0;
  int32_t h = 0;
};
// Source and destination rectangles in pixels; stepX and stepY (source pixels
// per destination pixel) are filled in by the clip.
struct TClipBltStrInfo {
  double sx = 0;
  double sy = 0;
  double sw = 0;
  double sh = 0;
  double dx = 0;
  double dy = 0;
  double dw = 0;
  double dh = 0;
  double stepX = 0;
  double stepY = 0;
};

// Cuts the blit of the source rectangle (sx, sy, w, h) to (dx, dy) down to
// what lies inside both images; true when a non-empty area remains.
bool ClipBltInfo(const TClipSize* source, const TClipSize* destination, TClipBltInfo* info);
// The same for a stretched blit; the destination size is rounded up to whole
// pixels, and the source start moved back by the fraction of the destination
// start. The steps come from the request before clipping.
bool ClipBltStrInfo(const TClipSize* source, const TClipSize* destination, TClipBltStrInfo* info);
// Cuts the rectangle to the image; true when a non-empty area remains.
bool ClipFillInfo(const TClipSize* size, TClipFillInfo* info);
// Clips the line (x0, y0)–(x1, y1) to the rectangle along its major axis.
// x-major lines (|dx| > |dy|) are ordered left to right and clipped to the
// left and right edges (x + w), others top to bottom against y and y + h;
// swapped reports that the ends were exchanged. False when both ends lie
// beyond the same edge.
bool ClipLine(double& x0, double& y0, double& x1, double& y1, const NRECT* rect, bool* swapped, bool* xMajor);

}  // namespace neet
