#pragma once
// Filled circles on tiled images: the request CCircleInfo, the per-circle
// span state CFillLineInfo, the anti-aliased row fillers FillLineTile32/8/1,
// the single-threaded anti-aliased fills and the hard-edged span fills.
// circle_plain.h holds the same model on plain images, circle_threads.h the
// fills of large radii on worker threads.
//
// Geometry: centre (x, y) and radius r in pixels of the target; pixel (i, j)
// covers [i, i + 1) × [j, j + 1). A radius outside (0, 2000] draws nothing
// (false). The box is x0 = trunc(x − r), y0 = trunc(y − r), side
// trunc(2r + 2), clipped to the target (false when nothing is left); rows
// are visited top to bottom, each left to right, and nothing outside the
// clipped box is touched.
//
// Coverage of one pixel (row fillers), in 1/8 pixel and in integers:
// - without fade: a radius of at most 3 samples every pixel; otherwise a
//   pixel whose top-left corner lies within r − 2 is full, one with all four
//   corners inside is full, one with none inside is left, the rest sampled;
// - with fade: a pixel whose centre lies at or beyond the radius is left;
//   its strength is the fade table's entry (circle_fade.h) at
//   (d / r)² × trunc(4r); such a pixel is full, or sampled when r <= 3;
// - sampling: the subDiv × subDiv grid from the pixel's top-left corner
//   (stepped by stepX, stepY) counts the samples strictly inside; coverage =
//   inside × 255 / samples. Without antiAlias (and always on 1-bit targets)
//   a coverage below 128 leaves the pixel and any other counts as 255.
// Strength m starts at alpha (raise-only 8-bit fills: target =
// alpha × colour / 255), is replaced by the fade entry, scaled by the mask
// value t (t·(m + 1) / 256; t = 0 leaves the pixel, 1-bit fills need
// t >= 128) and by the coverage. With dither the pixel is drawn at full
// strength where the random dither table (dither_table.h) is at most m and
// left elsewhere (1-bit: tested before sampling). A strength of 0 leaves the
// pixel.
//
// Writes (Div255 the rounded division of blend_ops.h):
// - 32-bit, blendAlpha false: PixelSet (RGB blended, alpha kept);
// - 32-bit, blendAlpha true: a transparent pixel takes the colour (alpha
//   colour.a × m / 255 unless m = 255); an opaque colour at m = 255 replaces
//   the pixel; otherwise with A = colour.a × m, v = Div255(A): an opaque pixel
//   blends each channel to Div255(c·v + p·(255 − v)); any other composites
//   with D = 255 × pixel alpha, d = Div255(D), W = A + D − v·d: channels
//   (p·(255 − v)·d + c·A) / W, alpha Div255(W);
// - 8-bit: raise-only: the pixel becomes m where it is lower; m = 255 writes
//   the colour; accumulate: Div255(m·c) + p·(1 − Div255(m·c) / 255), rounded;
//   else Div255(m·c + (255 − m)·p);
// - 1-bit: the bit becomes bit 0 of the colour.
//
// Destination tiles: the single-threaded fills create missing tiles as rows
// reach them; a tile that cannot be had ends that row. Mask tiles are only
// looked up: a missing mask tile, or a mask position outside the mask's
// grid, leaves the pixel untouched.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/image/span_fill.h"
#include "engine/image/tiled_image.h"

namespace neet {

// A circle-fill request; the fills read it and never keep it.
template <class Pixel>
struct CCircleInfo {
  // Fill colour (8-bit: the value; 1-bit: bit 0 is the bit written).
  Pixel color{};
  // Opacity 0..255; also the amplitude of the fade table.
  uint8_t alpha = 255;
  // 8-bit tiled fills: raise-only (a pixel becomes the larger of its value
  // and the new one).
  bool above = false;
  // Partial edge coverage scales the strength; off: coverage below 128 of
  // 255 leaves the pixel, any other gives full strength.
  bool antiAlias = true;
  // Edge samples lie on a grid of 1 / subDiv pixel, stepX and stepY grid
  // steps apart; values below 1 count as 1.
  int32_t subDiv = 5;
  int32_t stepX = 1;
  int32_t stepY = 1;
  // 32-bit targets: composite with the destination alpha; off: blend the
  // RGB and keep the destination alpha.
  bool blendAlpha = true;
  // 8-bit tiled fills: combine as a + p·(1 − a / 255).
  bool accumulate = false;
  // Strength falls off with the distance from the centre (circle_fade.h).
  bool fade = false;
  double fadePower = 1.0;
  // Ink at full strength or not at all by the random dither table.
  bool dither = false;
};

// The span state of one circle on one thread, prepared by Init and read by
// the row fillers. Squared distances are 64-bit: radius 2000 in 1/32 pixel
// does not fit 32 bits.
template <class Pixel>
struct CFillLineInfo {
  // Centre in 1/8 pixel: trunc(8x), trunc(8y).
  int32_t centerX8 = 0;
  int32_t centerY8 = 0;
  // Set before each row: 8 × (clip left) − centerX8 and 8 × row − centerY8.
  int32_t rowLeft8 = 0;
  int32_t rowTop8 = 0;
  // Set before each row: mask column of the row's first pixel and mask row.
  int32_t maskX = 0;
  int32_t maskY = 0;
  // trunc(8r)², and trunc(8(r − 2))² when r > 2, else 0.
  int64_t radius8Sq = 0;
  int64_t inner8Sq = 0;
  int32_t subDiv = 1;
  int32_t stepX = 1;
  int32_t stepY = 1;
  // trunc(subDiv × r) and its square; the centre in sample units.
  int64_t radiusSub = 0;
  int64_t radiusSubSq = 0;
  int64_t centerXSub = 0;
  int64_t centerYSub = 0;
  bool above = false;
  // 8-bit targets: alpha × colour / 255, the ceiling of raise-only fills.
  int32_t target = 0;
  // r <= 3: every pixel is sampled.
  bool small = false;
  Pixel color{};
  // Fade intensities (empty without fade) and their scale trunc(4r).
  std::vector<int> fadeTable;
  int32_t fadeCount = 0;
  const CCircleInfo<Pixel>* info = nullptr;
  TClipFillInfo clip;
  // Missing destination tiles are created (true) or the row stops there
  // (false: worker threads, whose tiles were created beforehand).
  bool allocateTiles = true;

  void Init(const CCircleInfo<Pixel>* request, const TClipFillInfo& clipped, double x, double y, double r);
  // Sets rowLeft8, rowTop8, maskX and maskY for row y.
  void SetRow(int y, int maskDx, int maskDy) noexcept {
    rowLeft8 = 8 * clip.x - centerX8;
    rowTop8 = 8 * y - centerY8;
    maskX = clip.x + maskDx;
    maskY = y + maskDy;
  }
};

// Fill row y of the clipped box (rows of one circle are independent). mask:
// an 8-bit tiled mask or null.
void FillLineTile32(CImageTile32* dest, const CImageTile8* mask, CFillLineInfo<TBpp32>* line, int y);
void FillLineTile8(CImageTile8* dest, const CImageTile8* mask, CFillLineInfo<TBpp8>* line, int y);
void FillLineTile1(CImageTile1* dest, const CImageTile8* mask, CFillLineInfo<TBpp1>* line, int y);

// Anti-aliased fills on the calling thread; destination pixel (i, j) reads
// mask pixel (i + maskDx, j + maskDy). False when nothing could be drawn.
bool FillCircleAA32(CImageTile32* dest, const CImageTile8* mask, int maskDx, int maskDy, double x, double y, double r,
                    const CCircleInfo<TBpp32>* info);
bool FillCircleAA8(CImageTile8* dest, const CImageTile8* mask, int maskDx, int maskDy, double x, double y, double r,
                   const CCircleInfo<TBpp8>* info);
// The same fill under the developer benchmark's name.
bool FillCircleAA8_Test(CImageTile8* dest, const CImageTile8* mask, int maskDx, int maskDy, double x, double y,
                        double r, const CCircleInfo<TBpp8>* info);
bool FillCircle1(CImageTile1* dest, const CImageTile8* mask, int maskDx, int maskDy, double x, double y, double r,
                 const CCircleInfo<TBpp1>* info);

// Hard-edged span fills: each row of the box whose top edge lies inside the
// circle (h = r² − (row − y)² > 0) gets the span from trunc(x − √h) to
// trunc(min(x + √h, width)), clipped. 32-bit: the colour composited at 255;
// 8-bit: raise-only (above) or blended at alpha; 1-bit: the colour bit.
bool FillCircle32_Fast(CImageTile32* dest, double x, double y, double r, const CCircleInfo<TBpp32>* info);
bool FillCircle8Fast_Test(CImageTile8* dest, double x, double y, double r, const CCircleInfo<TBpp8>* info);
bool FillCircle1Fast(CImageTile1* dest, double x, double y, double r, const CCircleInfo<TBpp1>* info);

namespace circle_detail {

// Largest accepted radius.
inline constexpr double kMaxRadius = 2000.0;

// The clipped box of a circle on a width × height target; false for a
// radius outside (0, 2000], a centre that is not a finite number or a box
// that misses the target.
bool CircleBox(int width, int height, double x, double y, double r, TClipFillInfo& clip);

// Coverage 0..255 of the sample grid whose top-left sample is (dx, dy)
// relative to the centre, in 1/subDiv pixel.
inline int SampleCoverage(int64_t dx, int64_t dy, int32_t subDiv, int32_t stepX, int32_t stepY,
                          int64_t radiusSq) noexcept {
  int inside = 0, count = 0;
  for (int32_t j = 0; j < subDiv; j += stepY) {
    const int64_t sy = dy + j;
    const int64_t rest = radiusSq - sy * sy;
    for (int32_t i = 0; i < subDiv; i += stepX) {
      const int64_t sx = dx + i;
      ++count;
      inside += sx * sx < rest;
    }
  }
  return count > 0 ? inside * 255 / count : 0;
}

// The largest s >= 0 with s² < a (a > 0).
inline int64_t RootBelow(int64_t a) noexcept {
  int64_t s = int64_t(std::sqrt(double(a)));
  while (s > 0 && s * s >= a) --s;
  while ((s + 1) * (s + 1) < a) ++s;
  return s;
}

// SampleCoverage of the pixels of one row, with the squared distances of
// each sample row worked out once: sample (dx + i, dy + j) lies inside when
// |dx + i| <= inner[j], inner[j] the largest s >= 0 with s² < r² − (dy + j)²
// (−1 when there is none), so each sample row counts its inside samples by
// two comparisons. Rows of more than kMaxRows sample rows are left to
// SampleCoverage (Ready() false).
//
// A circle's edge pixels are many and each has tens of sample rows, so with
// every sample of a row counted (stepX 1) and the sample rows on one side of
// the centre, a pixel wholly left or right of the centre is counted from the
// sorted table instead: there a sample row holds clamp(inner + c, 0, subDiv)
// samples (c = dx + subDiv on the left, 1 − dx on the right), and the sum
// over the sorted rows is two searches and a prefix sum.
class CEdgeRows {
 public:
  static constexpr int kMaxRows = 64;

  void Prepare(int64_t dy, int32_t subDiv, int32_t stepX, int32_t stepY, int64_t radiusSq) {
    m_rows = 0;
    m_count = 0;
    m_sorted = false;
    m_subDiv = subDiv;
    m_stepX = stepX;
    m_columns = subDiv > 0 ? (subDiv + stepX - 1) / stepX : 0;
    for (int32_t j = 0; j < subDiv; j += stepY) {
      if (m_rows == kMaxRows) {
        m_rows = -1;
        return;
      }
      const int64_t sy = dy + j;
      const int64_t rest = radiusSq - sy * sy;
      if (rest <= 0) {
        m_inner[m_rows++] = -1;
        continue;
      }
      // Away from the top and bottom of the circle the next sample row's
      // inner moves by a sample or two: a few steps from the last one cost
      // less than a root.
      int64_t s = m_rows > 0 ? m_inner[m_rows - 1] : RootBelow(rest);
      int steps = 0;
      for (; s >= 0 && s * s >= rest && steps < 4; ++steps) --s;
      for (; (s + 1) * (s + 1) < rest && steps < 4; ++steps) ++s;
      m_inner[m_rows++] = steps < 4 ? s : RootBelow(rest);
    }
    // Coverage divides by the sample count of every pixel of the row: by a
    // multiply with its rounded-up reciprocal 2^40 / count, exact for
    // numerators below 2^24 (the error count × 255 × count stays below
    // 2^40) and so for counts below 2^16.
    m_count = m_rows * m_columns;
    m_reciprocal = m_count > 0 && m_count < 65536 ? ((uint64_t(1) << 40) + uint64_t(m_count) - 1) / uint64_t(m_count) : 0;
    // Sample rows all at or below the centre have inner falling with j, all
    // above it rising.
    const int64_t lastY = dy + int64_t(m_rows - 1) * stepY;
    if (stepX != 1 || m_rows == 0 || (dy < 0 && lastY > 0)) return;
    for (int k = 0; k < m_rows; ++k) m_ascending[k] = dy >= 0 ? m_inner[m_rows - 1 - k] : m_inner[k];
    m_prefix[0] = 0;
    for (int k = 0; k < m_rows; ++k) m_prefix[k + 1] = m_prefix[k] + m_ascending[k];
    m_sorted = true;
  }
  bool Ready() const noexcept { return m_rows >= 0; }
  int Coverage(int64_t dx) const noexcept {
    if (m_count <= 0) return 0;
    if (m_sorted && (dx + m_subDiv - 1 <= 0 || dx >= 0)) return Share(Sorted(dx <= -(m_subDiv - 1) ? dx + m_subDiv : 1 - dx));
    int inside = 0;
    for (int k = 0; k < m_rows; ++k) {
      // Samples i = 0, stepX, … below subDiv with −inner <= dx + i <= inner.
      const int64_t lo = std::max<int64_t>(0, -m_inner[k] - dx);
      const int64_t hi = std::min<int64_t>(m_subDiv - 1, m_inner[k] - dx);
      if (hi < lo) continue;
      inside += m_stepX == 1 ? int(hi - lo) + 1 : int(hi) / m_stepX - (int(lo) + m_stepX - 1) / m_stepX + 1;
    }
    return Share(inside);
  }

 private:
  // inside × 255 / count.
  int Share(int inside) const noexcept {
    const uint32_t n = uint32_t(inside) * 255u;
    return m_reciprocal ? int((uint64_t(n) * m_reciprocal) >> 40) : int(n / uint32_t(m_count));
  }
  // Σ clamp(inner + c, 0, subDiv) over the sample rows.
  int Sorted(int64_t c) const noexcept {
    const int64_t* begin = m_ascending;
    const int64_t* end = m_ascending + m_rows;
    const int64_t* some = std::upper_bound(begin, end, -c);           // first with inner + c > 0
    const int64_t* full = std::lower_bound(some, end, m_subDiv - c);  // first with inner + c >= subDiv
    const int64_t i0 = some - begin, i1 = full - begin;
    return int(m_prefix[i1] - m_prefix[i0] + c * (i1 - i0) + int64_t(m_subDiv) * (m_rows - i1));
  }

  int64_t m_inner[kMaxRows];
  int64_t m_ascending[kMaxRows];
  int64_t m_prefix[kMaxRows + 1];
  int m_rows = -1;
  bool m_sorted = false;
  int32_t m_subDiv = 1;
  int32_t m_stepX = 1;
  int m_columns = 0;
  int m_count = 0;
  uint64_t m_reciprocal = 0;
};

// The edge sample grid of one circle: samples 1 / subDiv pixel apart (grid
// values below 1 count as 1), the centre and the squared radius in sample
// units.
struct TSampleGrid {
  int32_t subDiv = 1;
  int32_t stepX = 1;
  int32_t stepY = 1;
  int64_t radius = 0;
  int64_t centerX = 0;
  int64_t centerY = 0;

  template <class Pixel>
  static TSampleGrid Of(const CCircleInfo<Pixel>& info, double x, double y, double r) {
    TSampleGrid g;
    g.subDiv = info.subDiv > 1 ? info.subDiv : 1;
    g.stepX = info.stepX > 1 ? info.stepX : 1;
    g.stepY = info.stepY > 1 ? info.stepY : 1;
    g.radius = int64_t(g.subDiv * r);
    g.centerX = int64_t(g.subDiv * x);
    g.centerY = int64_t(g.subDiv * y);
    return g;
  }
  // Coverage 0..255 of pixel (col, row).
  int Coverage(int col, int row) const noexcept {
    return SampleCoverage(int64_t(col) * subDiv - centerX, int64_t(row) * subDiv - centerY, subDiv, stepX, stepY,
                          radius * radius);
  }
};

// Coverage class of a pixel by its corners.
enum class TCover { none, full, sample };

// The class of a pixel whose top-left corner is (dx, dy) from the centre,
// with corners `unit` apart: full when that corner lies within the inner
// radius (inner² > 0) or all four corners lie strictly inside, none when no
// corner does, else sample.
inline TCover CornerClass(int64_t dx, int64_t dy, int64_t unit, int64_t radiusSq, int64_t innerSq) noexcept {
  const int64_t dx2 = dx * dx, dy2 = dy * dy;
  if (dx2 + dy2 < innerSq) return TCover::full;
  const int64_t ex = dx + unit, ey = dy + unit;
  const int64_t ex2 = ex * ex, ey2 = ey * ey;
  const int corners = (dx2 + dy2 < radiusSq) + (ex2 + dy2 < radiusSq) + (dx2 + ey2 < radiusSq) + (ex2 + ey2 < radiusSq);
  if (corners == 4) return TCover::full;
  return corners == 0 ? TCover::none : TCover::sample;
}

}  // namespace circle_detail

}  // namespace neet
