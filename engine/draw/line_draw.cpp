/*
 * Draws lines by walking the longer axis one pixel at a time and stepping the other by the slope.
 * Each call first clips its ends to the image, which also settles the major axis and whether the
 * ends were exchanged. The loops then work in (u, v), and PutAlong turns these back into x and y
 * for the pixel write. DrawLine steps in doubles, DrawLineAA in 16.16 integers, and DrawLineAA2
 * runs DrawLineAA twice.
 */
#include "engine/draw/line_draw.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "engine/draw/polygon_sides.h"
#include "engine/draw/polygon_tile_fill.h"
#include "engine/image/image32.h"
#include "engine/image/image_view.h"
#include "engine/image/rect.h"
#include "engine/image/span_fill.h"
#include "engine/image/tiled_image.h"

namespace neet {

namespace {

template <class T>
inline void PutPixel(T* img, int x, int y, typename T::Pixel colour, int m) {
  // m must not exceed 255, since it is narrowed to a byte below.
  if (m <= 0) return;
  if constexpr (TiledImage<T>)
    TilePixelSetDA(*img, x, y, colour, uint8_t(m));
  else
    img->PixelSetDA(x, y, colour, uint8_t(m));
}

// Writes the pixel at major position u and minor position v.
template <class T>
inline void PutAlong(T* img, bool xMajor, int u, int v, typename T::Pixel colour, int m) {
  if (xMajor)
    PutPixel(img, u, v, colour, m);
  else
    PutPixel(img, v, u, colour, m);
}

inline int Trunc(double v) { return CScanCrossings::ScanTrunc(v); }

// Changes the ends in place. NaN and infinities are refused before ClipLine, and a null image
// gives false.
template <class T>
bool ClipToImage(T* img, double& x0, double& y0, double& x1, double& y1, bool& swapped, bool& xMajor) {
  if (!img || !std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) return false;
  const NRECT rect(0, 0, img->Width(), img->Height());
  return ClipLine(x0, y0, x1, y1, &rect, &swapped, &xMajor);
}

}  // namespace

template <class T>
bool DrawLine(T* img, double x0, double y0, double x1, double y1, typename T::Pixel colour, uint8_t opacity) {
  bool swapped, xMajor;
  if (!ClipToImage(img, x0, y0, x1, y1, swapped, xMajor)) return false;
  // u is the major axis, v the minor one.
  const double u0 = xMajor ? x0 : y0, u1 = xMajor ? x1 : y1;
  const double v0 = xMajor ? y0 : x0, v1 = xMajor ? y1 : x1;
  // Ends with the same major coordinate would divide by zero; step 0 then draws the single
  // position.
  const double step = u1 != u0 ? (v1 - v0) / (u1 - u0) : 0.0;
  const int n = Trunc(u1) + 1 - Trunc(u0);
  int u = Trunc(u0 + 0.5);
  double v = v0;
  // floor rounds negative positions down as well: v = −0.7 gives row −1, which is dropped, where
  // plain truncation would pull it into row 0.
  for (int i = 0; i < n; ++i, ++u, v += step) PutAlong(img, xMajor, u, Trunc(std::floor(v + 0.5)), colour, opacity);
  return true;
}

template <class T>
bool DrawLineAA(T* img, double x0, double y0, uint8_t a0, double x1, double y1, uint8_t a1, typename T::Pixel colour) {
  bool swapped, xMajor;
  if (!ClipToImage(img, x0, y0, x1, y1, swapped, xMajor)) return false;
  // The ramp stays attached to the ends as the caller gave them.
  const int64_t aStart = swapped ? a1 : a0;
  const int64_t aEnd = swapped ? a0 : a1;
  const int64_t u0 = Trunc(xMajor ? x0 : y0), u1 = Trunc(xMajor ? x1 : y1);
  const int64_t v0 = Trunc(xMajor ? y0 : x0), v1 = Trunc(xMajor ? y1 : x1);
  int64_t dv = 0, da = 0;
  if (u1 != u0) {
    // Scaling comes before the division to keep the fraction, in 64 bits so the product fits. From
    // (0,0) to (4,1), dv is 16384, a quarter row per step.
    dv = (v1 - v0) * 65536 / (u1 - u0);
    da = (aEnd - aStart) * 65536 / (u1 - u0);
  }
  int64_t v = v0 * 65536;
  int64_t a = aStart * 65536;
  const int64_t steps = (u1 > u0 ? u1 - u0 : u0 - u1) + 1;
  for (int64_t k = 0; k < steps; ++k, v += dv, a += da) {
    const int opacity = int(a >> 16);
    // The shift and mask round down together, so v = −32768 means row −1 with fraction 128. At
    // fraction 128, opacity 200 splits into 99 and 100.
    const int f = int((v >> 8) & 255);
    const int vi = int(v >> 16);
    const int u = int(u0 + k);
    PutAlong(img, xMajor, u, vi, colour, opacity * (255 - f) / 255);
    PutAlong(img, xMajor, u, vi + 1, colour, opacity * f / 255);
  }
  return true;
}

template <class T>
bool DrawLineAA2(T* img, double x0, double y0, double x1, double y1, typename T::Pixel colour, uint8_t opacity) {
  // Truncating before the first pass gives both passes the same whole-pixel ends, so the second is
  // an exact one-pixel shift.
  x0 = std::trunc(x0);
  y0 = std::trunc(y0);
  x1 = std::trunc(x1);
  y1 = std::trunc(y1);
  const bool first = DrawLineAA(img, x0, y0, opacity, x1, y1, opacity, colour);
  // This must choose the major axis as ClipLine does, ties included, or the second pass would
  // slide along the line instead of widening it.
  if (std::fabs(x0 - x1) > std::fabs(y0 - y1)) {
    y0 += 1;
    y1 += 1;
  } else {
    x0 += 1;
    x1 += 1;
  }
  // Kept in its own variable so that this pass runs even when the first one drew.
  const bool second = DrawLineAA(img, x0, y0, opacity, x1, y1, opacity, colour);
  return first || second;
}

// The template bodies live here, so a new target type needs its own line in the list below to
// link.
#define ZARNIP_LINE_DRAW(T)                                                                    \
  template bool DrawLine<T>(T*, double, double, double, double, T::Pixel, uint8_t);            \
  template bool DrawLineAA<T>(T*, double, double, uint8_t, double, double, uint8_t, T::Pixel); \
  template bool DrawLineAA2<T>(T*, double, double, double, double, T::Pixel, uint8_t);

ZARNIP_LINE_DRAW(CImage32)
ZARNIP_LINE_DRAW(CImageViewWin32)
ZARNIP_LINE_DRAW(CImageTile32)
ZARNIP_LINE_DRAW(CImageTile8)
ZARNIP_LINE_DRAW(CImageTile1)

#undef ZARNIP_LINE_DRAW

}  // namespace neet
