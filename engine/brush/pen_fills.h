#pragma once
// The two span primitives of the plain brush kinds.
//
// DrawLineDot: the dot pen's line. The segment is clipped to the target along
// its major axis (ClipLine), then a size × size square whose top-left pixel
// is the truncated sample point is stamped every fifth of a pixel along it,
// from the first clipped end while the major coordinate lies strictly between
// the clipped ends (a zero-length segment stamps once). Each pixel is blended
// toward value with coverage alpha (times mask / 255 with a mask read at
// (pixel + maskDx, pixel + maskDy), 0 outside it or in a missing tile):
// 8-bit targets by the 8-bit blend, 1-bit targets set the bit to value where
// the coverage is at least 128. A pixel whose coverage is 0, or whose value
// is 0 and tile is missing, is left. False when the segment misses the target.
//
// FillCircle8Fast: the hard-edged span circle of large pens without
// anti-aliasing (FillCircle8Fast_Test of circle_fill.h): raise-only with
// `above`, else blended at alpha.
#include <cstdint>

#include "engine/draw/circle_fill.h"
#include "engine/image/tiled_image.h"

namespace neet {

template <class Target>
bool DrawLineDot(Target* target, double x0, double y0, double x1, double y1, int size,
                 typename Target::PixelType value, uint8_t alpha, const CImageTile8* mask, int maskDx, int maskDy);

extern template bool DrawLineDot<CImageTile8>(CImageTile8*, double, double, double, double, int, TBpp8, uint8_t,
                                              const CImageTile8*, int, int);
extern template bool DrawLineDot<CImageTile1>(CImageTile1*, double, double, double, double, int, TBpp1, uint8_t,
                                              const CImageTile8*, int, int);

inline bool FillCircle8Fast(CImageTile8* target, double x, double y, double r, const CCircleInfo<TBpp8>* request) {
  return FillCircle8Fast_Test(target, x, y, r, request);
}

}  // namespace neet
