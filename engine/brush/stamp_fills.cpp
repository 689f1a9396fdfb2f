/*
 * Moves existing pixels inside a circle: StampT copies from elsewhere in the same image, FingerT
 * drags pixels in from a separate source image. Both clip the circle to a box, build a
 * TCircleGeometry in fixed point and then work out a strength for each pixel from opacity or fade,
 * edge coverage, mask and dither. StampT writes pixel by pixel into the tiles, while FingerT edits
 * a copy of each row and writes it back. The public functions at the end choose the pixel type,
 * which selects the compile-time branches.
 */
#include "engine/brush/stamp_fills.h"

#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/draw/circle_fade.h"
#include "engine/draw/dither_table.h"
#include "engine/draw/filter_info.h"
#include "engine/image/blend_ops.h"

namespace neet {

namespace {

using circle_detail::CircleBox;
using circle_detail::CornerClass;
using circle_detail::SampleCoverage;
using circle_detail::TCover;
using circle_detail::TSampleGrid;

// The fixed-point geometry of one circle at `unit` steps per pixel and its
// fade table.
struct TCircleGeometry {
  int64_t cx = 0, cy = 0;  // centre
  int64_t radiusSq = 0;    // trunc(unit·r)²
  int64_t innerSq = 0;     // trunc(unit·(r − 2))² when r > 2 (smudge only)
  bool small = false;      // r <= 3: every pixel is sampled
  int64_t fadeCount = 0;   // trunc(4r)
  std::vector<int> fade;   // empty without fade
  TSampleGrid grid;

  // Centre and radius are truncated to whole units, so later distance tests are exact integer
  // comparisons. The unit must match the factor the caller uses for its pixel coordinates: 32 in
  // StampT, 8 in FingerT.
  template <class Pixel>
  TCircleGeometry(const CCircleInfo<Pixel>& info, double x, double y, double r, int unit, bool withInner) {
    cx = int64_t(unit * x);
    cy = int64_t(unit * y);
    const int64_t R = int64_t(unit * r);
    radiusSq = R * R;
    if (withInner && r - 2.0 > 0.0) {
      const int64_t inner = int64_t(unit * (r - 2.0));
      innerSq = inner * inner;
    }
    small = r <= 3.0;
    fadeCount = int64_t(4.0 * r);
    if (info.fade) fade = CDistanceTable::CreateFadeTable(r, info.alpha, info.fadePower);
    grid = TSampleGrid::Of(info, x, y, r);
  }

  // An index past either end of the table reads as 0, which the callers treat as nothing to draw.
  int FadeAt(int64_t index) const { return index >= 0 && index < int64_t(fade.size()) ? fade[size_t(index)] : 0; }

  // Coverage 0..255 of an edge pixel by the sample grid; without
  // anti-aliasing 255 from half coverage on, else -1 (the pixel is left).
  template <class Pixel>
  int EdgeCoverage(const CCircleInfo<Pixel>& info, int i, int j) const {
    const int coverage = grid.Coverage(i, j);
    if (info.antiAlias) return coverage;
    return coverage < 128 ? -1 : 255;
  }
};

// Coordinates are 64-bit because adding the mask offset to a pixel position could overflow an int;
// the range test comes before the narrowing.
int MaskAt(const CImageTile8* mask, int64_t x, int64_t y) {
  if (!mask || x < 0 || y < 0 || x >= mask->Width() || y >= mask->Height()) return 0;
  return mask->PixelGet(int(x), int(y)).v;
}

// The remainder in C++ takes the sign of v, so a negative one is shifted up: with n = 10, v = -3
// gives -3 and then 7.
int64_t Wrap(int64_t v, int64_t n) {
  const int64_t m = v % n;
  return m < 0 ? m + n : m;
}

template <class Tile, class Pixel>
bool StampT(Tile* dest, const CImageTile8* mask, int maskDx, int maskDy, double x, double y, double r,
            const CCircleInfo<Pixel>* info, int srcDx, int srcDy) {
  constexpr bool kOneBit = std::is_same_v<Pixel, TBpp1>;
  constexpr int kShift = 7;
  constexpr int kMask = 127;
  TClipFillInfo clip;
  if (!dest || !info || !CircleBox(dest->Width(), dest->Height(), x, y, r, clip)) return false;
  const TCircleGeometry g(*info, x, y, r, 32, false);
  const bool fade = info->fade && !g.fade.empty();
  // Both sides of the table lookup are divided by 256, so the index follows the squared distance.
  // For r = 10, radiusSq is 102400, the divisor 400 and fadeCount 40; a pixel 5 away has d2 =
  // 25600 and gets index 100 * 40 / 400 = 10, a quarter of the way along at half the radius.
  const int64_t fadeDivisor = g.radiusSq / 256;
  const int64_t width = dest->Width(), height = dest->Height();

  for (int j = clip.y; j < clip.y + clip.h; ++j) {
    for (int i = clip.x; i < clip.x + clip.w; ++i) {
      int strength = info->alpha;
      // Small circles sample every pixel. On larger ones a fade leaves the cover at full, so the
      // distance of the pixel centre alone decides and the sample grid is not used.
      TCover cover = g.small ? TCover::sample : TCover::full;
      if (fade) {
        // The added 16 is half a pixel in 1/32 units, which measures from the pixel centre.
        const int64_t ex = g.cx - (32 * int64_t(i) + 16), ey = g.cy - (32 * int64_t(j) + 16);
        const int64_t d2 = ex * ex + ey * ey;
        // The divisor is 0 when the radius is below half a pixel, so a faded circle that small
        // draws nothing.
        if (d2 >= g.radiusSq || fadeDivisor == 0) continue;
        strength = g.FadeAt(d2 / 256 * g.fadeCount / fadeDivisor);
        if (strength == 0) continue;
      } else if (!g.small) {
        cover = CornerClass(32 * int64_t(i) - g.cx, 32 * int64_t(j) - g.cy, 32, g.radiusSq, 0);
        if (cover == TCover::none) continue;
      }
      int s = strength;
      if (info->dither) {
        // Dither is decided before edge coverage and mask, so these weaken a dot that passed
        // instead of changing which dots pass.
        if (DitherTableGet(i, j) > strength) continue;
        s = 255;
      }
      int a = s;
      if (cover == TCover::sample) {
        const int coverage = g.EdgeCoverage(*info, i, j);
        if (coverage < 0) continue;
        a = coverage * s / 255;
      }
      if (mask) a = MaskAt(mask, int64_t(i) + maskDx, int64_t(j) + maskDy) * a / 255;
      // Strength enters twice, since a already contains s: opacity 128 on a full, unmasked pixel
      // gives 128 * 128 / 255 = 64. A dithered pixel has s = 255, so p equals a.
      const int p = a * s / 255;

      // 1-bit pixels copy the bit at p >= 128 (at any p without blendAlpha).
      if (kOneBit ? (info->blendAlpha && p < 128) : p == 0) continue;
      // This reads the image being written. With srcDx = -1 and srcDy = 0 each pixel takes its
      // left neighbour, which this pass may have just changed, so at p = 255 one value spreads
      // along the row. Changing the visiting order changes the result.
      const Pixel v = dest->PixelGet(int(Wrap(int64_t(i) + srcDx, width)), int(Wrap(int64_t(j) + srcDy, height)));
      auto* tile = dest->TileGet(i >> kShift, j >> kShift);
      if (info->blendAlpha) {
        if (!tile) {
          if (v.v == 0) continue;
          tile = dest->TileAllocNC(i >> kShift, j >> kShift);
          if (!tile) continue;
        }
      } else if (!tile) {
        continue;
      }
      const int tx = i & kMask, ty = j & kMask;
      if constexpr (kOneBit) {
        tile->PixelSetNC(tx, ty, TBpp1(v.v & 1));
      } else {
        const int old = tile->PixelGetNC(tx, ty).v;
        tile->PixelSetNC(tx, ty, TBpp8(uint8_t(p == 255 ? v.v : (v.v * p + old * (255 - p)) / 255)));
      }
    }
  }
  return true;
}

// One smudged 32-bit pixel (see the header).
inline void Smudge32(TBpp32& pixel, const TBpp32& src, int g, const CCircleInfo<TBpp32>& info, bool protectAlpha) {
  if (!info.blendAlpha) return;
  if (protectAlpha) {
    const uint8_t alpha = pixel.a;
    PixelSetDA(&pixel, &src, uint8_t(g));
    pixel.a = alpha;
    return;
  }
  // A and D are the two alphas times 255, and W is 255 times the combined source-over alpha. For
  // src.a = 255, g = 128 and pixel.a = 255, sa is 128 and W is 65025; a channel of 100 moving
  // toward 200 becomes 9766500 / 65025 = 150.
  const int A = src.a * g;
  const int sa = int(Div255(uint32_t(A)));
  const int D = 255 * pixel.a;
  const int da = int(Div255(uint32_t(D)));
  // Equality means that both weighted alphas are zero, which would make W a zero divisor; the
  // pixel is already transparent and stays as it is.
  if (A + D == sa * da) return;
  const int W = A + D - sa * da;
  auto mix = [&](uint8_t& c, uint8_t s) {
    if (c != s) c = uint8_t((c * (255 - sa) * da + s * A) / W);
  };
  mix(pixel.b, src.b);
  mix(pixel.g, src.g);
  mix(pixel.r, src.r);
  // Alpha is interpolated, not composited, so a transparent source can lower it: 255 with src.a =
  // 0 and g = 128 becomes 127.
  pixel.a = uint8_t(Div255(uint32_t(src.a * g + pixel.a * (255 - g))));
}

template <class Tile, class Pixel>
bool FingerT(Tile* dest, const CImageTile8* mask, const Tile* source, int lastX, int lastY, int maskDx, int maskDy,
             double x, double y, double r, const CCircleInfo<Pixel>* info, bool protectAlpha) {
  constexpr bool kEightBit = std::is_same_v<Pixel, TBpp8>;
  TClipFillInfo clip;
  if (!dest || !info || !CircleBox(dest->Width(), dest->Height(), x, y, r, clip)) return false;
  if (!source || source->Width() <= 0 || source->Height() <= 0) return false;
  const TCircleGeometry g(*info, x, y, r, 8, true);
  const bool fade = info->fade && !g.fade.empty();
  // Up to r = 3 radiusSq is at most 576, and dividing by 256 would leave 2 or less, too coarse for
  // a fade. Small circles therefore use the undivided squares: r = 3 and d2 = 144 give index 144 *
  // 12 / 576 = 3.
  const int64_t fadeDivisor = g.small ? g.radiusSq : g.radiusSq / 256;
  // The offset leads back to the previous position: lastX = 40 and x = 45.7 give -5, so each pixel
  // reads five columns to its left.
  const int64_t dx = int64_t(lastX) - int64_t(x), dy = int64_t(lastY) - int64_t(y);
  const int64_t srcW = source->Width(), srcH = source->Height();

  std::vector<Pixel> row(size_t(clip.w));
  std::vector<TBpp8> maskRow(size_t(clip.w));
  for (int j = clip.y; j < clip.y + clip.h; ++j) {
    const int64_t my = int64_t(j) + maskDy;
    if (mask && (my < 0 || my >= mask->Height())) continue;
    ReadTileSpan(*dest, clip.x, j, clip.w, row.data());
    // The span may begin or end outside the mask; those columns are rejected by the mx test before
    // their entries are used.
    if (mask) ReadTileSpan(*mask, clip.x + maskDx, int(my), clip.w, maskRow.data());
    const int64_t sy = std::clamp<int64_t>(int64_t(j) + dy, 0, srcH - 1);
    bool changed = false;
    for (int i = clip.x; i < clip.x + clip.w; ++i) {
      Pixel& pixel = row[size_t(i - clip.x)];
      if constexpr (kEightBit)
        if (info->above && pixel.v == 255) continue;
      int strength = info->alpha;
      TCover cover = g.small ? TCover::sample : TCover::full;
      if (fade) {
        const int64_t ex = g.cx - (8 * int64_t(i) + 4), ey = g.cy - (8 * int64_t(j) + 4);
        const int64_t d2 = ex * ex + ey * ey;
        if (d2 >= g.radiusSq) continue;
        int64_t index = 0;
        if (fadeDivisor != 0) index = (g.small ? d2 : d2 / 256) * g.fadeCount / fadeDivisor;
        strength = g.FadeAt(index);
        if (strength == 0) continue;
      } else if (!g.small) {
        cover = CornerClass(8 * int64_t(i) - g.cx, 8 * int64_t(j) - g.cy, 8, g.radiusSq, g.innerSq);
        if (cover == TCover::none) continue;
      }
      if (mask) {
        const int64_t mx = int64_t(i) + maskDx;
        if (mx < 0 || mx >= mask->Width()) continue;
        const int m = maskRow[size_t(i - clip.x)].v;
        if (m == 0) continue;
        // The + 1 lets a mask value of 255 keep the strength unchanged, as in 255 * 101 / 256 =
        // 100; a mask value of 128 turns 100 into 50.
        strength = m * (strength + 1) / 256;
      }
      const Pixel src = source->PixelGet(int(std::clamp<int64_t>(int64_t(i) + dx, 0, srcW - 1)), int(sy));
      if (cover == TCover::sample) {
        const int coverage = g.EdgeCoverage(*info, i, j);
        if (coverage < 0) continue;
        strength = coverage * strength / 255;
      }
      if constexpr (kEightBit) {
        if (info->dither) {
          // Unlike in StampT, the threshold sees the strength after mask and coverage, so a weak
          // mask thins out the dots instead of dimming them.
          if (DitherTableGet(i, j) > strength) continue;
          strength = 255;
        }
        pixel.v = uint8_t(Div255(uint32_t(src.v * strength + pixel.v * (255 - strength))));
      } else {
        Smudge32(pixel, src, strength, *info, protectAlpha);
      }
      changed = true;
    }
    // The whole span goes back, with skipped pixels holding the values read above; a row in which
    // no pixel got through is not written.
    if (changed) WriteTileSpan(*dest, clip.x, j, clip.w, row.data());
  }
  return true;
}

}  // namespace

bool FillCircleStamp(CImageTile8* dest, const CImageTile8* mask, int maskDx, int maskDy, double x, double y, double r,
                     const CCircleInfo<TBpp8>* info, int srcDx, int srcDy) {
  return StampT(dest, mask, maskDx, maskDy, x, y, r, info, srcDx, srcDy);
}

bool FillCircleStamp(CImageTile1* dest, const CImageTile8* mask, int maskDx, int maskDy, double x, double y, double r,
                     const CCircleInfo<TBpp1>* info, int srcDx, int srcDy) {
  return StampT(dest, mask, maskDx, maskDy, x, y, r, info, srcDx, srcDy);
}

bool FillCircleFinger32(CImageTile32* dest, const CImageTile8* mask, const CImageTile32* source, int lastX, int lastY,
                        int maskDx, int maskDy, double x, double y, double r, const CCircleInfo<TBpp32>* info,
                        bool protectAlpha) {
  return FingerT(dest, mask, source, lastX, lastY, maskDx, maskDy, x, y, r, info, protectAlpha);
}

bool FillCircleFinger8(CImageTile8* dest, const CImageTile8* mask, const CImageTile8* source, int lastX, int lastY,
                       int maskDx, int maskDy, double x, double y, double r, const CCircleInfo<TBpp8>* info) {
  // The false is never read, because the 8-bit branch has no alpha to protect.
  return FingerT(dest, mask, source, lastX, lastY, maskDx, maskDy, x, y, r, info, false);
}

}  // namespace neet
