/*
 * Draws a line by stamping overlapping squares into an 8-bit or 1-bit tiled image. The segment is
 * cut to the image first, then a sample point walks along the rest, and the pixels of each square
 * are tested one by one because a square can still hang over the border. The template body lives
 * here, so the two instantiations at the end must match the extern declarations in the header.
 */
#include "engine/brush/pen_fills.h"

#include "engine/base/geometry.h"
#include "engine/draw/sample_count.h"
#include "engine/image/span_fill.h"

namespace neet {

template <class Target>
bool DrawLineDot(Target* target, double x0, double y0, double x1, double y1, int size,
                 typename Target::PixelType value, uint8_t alpha, const CImageTile8* mask, int maskDx, int maskDy) {
  if (!target) return false;
  const NRECT bounds(0, 0, target->Width(), target->Height());
  bool swapped = false, xMajor = true;
  if (!ClipLine(x0, y0, x1, y1, &bounds, &swapped, &xMajor)) return false;
  double len = Distance(x0 - x1, y0 - y1);
  // Any nonzero length avoids 0 / 0 here; both steps then come out as 0.
  if (len == 0.0) len = 0.1;
  // A fifth of a pixel per step.
  const double sx = (x1 - x0) / len / 5.0, sy = (y1 - y0) / len / 5.0;
  const double lo = xMajor ? x0 : y0, hi = xMajor ? x1 : y1;
  const bool writeZero = tile_detail::IsZeroPixel(value);
  double px = x0, py = y0;
  for (;;) {
    const int left = TruncToInt32(px), top = TruncToInt32(py);
    for (int k = 0; k < size; ++k) {
      const int y = top + k;
      for (int j = 0; j < size; ++j) {
        const int x = left + j;
        // A negative coordinate becomes a huge unsigned value, so one comparison rejects both
        // sides.
        if (unsigned(x) >= unsigned(bounds.w) || unsigned(y) >= unsigned(bounds.h)) continue;
        int c = alpha;
        if (mask) c = mask->PixelGet(x + maskDx, y + maskDy).v * alpha / 255;
        if (c == 0) continue;
        auto* tile = target->TileGet(x >> 7, y >> 7);
        if (!tile) {
          if (writeZero) continue;
          tile = target->TileAllocNC(x >> 7, y >> 7);
          if (!tile) continue;
        }
        tile->PixelSetDA(x & 127, y & 127, value, uint8_t(c));
      }
    }
    px += sx;
    py += sy;
    const double major = xMajor ? px : py;
    // A zero-length segment has lo equal to hi, so this test ends the loop after one stamp.
    if (!(lo < major && major < hi)) break;
  }
  return true;
}

template bool DrawLineDot<CImageTile8>(CImageTile8*, double, double, double, double, int, TBpp8, uint8_t,
                                       const CImageTile8*, int, int);
template bool DrawLineDot<CImageTile1>(CImageTile1*, double, double, double, double, int, TBpp1, uint8_t,
                                       const CImageTile8*, int, int);

}  // namespace neet
