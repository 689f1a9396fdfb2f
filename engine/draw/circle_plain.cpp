#include "engine/draw/circle_plain.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/draw/circle_fade.h"
#include "engine/draw/dither_table.h"
#include "engine/image/image1.h"
#include "engine/image/image32.h"
#include "engine/image/image8.h"
#include "engine/image/image_view.h"

namespace neet {

using circle_detail::CircleBox;
using circle_detail::CEdgeRows;
using circle_detail::CornerClass;
using circle_detail::RootBelow;
using circle_detail::TCover;
using circle_detail::TSampleGrid;

template <class TImage, class TPixel>
bool FillCircleAA(TImage* img, double x, double y, double r, const CCircleInfo<TPixel>* info) {
  if (!img || !info) return false;
  TClipFillInfo clip;
  if (!CircleBox(img->Width(), img->Height(), x, y, r, clip)) return false;
  const int64_t cx32 = int64_t(32.0 * x), cy32 = int64_t(32.0 * y);
  const int64_t r32 = int64_t(32.0 * r);
  const int64_t radius32Sq = r32 * r32;
  const bool small = r <= 3.0;
  const TSampleGrid grid = TSampleGrid::Of(*info, x, y, r);
  std::vector<int> fade;
  if (info->fade) fade = CDistanceTable::CreateFadeTable(r, info->alpha, info->fadePower);
  const int64_t fadeCount = int64_t(4.0 * r);
  const int64_t fadeDivisor = radius32Sq / 256;

  for (int row = clip.y; row < clip.y + clip.h; ++row) {
    const int64_t dy32 = 32 * int64_t(row) - cy32;
    const int64_t centreDy = cy32 - (32 * int64_t(row) + 16);
    for (int col = clip.x; col < clip.x + clip.w; ++col) {
      int m = info->alpha;
      if (info->fade) {
        const int64_t dx = cx32 - (32 * int64_t(col) + 16);
        const int64_t d2 = dx * dx + centreDy * centreDy;
        if (d2 >= radius32Sq || fadeDivisor == 0) continue;
        const int64_t index = (d2 / 256) * fadeCount / fadeDivisor;
        if (index < 0 || index >= int64_t(fade.size())) continue;
        m = fade[size_t(index)];
      }
      if (m <= 0) continue;
      if (info->dither) {
        if (DitherTableGet(col, row) > m) continue;
        m = 255;
      }
      TCover cover = TCover::sample;
      if (!small) {
        cover = CornerClass(32 * int64_t(col) - cx32, dy32, 32, radius32Sq, 0);
        if (cover == TCover::none) continue;
      }
      if (cover == TCover::sample) {
        int coverage = grid.Coverage(col, row);
        if (!info->antiAlias) {
          if (coverage < 128) continue;
          coverage = 255;
        }
        m = coverage * m / 255;
        if (m <= 0) continue;
      }
      if (info->blendAlpha)
        img->PixelSetDA(col, row, info->color, uint8_t(m));
      else
        img->PixelSetPA(col, row, info->color, uint8_t(m));
    }
  }
  return true;
}

namespace {

// Floor division by 8.
inline int64_t FloorDiv8(int64_t a) { return a >= 0 ? a / 8 : -((-a + 7) / 8); }

// The columns c with 8c − centre8 in [lo, hi], clipped to [first, last].
inline void ColumnsOf(int64_t lo, int64_t hi, int64_t centre8, int first, int last, int& from, int& to) {
  from = int(std::clamp<int64_t>(-FloorDiv8(-(lo + centre8)), first, int64_t(last) + 1));
  to = int(std::clamp<int64_t>(FloorDiv8(hi + centre8), int64_t(first) - 1, last));
}

// Calls run(row, first, last) for the runs of pixels that FillCircle1 sets
// on a width × height image, row by row. Per row: columns with no corner
// inside are skipped, the columns the corner test calls full (the top-left
// corner within the inner radius, or all four corners inside) are one or
// two runs, and only the columns between are tested pixel by pixel, their
// coverage counted per sample row. False where FillCircle1 returns false.
template <class Run>
bool CircleRuns1(int width, int height, double x, double y, double r, const CCircleInfo<TBpp1>& info, Run run) {
  TClipFillInfo clip;
  if (!CircleBox(width, height, x, y, r, clip)) return false;
  const int64_t cx8 = int64_t(8.0 * x), cy8 = int64_t(8.0 * y);
  const int64_t r8 = int64_t(8.0 * r);
  const int64_t inner8 = r - 2.0 > 0.0 ? int64_t(8.0 * (r - 2.0)) : 0;
  const int64_t radiusSq = r8 * r8, innerSq = inner8 * inner8;
  const bool small = r <= 3.0;
  const TSampleGrid grid = TSampleGrid::Of(info, x, y, r);
  const int firstCol = clip.x, lastCol = clip.x + clip.w - 1;
  for (int row = clip.y; row < clip.y + clip.h; ++row) {
    if (small) {
      for (int col = firstCol; col <= lastCol; ++col)
        if (grid.Coverage(col, row) >= 128) run(row, col, col);
      continue;
    }
    const int64_t dy = 8 * int64_t(row) - cy8, ey = dy + 8;
    // Corner x offsets u inside on the nearer corner row: |u| <= outer.
    const int64_t roomOuter = radiusSq - std::min(dy * dy, ey * ey);
    if (roomOuter <= 0) continue;
    const int64_t outer = RootBelow(roomOuter);
    int lo, hi;
    ColumnsOf(-outer - 8, outer, cx8, firstCol, lastCol, lo, hi);
    if (lo > hi) continue;
    // The full runs, clipped to [lo, hi] (empty when from > to).
    int full[2][2] = {{1, 0}, {1, 0}};
    const int64_t roomFour = radiusSq - std::max(dy * dy, ey * ey);
    if (roomFour > 0) {
      const int64_t s = RootBelow(roomFour);
      ColumnsOf(-s, s - 8, cx8, lo, hi, full[0][0], full[0][1]);
    }
    const int64_t roomInner = innerSq - dy * dy;
    if (roomInner > 0) {
      const int64_t s = RootBelow(roomInner);
      ColumnsOf(-s, s, cx8, lo, hi, full[1][0], full[1][1]);
    }
    int runs[2][2];
    int count = 0;
    for (const auto& f : full)
      if (f[0] <= f[1]) {
        runs[count][0] = f[0];
        runs[count][1] = f[1];
        ++count;
      }
    if (count == 2) {
      if (runs[1][0] < runs[0][0]) std::swap(runs[0], runs[1]);
      if (runs[1][0] <= runs[0][1] + 1) {
        runs[0][1] = std::max(runs[0][1], runs[1][1]);
        count = 1;
      }
    }
    CEdgeRows edges;
    bool prepared = false;
    const int64_t dyS = int64_t(row) * grid.subDiv - grid.centerY;
    auto edge = [&](int col) {
      const TCover cover = CornerClass(8 * int64_t(col) - cx8, dy, 8, radiusSq, innerSq);
      if (cover == TCover::none) return;
      if (cover == TCover::sample) {
        if (!prepared) {
          edges.Prepare(dyS, grid.subDiv, grid.stepX, grid.stepY, grid.radius * grid.radius);
          prepared = true;
        }
        const int coverage = edges.Ready() ? edges.Coverage(int64_t(col) * grid.subDiv - grid.centerX)
                                           : grid.Coverage(col, row);
        if (coverage < 128) return;
      }
      run(row, col, col);
    };
    int col = lo;
    for (int k = 0; k < count; ++k) {
      for (; col < runs[k][0]; ++col) edge(col);
      run(row, runs[k][0], runs[k][1]);
      col = runs[k][1] + 1;
    }
    for (; col <= hi; ++col) edge(col);
  }
  return true;
}

}  // namespace

template <class TImage>
bool FillCircle1(TImage* img, double x, double y, double r, const CCircleInfo<TBpp1>* info) {
  if (!img || !info) return false;
  const bool bit = (info->color.v & 1) != 0;
  return CircleRuns1(img->Width(), img->Height(), x, y, r, *info, [&](int row, int first, int last) {
    // Whole bytes at once inside the run (bit c & 7 of byte c >> 3).
    TBpp1* bytes = img->PixelAddressY(row);
    for (int c = first; c <= last;) {
      if ((c & 7) == 0 && c + 7 <= last) {
        bytes[c >> 3].v = bit ? 0xFF : 0;
        c += 8;
        continue;
      }
      if (bit)
        bytes[c >> 3].v = uint8_t(bytes[c >> 3].v | (1u << (c & 7)));
      else
        bytes[c >> 3].v = uint8_t(bytes[c >> 3].v & ~(1u << (c & 7)));
      ++c;
    }
  });
}

int64_t CountCircle1(int width, int height, double x, double y, double r, const CCircleInfo<TBpp1>* info) {
  if (!info) return 0;
  int64_t count = 0;
  CircleRuns1(width, height, x, y, r, *info, [&](int, int first, int last) { count += last - first + 1; });
  return count;
}

int64_t CircleRunList1(int width, int height, double x, double y, double r, const CCircleInfo<TBpp1>* info,
                       std::vector<TCircleRun>& runs) {
  runs.clear();
  if (!info) return 0;
  int64_t count = 0;
  CircleRuns1(width, height, x, y, r, *info, [&](int row, int first, int last) {
    count += last - first + 1;
    if (!runs.empty() && runs.back().row == row && runs.back().last + 1 == first)
      runs.back().last = last;
    else
      runs.push_back(TCircleRun{row, first, last});
  });
  return count;
}

template bool FillCircleAA<CImage32, TBpp32>(CImage32*, double, double, double, const CCircleInfo<TBpp32>*);
template bool FillCircleAA<CImageViewWin32, TBpp32>(CImageViewWin32*, double, double, double,
                                                    const CCircleInfo<TBpp32>*);
template bool FillCircleAA<CImage8, TBpp8>(CImage8*, double, double, double, const CCircleInfo<TBpp8>*);
template bool FillCircle1<CImage1>(CImage1*, double, double, double, const CCircleInfo<TBpp1>*);

}  // namespace neet
