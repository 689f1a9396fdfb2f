#include "engine/draw/circle_fill.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "engine/draw/circle_fade.h"
#include "engine/draw/dab_span.h"
#include "engine/draw/dither_table.h"
#include "engine/image/blend_ops.h"

namespace neet {

namespace circle_detail {

bool CircleBox(int width, int height, double x, double y, double r, TClipFillInfo& clip) {
  if (!(r > 0.0) || r > kMaxRadius) return false;
  // Centres this far out cannot reach any image; the limit keeps every
  // fixed-point position below defined.
  constexpr double kFar = 1e8;
  if (!(std::fabs(x) < kFar) || !(std::fabs(y) < kFar)) return false;
  const int side = int(2.0 * r + 2.0);
  clip = TClipFillInfo{int(x - r), int(y - r), side, side};
  const TClipSize size{width, height};
  return ClipFillInfo(&size, &clip);
}

}  // namespace circle_detail

namespace {

using circle_detail::CircleBox;
using circle_detail::CornerClass;
using circle_detail::CEdgeRows;
using circle_detail::RootBelow;
using circle_detail::SampleCoverage;
using circle_detail::TCover;

constexpr int kTileShift = 7;
constexpr int kTileMask = 127;
static_assert(CImageTile32::kTileSize == 1 << kTileShift);

// The 8-bit writes at strength m (1..255): raise-only, accumulate and the
// plain blend.
inline void Raise8(TBpp8* p, int m) {
  if (p->v < m) p->v = uint8_t(m);
}

inline void Accumulate8(TBpp8* p, int color, int m) {
  if (m == 255) {
    p->v = uint8_t(color);
    return;
  }
  const int old = p->v;
  const int mc = m * color;
  const int t = mc + 255 * old + 1 - old * int(Div255(uint32_t(mc)));
  p->v = uint8_t(std::min((t + t / 256) / 256, 255));
}

inline void Blend8(TBpp8* p, int color, int m) {
  p->v = m == 255 ? uint8_t(color) : uint8_t(Div255(uint32_t(m * color + (255 - m) * p->v)));
}

template <class Pixel>
struct TileOf;
template <>
struct TileOf<TBpp32> {
  using Type = CImageTile32;
};
template <>
struct TileOf<TBpp8> {
  using Type = CImageTile8;
};
template <>
struct TileOf<TBpp1> {
  using Type = CImageTile1;
};

// Floor division of integers, b > 0.
inline int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// The columns of row y whose four corners all lie strictly inside the circle
// (in 1/8 pixel), as [first, last]; empty when first > last. With `all` these
// are the pixels the corner test calls full; without it, columns with at
// least one corner inside lie within [first, last] (a superset: the corner
// test decides each), and the pixels outside it are ones the test leaves.
template <class Pixel>
void CornerRun(const CFillLineInfo<Pixel>& li, bool all, int& first, int& last) {
  first = 1;
  last = 0;
  const int64_t top = li.rowTop8, bottom = top + 8;
  const int64_t a = li.radius8Sq - (all ? std::max(top * top, bottom * bottom) : std::min(top * top, bottom * bottom));
  if (a <= 0) return;
  const int64_t s = RootBelow(a);
  // all: −s <= 8x − centerX8 and 8x + 8 − centerX8 <= s;
  // any: 8x + 8 − centerX8 >= −s and 8x − centerX8 <= s.
  const int64_t lo = -FloorDiv(-(li.centerX8 - s - (all ? 0 : 8)), 8);
  const int64_t hi = FloorDiv(li.centerX8 + s - (all ? 8 : 0), 8);
  first = int(std::clamp<int64_t>(lo, li.clip.x, int64_t(li.clip.x) + li.clip.w));
  last = int(std::clamp<int64_t>(hi, int64_t(li.clip.x) - 1, int64_t(li.clip.x) + li.clip.w - 1));
}

// The 32-bit write with alpha, whose runs take the vector span.
struct TDabWrite {
  TBpp32 color;
  void operator()(TBpp32* row, int tileX, int m) const { DabPixel32(&row[tileX], color, m); }
  void Run(TBpp32* row, int tileX, int n, int m) const { DabSpan32(row + tileX, n, color, m); }
};

// n pixels from tileX of the tile row at strength m.
template <class Write, class Row>
void WriteRun(const Write& write, Row* row, int tileX, int n, int m) {
  if constexpr (requires { write.Run(row, tileX, n, m); })
    write.Run(row, tileX, n, m);
  else
    for (int k = 0; k < n; ++k) write(row, tileX + k, m);
}

// The row filler of every pixel kind; write(row, tileX, m) puts strength m
// (1..255) into pixel tileX of the tile row (1-bit: the bytes of the row).
template <class Pixel, class Write>
void FillLineRow(typename TileOf<Pixel>::Type* dest, const CImageTile8* mask, CFillLineInfo<Pixel>& li, int y,
                 Write write) {
  constexpr bool kOneBit = std::is_same_v<Pixel, TBpp1>;
  constexpr bool kEightBit = std::is_same_v<Pixel, TBpp8>;
  const CCircleInfo<Pixel>& info = *li.info;
  const bool fade = info.fade && !li.fadeTable.empty();
  const bool dither = info.dither;
  const bool antiAlias = info.antiAlias && !kOneBit;
  const bool above = kEightBit && li.above;
  const int startStrength = above ? li.target : info.alpha;
  const int64_t fadeDivisorSmall = li.radius8Sq;
  const int64_t fadeDivisorLarge = li.radius8Sq / 256;
  const int64_t fadeSize = int64_t(li.fadeTable.size());
  const int64_t centreDy8 = int64_t(li.centerY8) - (8 * int64_t(y) + 4);
  const int64_t dyS = int64_t(y) * li.subDiv - li.centerYSub;
  const int first = li.clip.x, end = li.clip.x + li.clip.w;
  const int tileRow = y >> kTileShift;
  const int tileY = y & kTileMask;

  // Without fade, mask and dither, the pixels the corner test calls full
  // take the start strength: they are written in runs (raise-only too: the
  // write itself leaves pixels that are already as high).
  int runFirst = 1, runLast = 0;
  if (!fade && !li.small && !mask && !dither && (kOneBit || startStrength > 0)) CornerRun(li, true, runFirst, runLast);
  // Without fade and mask only the columns of the outer run can be drawn;
  // the others are passed over a tile at a time (their tiles are still
  // fetched, and created, in order).
  int outerFirst = first, outerLast = end - 1;
  if (!fade && !li.small && !mask) CornerRun(li, false, outerFirst, outerLast);

  // The edge samples of this row: sample row j counts the samples whose
  // column lies within ±inner[j] of the centre (−1: none), so a pixel's
  // coverage needs no per-sample test.
  // Worked out at the row's first sampled pixel.
  const bool tabled = !fade || li.small;
  CEdgeRows edges;
  bool edgesPrepared = false;

  Pixel* row = nullptr;  // 1-bit: the bytes of the tile row
  const TBpp8* maskRow = nullptr;
  for (int x = first; x < end; ++x) {
    if (x == first || (x & kTileMask) == 0) {
      auto* tile =
          li.allocateTiles ? dest->TileAlloc(x >> kTileShift, tileRow) : dest->TileGet(x >> kTileShift, tileRow);
      if (!tile) return;
      if constexpr (kOneBit)
        row = tile->PixelAddressY(tileY);
      else
        row = tile->PixelAddress(0, tileY);
      if (!row) return;
    }
    if (x < outerFirst || x > outerLast) {
      x = std::min(x < outerFirst && outerFirst <= outerLast ? outerFirst : end, (x | kTileMask) + 1) - 1;
      continue;
    }
    if (x >= runFirst && x <= runLast) {
      // To the end of the run or of this tile, whichever comes first.
      const int stop = std::min(runLast, x | kTileMask);
      WriteRun(write, row, x & kTileMask, stop - x + 1, startStrength);
      x = stop;
      continue;
    }
    const int tileX = x & kTileMask;
    int t = 255;
    if (mask) {
      const int mx = li.maskX + (x - first);
      if (x == first || (mx & kTileMask) == 0 || !maskRow) {
        const CImage8* mt = mask->TileGet(mx >> kTileShift, li.maskY >> kTileShift);
        maskRow = mt ? mt->PixelAddress(0, li.maskY & kTileMask) : nullptr;
      }
      if (!maskRow) continue;
      t = maskRow[mx & kTileMask].v;
      if (kOneBit ? t < 128 : t == 0) continue;
    }
    if constexpr (kEightBit) {
      if (above && row[tileX].v >= li.target) continue;
    }
    int m = startStrength;
    TCover cover;
    if (fade) {
      const int64_t dx = int64_t(li.centerX8) - (8 * int64_t(x) + 4);
      const int64_t d2 = dx * dx + centreDy8 * centreDy8;
      if (d2 >= li.radius8Sq) continue;
      int64_t index = 0;
      if (li.small)
        index = fadeDivisorSmall ? d2 * li.fadeCount / fadeDivisorSmall : 0;
      else
        index = fadeDivisorLarge ? (d2 / 256) * li.fadeCount / fadeDivisorLarge : 0;
      if (index < 0 || index >= fadeSize) continue;
      m = li.fadeTable[size_t(index)];
      if (m <= 0) continue;
      cover = (li.small && !kOneBit) ? TCover::sample : TCover::full;
    } else if (li.small) {
      cover = TCover::sample;
    } else {
      cover = CornerClass(li.rowLeft8 + 8 * int64_t(x - first), li.rowTop8, 8, li.radius8Sq, li.inner8Sq);
      if (cover == TCover::none) continue;
    }
    if constexpr (!kOneBit) {
      if (t != 255) m = (t * (m + 1)) / 256;
    } else {
      if (dither && (m <= 0 || DitherTableGet(x, y) > m)) continue;
    }
    if (cover == TCover::sample) {
      const int64_t dxS = int64_t(x) * li.subDiv - li.centerXSub;
      if (tabled && !edgesPrepared) {
        edges.Prepare(dyS, li.subDiv, li.stepX, li.stepY, li.radiusSubSq);
        edgesPrepared = true;
      }
      int coverage = tabled && edges.Ready() ? edges.Coverage(dxS)
                                             : SampleCoverage(dxS, dyS, li.subDiv, li.stepX, li.stepY, li.radiusSubSq);
      if (!antiAlias) {
        if (coverage < 128) continue;
        coverage = 255;
      }
      if constexpr (!kOneBit) m = m * coverage / 255;
    }
    if constexpr (!kOneBit) {
      if (m <= 0) continue;
      if (dither) {
        if (DitherTableGet(x, y) > m) continue;
        m = 255;
      }
    }
    write(row, tileX, m);
  }
}

// Chooses the write of the request's blend kind once per row.
template <class Pixel>
void FillLineTileT(typename TileOf<Pixel>::Type* dest, const CImageTile8* mask, CFillLineInfo<Pixel>& li, int y) {
  if (!dest || !li.info) return;
  const CCircleInfo<Pixel>& info = *li.info;
  if constexpr (std::is_same_v<Pixel, TBpp1>) {
    const bool set = (li.color.v & 1) != 0;
    FillLineRow(dest, mask, li, y, [set](TBpp1* row, int tileX, int) {
      const uint8_t bit = uint8_t(1u << (tileX & 7));
      uint8_t& byte = row[tileX >> 3].v;
      byte = set ? uint8_t(byte | bit) : uint8_t(byte & ~bit);
    });
  } else if constexpr (std::is_same_v<Pixel, TBpp8>) {
    const int color = li.color.v;
    if (li.above)
      FillLineRow(dest, mask, li, y, [](TBpp8* row, int tileX, int m) { Raise8(&row[tileX], m); });
    else if (info.accumulate)
      FillLineRow(dest, mask, li, y, [color](TBpp8* row, int tileX, int m) { Accumulate8(&row[tileX], color, m); });
    else
      FillLineRow(dest, mask, li, y, [color](TBpp8* row, int tileX, int m) { Blend8(&row[tileX], color, m); });
  } else {
    const TBpp32 color = li.color;
    if (info.blendAlpha)
      FillLineRow(dest, mask, li, y, TDabWrite{color});
    else
      FillLineRow(dest, mask, li, y,
                  [color](TBpp32* row, int tileX, int m) { PixelSet(&row[tileX], &color, uint8_t(m)); });
  }
}

template <class Pixel>
bool FillCircleTiled(typename TileOf<Pixel>::Type* dest, const CImageTile8* mask, int maskDx, int maskDy, double x,
                     double y, double r, const CCircleInfo<Pixel>* info) {
  if (!dest || !info) return false;
  TClipFillInfo clip;
  if (!CircleBox(dest->Width(), dest->Height(), x, y, r, clip)) return false;
  CFillLineInfo<Pixel> line;
  line.Init(info, clip, x, y, r);
  for (int row = clip.y; row < clip.y + clip.h; ++row) {
    line.SetRow(row, maskDx, maskDy);
    FillLineTileT<Pixel>(dest, mask, line, row);
  }
  return true;
}

// Calls span(row, left, right) for each row of the box whose top edge lies
// inside the circle; left and right are x ∓ √h unclipped.
template <class Span>
bool ForEachHardSpan(int width, int height, double x, double y, double r, Span&& span) {
  TClipFillInfo clip;
  if (!CircleBox(width, height, x, y, r, clip)) return false;
  for (int row = clip.y; row < clip.y + clip.h; ++row) {
    const double h = r * r - (row - y) * (row - y);
    if (h <= 0) continue;
    const double s = std::sqrt(h);
    span(row, x - s, x + s);
  }
  return true;
}

}  // namespace

template <class Pixel>
void CFillLineInfo<Pixel>::Init(const CCircleInfo<Pixel>* request, const TClipFillInfo& clipped, double x, double y,
                                double r) {
  info = request;
  clip = clipped;
  small = r <= 3.0;
  centerX8 = int32_t(8.0 * x);
  centerY8 = int32_t(8.0 * y);
  const int64_t r8 = int64_t(8.0 * r);
  radius8Sq = r8 * r8;
  fadeCount = int32_t(4.0 * r);
  const int64_t inner8 = r - 2.0 > 0.0 ? int64_t(8.0 * (r - 2.0)) : 0;
  inner8Sq = inner8 * inner8;
  const circle_detail::TSampleGrid grid = circle_detail::TSampleGrid::Of(*request, x, y, r);
  subDiv = grid.subDiv;
  stepX = grid.stepX;
  stepY = grid.stepY;
  radiusSub = grid.radius;
  radiusSubSq = radiusSub * radiusSub;
  centerXSub = grid.centerX;
  centerYSub = grid.centerY;
  above = request->above;
  if constexpr (std::is_same_v<Pixel, TBpp8>)
    target = request->alpha * request->color.v / 255;
  else
    target = 0;
  color = request->color;
  fadeTable.clear();
  if (request->fade) fadeTable = CDistanceTable::CreateFadeTable(r, request->alpha, request->fadePower);
}

template struct CFillLineInfo<TBpp32>;
template struct CFillLineInfo<TBpp8>;
template struct CFillLineInfo<TBpp1>;

void FillLineTile32(CImageTile32* dest, const CImageTile8* mask, CFillLineInfo<TBpp32>* line, int y) {
  if (line) FillLineTileT<TBpp32>(dest, mask, *line, y);
}

void FillLineTile8(CImageTile8* dest, const CImageTile8* mask, CFillLineInfo<TBpp8>* line, int y) {
  if (line) FillLineTileT<TBpp8>(dest, mask, *line, y);
}

void FillLineTile1(CImageTile1* dest, const CImageTile8* mask, CFillLineInfo<TBpp1>* line, int y) {
  if (line) FillLineTileT<TBpp1>(dest, mask, *line, y);
}

bool FillCircleAA32(CImageTile32* dest, const CImageTile8* mask, int maskDx, int maskDy, double x, double y, double r,
                    const CCircleInfo<TBpp32>* info) {
  return FillCircleTiled<TBpp32>(dest, mask, maskDx, maskDy, x, y, r, info);
}

bool FillCircleAA8(CImageTile8* dest, const CImageTile8* mask, int maskDx, int maskDy, double x, double y, double r,
                   const CCircleInfo<TBpp8>* info) {
  return FillCircleTiled<TBpp8>(dest, mask, maskDx, maskDy, x, y, r, info);
}

bool FillCircleAA8_Test(CImageTile8* dest, const CImageTile8* mask, int maskDx, int maskDy, double x, double y,
                        double r, const CCircleInfo<TBpp8>* info) {
  return FillCircleAA8(dest, mask, maskDx, maskDy, x, y, r, info);
}

bool FillCircle1(CImageTile1* dest, const CImageTile8* mask, int maskDx, int maskDy, double x, double y, double r,
                 const CCircleInfo<TBpp1>* info) {
  return FillCircleTiled<TBpp1>(dest, mask, maskDx, maskDy, x, y, r, info);
}

bool FillCircle32_Fast(CImageTile32* dest, double x, double y, double r, const CCircleInfo<TBpp32>* info) {
  if (!dest || !info) return false;
  const int width = dest->Width();
  return ForEachHardSpan(width, dest->Height(), x, y, r, [&](int row, double left, double right) {
    if (right < 0 || left >= width) return;
    dest->DrawXLine(std::max(0, int(left)), int(std::min(right, double(width))), row, info->color, 255);
  });
}

bool FillCircle8Fast_Test(CImageTile8* dest, double x, double y, double r, const CCircleInfo<TBpp8>* info) {
  if (!dest || !info) return false;
  const int width = dest->Width();
  return ForEachHardSpan(width, dest->Height(), x, y, r, [&](int row, double left, double right) {
    if (right < 0 || left >= width) return;
    const int from = std::max(0, int(left)), to = int(std::min(right, double(width)));
    if (info->above)
      dest->DrawXLineAbove(from, to, row, info->color, info->alpha);
    else
      dest->DrawXLine(from, to, row, info->color, info->alpha);
  });
}

bool FillCircle1Fast(CImageTile1* dest, double x, double y, double r, const CCircleInfo<TBpp1>* info) {
  if (!dest || !info) return false;
  const int width = dest->Width();
  return ForEachHardSpan(width, dest->Height(), x, y, r, [&](int row, double left, double right) {
    const int from = int(left), to = int(right);
    if (to < 0 || from >= width) return;
    dest->DrawXLine(std::max(0, from), std::min(to, width), row, TBpp1(info->color.v & 1), 255);
  });
}

}  // namespace neet
