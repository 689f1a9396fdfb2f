#pragma once
// The row machinery shared by the plain-image and the tiled polygon fills:
// the 4-row coverage buffer, the crossing lists of the sub-scanlines, the
// extent of a row's spans and the oversampled row.
//
// Coverage buffer: a CImage8 as wide as the target and 4 rows high (one row
// per sub-scanline). Spans are drawn into it as the byte value = opacity at
// buffer opacity 255 (hard: the bytes are set; anti-aliased: the end bytes
// get their coverage share). A flush reads, composites and clears exactly
// the bytes between the row's extent, so one buffer serves every row of a
// fill and is all 0 between rows.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/draw/polygon_sides.h"
#include "engine/image/image8.h"
#include "engine/image/rect.h"

namespace neet {

namespace polygon_detail {

inline int FloorInt(double v) noexcept { return CScanCrossings::ScanTrunc(std::floor(v)); }
inline int CeilInt(double v) noexcept { return CScanCrossings::ScanTrunc(std::ceil(v)); }

// The columns a row's spans touched, as ints (truncated toward zero).
struct TRowExtent {
  bool any = false;
  int minX = 0;
  int maxX = 0;

  void Add(int lo, int hi) noexcept {
    if (!any) {
      any = true;
      minX = lo;
      maxX = hi;
      return;
    }
    minX = std::min(minX, lo);
    maxX = std::max(maxX, hi);
  }
};

// Calls row(y, band) for y = y0 .. y1 (inclusive), leaving out rows with
// y % 2 == 1 when skipOddRows is set. band holds the edges of sides that
// reach [y', y' + 16], rebuilt on the first row and on every row that is a
// multiple of 16, with CalcSideInfo done.
template <class Row>
void ForEachBandRow(const CPolySides& sides, int y0, int y1, bool skipOddRows, Row&& row) {
  CPolySides band;
  CPolyBandWalker walker(sides);
  bool first = true;
  for (long long yy = y0; yy <= y1; ++yy) {
    const int y = int(yy);
    if (skipOddRows && y % 2 == 1) continue;
    if (first || (y & (kPolygonBandRows - 1)) == 0) {
      first = false;
      walker.Band(band, y, kPolygonBandRows);
    }
    row(y, band);
  }
}

class CPolygonRows {
 public:
  CPolygonRows() = default;
  CPolygonRows(const CPolygonRows&) = delete;
  CPolygonRows& operator=(const CPolygonRows&) = delete;

  // Makes the own buffer width × 4 and clears it; false when it cannot be
  // had.
  bool Prepare(int width) {
    m_buffer = &m_own;
    if (!m_own.Resize(std::max(width, 1), kPolygonSubLines)) return false;
    m_own.Fill(TBpp8(0));
    return true;
  }
  // Works in the caller's buffer instead, which is expected all 0; one
  // narrower than width or lower than 4 rows is remade (and cleared) first.
  bool UseBuffer(CImage8& buffer, int width) {
    m_buffer = &buffer;
    if (buffer.Width() >= width && buffer.Height() >= kPolygonSubLines) return true;
    if (!buffer.Resize(std::max(width, 1), kPolygonSubLines)) return false;
    buffer.Fill(TBpp8(0));
    return true;
  }
  CScanCrossings& Line(int s) noexcept { return m_lines[s]; }

  // Draws the span's coverage into buffer row s and adds the columns it
  // touched to the extent (a hard span lying in the right half of one
  // pixel sets the pixel after trunc(x1), which the extent includes).
  void DrawCoverage(int s, double x0, double x1, uint8_t value, bool antiAlias, TRowExtent& extent) {
    const int lo = CScanCrossings::ScanTrunc(x0);
    int hi = CScanCrossings::ScanTrunc(x1);
    if (antiAlias) {
      m_buffer->DrawXLineAA(x0, x1, s, value, 255);
    } else {
      int first, last;
      HardSpanPixels(x0, x1, first, last);
      m_buffer->DrawXLine(first, last, s, value, 255);
      hi = std::max(hi, first);
    }
    extent.Add(lo, hi);
  }

  // Composites and clears the bytes of the extent clamped to the buffer,
  // with v the mean of the first `rows` buffer rows (1 or 4); write(x, v) is
  // called for v > 0 only. The clamped bounds go into first and last.
  template <class Write>
  void Flush(const TRowExtent& extent, int rows, int& first, int& last, Write&& write) {
    const int width = m_buffer->Width();
    first = std::clamp(extent.minX, 0, width - 1);
    last = std::clamp(extent.maxX, 0, width - 1);
    TBpp8* r0 = m_buffer->PixelAddressNC(0, 0);
    if (rows == 1) {
      for (int x = first; x <= last; ++x) {
        const int v = r0[x];
        if (v == 0) continue;
        r0[x] = 0;
        write(x, v);
      }
      return;
    }
    TBpp8* r1 = m_buffer->PixelAddressNC(0, 1);
    TBpp8* r2 = m_buffer->PixelAddressNC(0, 2);
    TBpp8* r3 = m_buffer->PixelAddressNC(0, 3);
    for (int x = first; x <= last; ++x) {
      const int v = (r0[x] + r1[x] + r2[x] + r3[x]) >> 2;
      r0[x] = r1[x] = r2[x] = r3[x] = 0;
      if (v != 0) write(x, v);
    }
  }

  // One oversampled row y: the four sub-scanlines y + (s + 0.5) / 4 + ε,
  // each drawn into its buffer row, then one flush through write(x, v).
  // With abandonOdd a sub-scanline with an odd crossing count leaves the
  // whole row out; without it the crossings are used as they are.
  // Non-zero spans grow the dirty rectangle at their unclamped ends; both
  // rules grow it at the clamped flush bounds.
  template <class Write>
  void OverSampled(int y, const CPolySides& band, bool nonZero, bool antiAlias, uint8_t opacity, bool abandonOdd,
                   NRECT& dirty, Write&& write) {
    for (int s = 0; s < kPolygonSubLines; ++s) {
      m_lines[s].Collect(band, y + (s + 0.5) * 0.25 + kScanEpsilon);
      if (abandonOdd && m_lines[s].Odd()) return;
    }
    TRowExtent extent;
    for (int s = 0; s < kPolygonSubLines; ++s) {
      m_lines[s].ForEachSpan(nonZero, [&](double x0, double x1) {
        DrawCoverage(s, x0, x1, opacity, antiAlias, extent);
        if (nonZero) {
          dirty.Add(FloorInt(x0), y);
          dirty.Add(CeilInt(x1), y);
        }
      });
    }
    if (!extent.any) return;
    int first, last;
    Flush(extent, kPolygonSubLines, first, last, write);
    dirty.Add(first, y);
    dirty.Add(last, y);
  }

 private:
  CImage8 m_own;
  CImage8* m_buffer = &m_own;
  CScanCrossings m_lines[kPolygonSubLines];
};

}  // namespace polygon_detail

}  // namespace neet
