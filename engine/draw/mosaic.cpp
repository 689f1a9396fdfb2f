/*
 * Replaces each cell of a fixed grid by the average of its pixels. For every row of cells, Run
 * sums the source, turns the sums into averages, works out the mask if there is one, and writes
 * the rows out. The buffers are allocated once and reused, so sums must be cleared for each row of
 * cells.
 */
#include "engine/draw/mosaic.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace neet {

namespace {

// Sums of one cell (64-bit: a 255 × 255 cell of white reaches 2^32).
struct CellSum {
  uint64_t b = 0, g = 0, r = 0, a = 0;
  void Add(TBpp32 p) {
    a += p.a;
    b += uint64_t(p.b) * p.a;
    g += uint64_t(p.g) * p.a;
    r += uint64_t(p.r) * p.a;
  }
  void Add(TBpp8 p) { a += p.v; }
  // Colour is weighted by alpha and divided by the alpha sum, so transparent pixels do not darken
  // it: a red of 200 at alpha 255 beside a clear pixel gives red 200 and alpha 255 / 2 = 127. The
  // test for 0 avoids dividing by an empty sum.
  void Average(uint64_t n, TBpp32& out) const {
    out = a == 0 ? TBpp32{} : TBpp32{uint8_t(b / a), uint8_t(g / a), uint8_t(r / a), uint8_t(a / n)};
  }
  void Average(uint64_t n, TBpp8& out) const { out = TBpp8(uint8_t(a / n)); }
};

template <class Tile>
bool Run(const CFilterInfo* info, Tile* src, Tile* dst, int cw, int ch, bool wholeCells) {
  return FilterGuard([&] {
    using P = typename Tile::PixelType;
    if (!info || !src || !dst || cw <= 0 || ch <= 0) return;
    // Cells start at multiples of their size, not at the rectangle, so different rectangles share
    // one grid: y = 13 with height 5 starts at 10.
    const NRECT& rect = info->rect;
    const long long ys = rect.y - rect.y % ch, yEnd = static_cast<long long>(rect.y) + rect.h + ch;
    const long long xs = rect.x - rect.x % cw, xEnd = static_cast<long long>(rect.x) + rect.w + cw;
    const int width = src->Width(), height = src->Height();
    // Cells that lie wholly left of or above the image write nothing.
    const long long firstColumn = xs + std::max<long long>(0, (-xs) / cw) * cw;
    const long long lastX = std::min<long long>(xEnd, width);  // cells start below this
    if (firstColumn >= lastX) return;
    const int spanX0 = int(firstColumn);
    // Extends the last cell to its full width, then cuts it at the image: first column 10, lastX
    // 43, cw 10 and width 45 give an end of 50, cut to 45, so span is 35 and cells is 4.
    const int span = int(std::min<long long>(width, (lastX - 1 - firstColumn) / cw * cw + firstColumn + cw)) - spanX0;
    const int cells = (span + cw - 1) / cw;
    std::vector<P> row(static_cast<size_t>(span)), out(static_cast<size_t>(span));
    std::vector<uint8_t> mask(static_cast<size_t>(span));
    std::vector<CellSum> sums(static_cast<size_t>(cells));
    std::vector<P> average(static_cast<size_t>(cells));
    std::vector<uint64_t> maskSums(static_cast<size_t>(cells));
    std::vector<uint8_t> wholeMask(static_cast<size_t>(cells));
    // Longer than span, because whole-cell masks are also read past the right edge.
    std::vector<uint8_t> maskRow(static_cast<size_t>(cells) * cw);
    for (long long top = ys; top < yEnd; top += ch) {
      CallbackPercent(info->callback, 100.0 * double(top - ys) / double(yEnd - ys));
      if (top >= height) break;
      if (top + ch <= 0) continue;
      const int y0 = int(std::max<long long>(top, 0)), y1 = int(std::min<long long>(top + ch, height));
      std::fill(sums.begin(), sums.end(), CellSum{});
      for (int y = y0; y < y1; ++y) {
        ReadTileSpan(*src, spanX0, y, span, row.data());
        for (int c = 0, j = 0; c < cells; ++c)
          for (const int end = std::min(span, j + cw); j < end; ++j) sums[c].Add(row[j]);
      }
      // Rows above the image and columns left of it count without adding.
      const uint64_t rows = uint64_t(y1 - int(top));
      for (int c = 0; c < cells; ++c) {
        const int cx1 = std::min(spanX0 + (c + 1) * cw, width);
        sums[c].Average(rows * uint64_t(cx1 - (spanX0 + c * cw)), average[c]);
      }
      if (info->mask && wholeCells) {
        // Mean of the mask over every position of each cell, also outside the image.
        std::fill(maskSums.begin(), maskSums.end(), 0);
        for (long long y = top; y < top + ch; ++y) {
          FilterMaskSpan(info, spanX0, int(y), cells * cw, maskRow.data());
          for (int c = 0; c < cells; ++c)
            for (int j = c * cw; j < (c + 1) * cw; ++j) maskSums[c] += maskRow[j];
        }
        // The division truncates: in a 10 × 10 cell a mask sum of 99 gives 0 and leaves the cell
        // out, 100 gives 1 and takes it in fully.
        for (int c = 0; c < cells; ++c) wholeMask[c] = maskSums[c] / (uint64_t(cw) * ch) >= 1 ? 255 : 0;
      }
      for (int y = y0; y < y1; ++y) {
        if (info->mask) {
          // Summing left the cell's last row in this buffer, so the source row is read again for
          // the blend.
          ReadTileSpan(*src, spanX0, y, span, row.data());
          if (!wholeCells) FilterMaskSpan(info, spanX0, y, span, mask.data());
        }
        for (int c = 0, j = 0; c < cells; ++c)
          for (const int end = std::min(span, j + cw); j < end; ++j)
            out[j] =
                !info->mask ? average[c] : FilterMaskBlend(average[c], row[j], wholeCells ? wholeMask[c] : mask[j]);
        WriteTileSpan(*dst, spanX0, y, span, out.data());
      }
    }
  });
}

}  // namespace

// A nonzero wholeCells switches each cell fully on or off by its mean mask; 0 blends pixel by
// pixel. Without a mask it has no effect.
bool Mosaic(const CFilterInfo* info, CImageTile32* source, CImageTile32* destination, int cellWidth, int cellHeight,
            int wholeCells) {
  return Run(info, source, destination, cellWidth, cellHeight, wholeCells != 0);
}
bool Mosaic(const CFilterInfo* info, CImageTile8* source, CImageTile8* destination, int cellWidth, int cellHeight,
            int wholeCells) {
  return Run(info, source, destination, cellWidth, cellHeight, wholeCells != 0);
}

}  // namespace neet
