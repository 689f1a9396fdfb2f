#include "engine/draw/circle_plain.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The corner test of a circle in 1/8 pixel: the centre, the squared radius
// and the squared inner radius r − 2 (0 when r <= 2).
struct TCorners {
  int64_t cx8 = 0, cy8 = 0, radiusSq = 0, innerSq = 0;
  static TCorners Of(double x, double y, double r) {
    const int64_t r8 = int64_t(8.0 * r);
    const int64_t inner8 = r - 2.0 > 0.0 ? int64_t(8.0 * (r - 2.0)) : 0;
    return TCorners{int64_t(8.0 * x), int64_t(8.0 * y), r8 * r8, inner8 * inner8};
  }
};

// The corner classes of the pixels of the row whose top corners lie dy
// from the centre (1/8 pixel): the columns lo .. hi with a corner inside
// (the nearer corner row has them within ±outer), and of them the full ones
// as `count` runs in column order, touching runs merged. rootOf(d) is
// RootBelow(radiusSq − d²) for a corner row d inside the circle. False when
// no column of firstCol .. lastCol has a corner inside.
template <class RootOf>
bool RowClasses(int64_t dy, int64_t cx8, int firstCol, int lastCol, int64_t radiusSq, int64_t innerSq, RootOf rootOf,
                int& lo, int& hi, int runs[2][2], int& count, int64_t& outer) {
  const int64_t ey = dy + 8;
  const int64_t near = std::abs(dy) < std::abs(ey) ? dy : ey, far = near == dy ? ey : dy;
  if (radiusSq - near * near <= 0) return false;
  outer = rootOf(near);
  ColumnsOf(-outer - 8, outer, cx8, firstCol, lastCol, lo, hi);
  if (lo > hi) return false;
  // The full runs, clipped to [lo, hi] (empty when from > to): all four
  // corners inside, or the top-left one within the inner radius.
  int full[2][2] = {{1, 0}, {1, 0}};
  if (radiusSq - far * far > 0) {
    const int64_t s = rootOf(far);
    ColumnsOf(-s, s - 8, cx8, lo, hi, full[0][0], full[0][1]);
  }
  const int64_t roomInner = innerSq - dy * dy;
  if (roomInner > 0) {
    const int64_t s = RootBelow(roomInner);
    ColumnsOf(-s, s, cx8, lo, hi, full[1][0], full[1][1]);
  }
  count = 0;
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
  return true;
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
  const TCorners corners = TCorners::Of(x, y, r);
  const int64_t cx8 = corners.cx8, cy8 = corners.cy8, radiusSq = corners.radiusSq, innerSq = corners.innerSq;
  const bool small = r <= 3.0;
  const TSampleGrid grid = TSampleGrid::Of(info, x, y, r);
  const int firstCol = clip.x, lastCol = clip.x + clip.w - 1;
  for (int row = clip.y; row < clip.y + clip.h; ++row) {
    if (small) {
      for (int col = firstCol; col <= lastCol; ++col)
        if (grid.Coverage(col, row) >= 128) run(row, col, col);
      continue;
    }
    const int64_t dy = 8 * int64_t(row) - cy8;
    int lo, hi, runs[2][2], count;
    int64_t outer;
    if (!RowClasses(dy, cx8, firstCol, lastCol, radiusSq, innerSq, [&](int64_t d) { return RootBelow(radiusSq - d * d); },
                    lo, hi, runs, count, outer))
      continue;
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

// The largest s >= 0 with s² < a (a > 0), for a up to 2^52: the root of a
// double is correctly rounded, so its integer part is exact there.
inline int64_t RootBelowExact(int64_t a) noexcept { return int64_t(std::sqrt(double(a - 1))); }

// Per circle, the largest inside sample offset of the sample rows by their
// distance from the centre row: the rows above and below the centre share
// them, and a row of pixels whose sample rows lie on one side of the centre
// reads them as one slice. Filled in blocks as rows ask for them: a circle
// larger than the image needs them only where its edge crosses the image.
class CInnerTable {
 public:
  // Distances 0 .. last, radius R in samples (R <= 2^26).
  void Reset(int64_t radius, int64_t last) {
    m_radiusSq = radius * radius;
    m_inner.resize(size_t(last) + 1);
    m_filled.assign(size_t(last) / kBlock + 1, false);
  }
  // Offsets a .. a + count − 1 (within 0 .. last).
  const int32_t* Slice(int64_t a, int64_t count) {
    for (size_t b = size_t(a) / kBlock; b <= size_t(a + count - 1) / kBlock; ++b)
      if (!m_filled[b]) Fill(b);
    return m_inner.data() + a;
  }
  // The largest t >= 0 with t² < R² − a² (a may be negative), −1 when none.
  int64_t At(int64_t a) { return *Slice(a < 0 ? -a : a, 1); }

 private:
  static constexpr size_t kBlock = 64;
  void Fill(size_t b) {
    const size_t end = std::min(m_inner.size(), (b + 1) * kBlock);
    size_t a = b * kBlock;
#if defined(__SSE2__)
    // Two roots at a time: R² − a² and its root are exact in doubles.
    const __m128d radiusSq = _mm_set1_pd(double(m_radiusSq)), one = _mm_set1_pd(1.0), zero = _mm_setzero_pd();
    for (; a + 2 <= end; a += 2) {
      const __m128d d = _mm_set_pd(double(a + 1), double(a));
      const __m128d rest = _mm_sub_pd(radiusSq, _mm_mul_pd(d, d));
      const __m128d root = _mm_sqrt_pd(_mm_max_pd(_mm_sub_pd(rest, one), zero));
      // Truncation of the root, −1 where R² − a² <= 0.
      const __m128i t = _mm_cvttpd_epi32(root);
      const __m128i none = _mm_castps_si128(_mm_castpd_ps(_mm_cmple_pd(rest, zero)));
      alignas(16) int32_t out[4];
      alignas(16) int32_t mask[4];
      _mm_store_si128(reinterpret_cast<__m128i*>(out), t);
      _mm_store_si128(reinterpret_cast<__m128i*>(mask), none);
      m_inner[a] = mask[0] ? -1 : out[0];
      m_inner[a + 1] = mask[2] ? -1 : out[1];
    }
#endif
    for (; a < end; ++a) {
      const int64_t rest = m_radiusSq - int64_t(a) * int64_t(a);
      m_inner[a] = rest > 0 ? int32_t(RootBelowExact(rest)) : -1;
    }
    m_filled[b] = true;
  }
  int64_t m_radiusSq = 0;
  std::vector<int32_t> m_inner;
  std::vector<bool> m_filled;
};

// Floor division (b > 0).
inline int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// CircleRuns1 for sample grids without steps (stepX = stepY = 1, subDiv up
// to CEdgeRows::kMaxRows) and radii above 3, with the same result, for the
// candidate dots of the halftone screens, which are counted by the hundred.
// Two things make it cheaper:
// - the sample rows' inside offsets come from one table per circle
//   (TInnerTable) instead of roots per row of pixels, and a pixel wholly
//   left or right of the centre on a row of pixels wholly above or below it
//   is counted from a slice of the table: where the edge crosses the pixel
//   on every sample row, the count is the slice's sum plus a term, else two
//   searches in the slice;
// - the edge pixels of a row are not all counted: along a row the samples
//   inside a pixel never fall towards the centre column, since each sample
//   row's count is the overlap of the pixel's samples with an interval
//   centred on it, so the pixels left of the centre that are set form the
//   right end of their stretch and those right of it the left end; a search
//   from the full pixels outwards finds where they stop.
template <class Run>
bool CircleRunsTable1(int width, int height, double x, double y, double r, const CCircleInfo<TBpp1>& info, Run run) {
  TClipFillInfo clip;
  if (!CircleBox(width, height, x, y, r, clip)) return false;
  const TCorners corners = TCorners::Of(x, y, r);
  const int64_t cx8 = corners.cx8, cy8 = corners.cy8, radiusSq = corners.radiusSq, innerSq = corners.innerSq;
  const TSampleGrid grid = TSampleGrid::Of(info, x, y, r);
  const int64_t s = grid.subDiv;
  const int firstCol = clip.x, lastCol = clip.x + clip.w - 1;
  // Sample rows of the clipped rows, as distances from the centre row.
  const int64_t syFirst = int64_t(clip.y) * s - grid.centerY;
  const int64_t syLast = int64_t(clip.y + clip.h) * s - 1 - grid.centerY;
  thread_local CInnerTable table;
  table.Reset(grid.radius, std::max(std::abs(syFirst), std::abs(syLast)));
  const int64_t samples = s * s;
  // A sampled pixel is set at coverage inside × 255 / samples >= 128: from
  // `need` samples on.
  int64_t need = (128 * samples + 254) / 255;
  while (need > 0 && (need - 1) * 255 / samples >= 128) --need;
  while (need * 255 / samples < 128) ++need;
  auto set = [need](int64_t inside) { return inside >= need; };
  // Columns wholly left of the centre sample column end at `leftEnd`, those
  // wholly right of it start at `rightStart` (at most one column between).
  const int64_t leftEnd = FloorDiv(grid.centerX - s + 1, s);
  const int64_t rightStart = std::max(-FloorDiv(-grid.centerX, s), leftEnd + 1);
  // RootBelow(R8² − d²) of corner rows d inside the circle, the last two
  // kept: a row's lower corner row is the next row's upper one.
  int64_t keptRow[2] = {INT64_MIN, INT64_MIN}, keptRoot[2] = {0, 0};
  int kept = 0;
  auto cornerRoot = [&](int64_t d) {
    if (d == keptRow[0]) return keptRoot[0];
    if (d == keptRow[1]) return keptRoot[1];
    kept ^= 1;
    keptRow[kept] = d;
    keptRoot[kept] = RootBelowExact(radiusSq - d * d);
    return keptRoot[kept];
  };
  for (int row = clip.y; row < clip.y + clip.h; ++row) {
    const int64_t dy = 8 * int64_t(row) - cy8;
    int lo, hi, runs[2][2], count;
    int64_t outer;
    if (!RowClasses(dy, cx8, firstCol, lastCol, radiusSq, innerSq, cornerRoot, lo, hi, runs, count, outer)) continue;
    // The row's sample rows: one slice a0 .. a0 + s − 1 of the table when
    // they lie on one side of the centre row, read when a pixel needs it.
    const int64_t dyS = int64_t(row) * s - grid.centerY;
    const bool oneSide = dyS >= 0 || dyS + s - 1 <= 0;
    const int32_t* slice = nullptr;
    int64_t most = 0, least = 0, sliceSum = 0;
    // Σ clamp(inner + c, 0, s) over the slice (inner falls along it).
    auto sliceInside = [&](int64_t c) -> int64_t {
      if (!slice) {
        slice = table.Slice(dyS >= 0 ? dyS : -(dyS + s - 1), s);
        for (int64_t j = 0; j < s; ++j) sliceSum += slice[j];
        most = slice[0];
        least = slice[s - 1];
      }
      if (least + c >= s) return samples;
      if (most + c <= 0) return 0;
      if (least + c >= 0 && most + c <= s) return sliceSum + s * c;
      // The edge leaves the pixel on some sample rows: a short sum, in
      // 32 bits (offsets and c are below 2^18, counts below 2^13).
      const int32_t c32 = int32_t(c), s32 = int32_t(s);
      int32_t count = 0;
      for (int32_t j = 0; j < s32; ++j) count += std::min(std::max(slice[j] + c32, 0), s32);
      return int64_t(count);
    };
    // Samples inside pixel `col` of the row, as SampleCoverage counts them.
    auto inside = [&](int col) -> int64_t {
      const int64_t dx = int64_t(col) * s - grid.centerX;
      if (oneSide) {
        if (dx >= 0) return sliceInside(1 - dx);
        if (dx + s - 1 <= 0) return sliceInside(dx + s);
      }
      int64_t count = 0;
      for (int64_t j = 0; j < s; ++j) {
        const int64_t t = table.At(dyS + j);
        const int64_t first = std::max<int64_t>(0, -t - dx), last = std::min<int64_t>(s - 1, t - dx);
        if (last >= first) count += last - first + 1;
      }
      return count;
    };
    auto setAt = [&](int col) { return set(inside(col)); };
    // The edge crosses the row's middle sample row at ±mid samples from the
    // centre column: the last set pixel on either side is mostly the one
    // whose centre lies inside there, and the search starts from it.
    int64_t mid = -2;
    auto hint = [&](int side) {
      if (mid == -2) mid = table.At(dyS + s / 2);
      return int(side > 0 ? FloorDiv(mid + grid.centerX - s / 2, s) : -FloorDiv(s / 2 + mid - grid.centerX, s));
    };
    // Columns from, from + step, … up to `to`, set from the first on while
    // `setAt` holds: returns the last set one (from − step when none).
    auto reach = [&](int from, int to, int step, int guess) {
      const int len = (to - from) * step + 1;
      if (len <= 0) return from - step;
      auto setIndex = [&](int i) { return setAt(from + step * i); };
      // Index good is set (or −1), bad unset (or len): gallop from the
      // guess, then halve the gap.
      int good, bad;
      const int h = std::clamp((guess - from) * step, 0, len - 1);
      if (setIndex(h)) {
        good = h;
        for (int gap = 1;; gap *= 2) {
          const int probe = good + gap;
          if (probe >= len) {
            bad = len;
            break;
          }
          if (!setIndex(probe)) {
            bad = probe;
            break;
          }
          good = probe;
        }
      } else {
        bad = h;
        for (int gap = 1;; gap *= 2) {
          const int probe = bad - gap;
          if (probe < 0) {
            good = -1;
            break;
          }
          if (setIndex(probe)) {
            good = probe;
            break;
          }
          bad = probe;
        }
      }
      while (bad - good > 1) {
        const int half = good + (bad - good) / 2;
        if (setIndex(half))
          good = half;
        else
          bad = half;
      }
      return from + step * good;
    };
    // The set columns of the edge stretch a .. b, in order.
    auto edge = [&](int a, int b) {
      if (a > b) return;
      if (outer < 4) {
        // Within a few samples of the top or bottom a column of the box may
        // have no corner inside (the two corners straddle the edge): such a
        // row spans a column or two, each taken on its own.
        for (int c = a; c <= b; ++c)
          if (CornerClass(8 * int64_t(c) - cx8, dy, 8, radiusSq, innerSq) != TCover::none && setAt(c)) run(row, c, c);
        return;
      }
      const int leftLast = int(std::min<int64_t>(b, leftEnd));
      if (a <= leftLast) {
        // Set columns end the stretch (inside rises towards the centre).
        const int first = reach(leftLast, a, -1, hint(-1));
        if (first <= leftLast) run(row, first, leftLast);
      }
      const int rightFirst = int(std::max<int64_t>(a, rightStart));
      for (int col = std::max(a, leftLast + 1); col < rightFirst && col <= b; ++col)
        if (setAt(col)) run(row, col, col);
      if (rightFirst <= b) {
        const int last = reach(rightFirst, b, 1, hint(1));
        if (last >= rightFirst) run(row, rightFirst, last);
      }
    };
    int col = lo;
    for (int k = 0; k < count; ++k) {
      edge(col, runs[k][0] - 1);
      run(row, runs[k][0], runs[k][1]);
      col = runs[k][1] + 1;
    }
    edge(col, hi);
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
  auto add = [&](int row, int first, int last) {
    count += last - first + 1;
    if (!runs.empty() && runs.back().row == row && runs.back().last + 1 == first)
      runs.back().last = last;
    else
      runs.push_back(TCircleRun{row, first, last});
  };
  if (info->stepX <= 1 && info->stepY <= 1 && info->subDiv <= CEdgeRows::kMaxRows && r > 3.0)
    CircleRunsTable1(width, height, x, y, r, *info, add);
  else
    CircleRuns1(width, height, x, y, r, *info, add);
  return count;
}

template bool FillCircleAA<CImage32, TBpp32>(CImage32*, double, double, double, const CCircleInfo<TBpp32>*);
template bool FillCircleAA<CImageViewWin32, TBpp32>(CImageViewWin32*, double, double, double,
                                                    const CCircleInfo<TBpp32>*);
template bool FillCircleAA<CImage8, TBpp8>(CImage8*, double, double, double, const CCircleInfo<TBpp8>*);
template bool FillCircle1<CImage1>(CImage1*, double, double, double, const CCircleInfo<TBpp1>*);

}  // namespace neet
