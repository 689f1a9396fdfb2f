/*
 * Polygons are filled on tiled images row by row, under the even-odd or the non-zero rule. The
 * overloads taking vertices pool their edges, derive a row range and pass both on; the edge-list
 * overloads take the range from the caller. All of them end in FillTileRows, which either draws
 * spans straight onto the image or averages four sub-scanlines in a coverage buffer and writes the
 * result pixel by pixel.
 */
#include "engine/draw/polygon_tile_fill.h"

#include <algorithm>
#include <climits>

#include "engine/draw/polygon_rows.h"

namespace neet {

namespace {

using polygon_detail::CeilInt;
using polygon_detail::CPolygonRows;
using polygon_detail::FloorInt;
using polygon_detail::ForEachBandRow;

template <class T>
bool FillTileRows(T* img, const CPolySides& sides, typename T::PixelType colour, uint8_t opacity, CPolygonInfo* info,
                  int y0, int y1, bool nonZero) {
  if (!img || !info) return false;
  CPolygonRows rows;
  if (!rows.Prepare(img->Width())) return false;
  const double width = img->Width();
  ForEachBandRow(sides, y0, y1, info->skipOddRows, [&](int y, const CPolySides& band) {
    if (info->overSample) {
      // The writer is bound to one row, hence a new one each time. The value v already includes
      // the opacity: at opacity 200, a pixel fully covered on three of four sub-scanlines gets 600
      // >> 2 = 150.
      CTileRowWriter<T> writer(*img, y, colour);
      rows.OverSampled(y, band, nonZero, info->antiAlias, opacity, false, info->dirty,
                       [&](int x, int v) { writer.Write(x, uint8_t(v)); });
      return;
    }
    CScanCrossings& line = rows.Line(0);
    line.Collect(band, y + kScanEpsilon);
    // An odd count leaves a crossing without a partner, so the whole row is left out, under the
    // non-zero rule too.
    if (line.Empty() || line.Odd()) return;
    line.ForEachSpan(nonZero, [&](double x0, double x1) {
      const double c0 = std::max(0.0, x0), c1 = std::min(width, x1);
      if (!(c0 < c1)) return;  // nothing of the span on the image
      if (info->antiAlias) {
        img->DrawXLineAA(c0, c1, y, colour, opacity);
      } else {
        // The pixels of the whole span, then cut by the image: a span that
        // ends just inside the left edge must pick the same pixels as it
        // would in a wider image (clamping its start to 0 first would add
        // pixel 0).
        int from, to;
        // With x0 = -0.8 and x1 = 0.3 both from and to become -1, and the cut leaves nothing to
        // draw. Clamping x0 to 0 first would have given pixel 0.
        HardSpanPixels(x0, x1, from, to);
        from = std::max(from, 0);
        to = std::min(to, img->Width() - 1);
        if (from > to) return;
        img->DrawXLine(from, to, y, colour, opacity);
      }
      // Reached only by spans that were drawn, and taken from the clamped ends, so parts beyond
      // the left or right edge do not widen the rectangle.
      info->dirty.Add(FloorInt(c0), y);
      info->dirty.Add(CeilInt(c1), y);
    });
  });
  return true;
}

// Rows from one above max(minY, 0) to one below min(maxY, height − 1).
template <class T>
bool FillTileSpan(T* img, const CPolySides& sides, int minY, int maxY, typename T::PixelType colour, uint8_t opacity,
                  CPolygonInfo* info, bool nonZero) {
  // For minY = -5, maxY = 20 and height 10 this gives top 0 and bottom 9, so rows -1 to 10 are
  // visited. The image must not be null here, as its height is read before FillTileRows tests the
  // pointer.
  const int top = std::max(minY, 0);
  const int bottom = std::min(maxY, img->Height() - 1);
  return FillTileRows(img, sides, colour, opacity, info, top - 1, bottom + 1, nonZero);
}

template <class T>
bool FillTileOne(T* img, const std::vector<CVector2<double>>& poly, typename T::PixelType colour, uint8_t opacity,
                 CPolygonInfo* info, bool nonZero) {
  if (!img || poly.size() < 3) return false;
  CPolySides sides;
  int minY = INT_MAX, maxY = INT_MIN;
  AddPolygonSides(sides, poly, img->Height(), minY, maxY);
  // Rows end at height - 1, so a polygon starting at minY = height already misses the image.
  if (std::max(minY, 0) >= img->Height() || maxY < 0) return false;
  return FillTileSpan(img, sides, minY, maxY, colour, opacity, info, nonZero);
}

}  // namespace

template <class T>
bool FillPolygon_(T* img, const CPolySides& sides, typename T::PixelType colour, uint8_t opacity, CPolygonInfo* info,
                  int y0, int y1) {
  return FillTileRows(img, sides, colour, opacity, info, y0, y1, false);
}

template <class T>
bool FillPolygon_(T* img, const std::vector<CVector2<double>>& poly, typename T::PixelType colour, uint8_t opacity,
                  CPolygonInfo* info) {
  return FillTileOne(img, poly, colour, opacity, info, false);
}

// Unlike the single-polygon overload, shapes wholly above or below the image are no failure here:
// with minY = 50 and height 10 the range runs from 49 to 10, no row is visited and the result is
// true, given an info and a row buffer.
template <class T>
bool FillPolygon_(T* img, const std::vector<std::vector<CVector2<double>>>& polys, typename T::PixelType colour,
                  uint8_t opacity, CPolygonInfo* info) {
  if (!img) return false;
  CPolySides sides;
  int minY = INT_MAX, maxY = INT_MIN;
  for (const auto& poly : polys)
    if (poly.size() >= 3) AddPolygonSides(sides, poly, img->Height(), minY, maxY);
  if (minY > maxY) return true;  // no member used
  return FillTileSpan(img, sides, minY, maxY, colour, opacity, info, false);
}

template <class T>
bool FillPolygonNZ_(T* img, const CPolySides& sides, typename T::PixelType colour, uint8_t opacity, CPolygonInfo* info,
                    int y0, int y1) {
  return FillTileRows(img, sides, colour, opacity, info, y0, y1, true);
}

template <class T>
bool FillPolygonNZ_(T* img, const std::vector<CVector2<double>>& poly, typename T::PixelType colour, uint8_t opacity,
                    CPolygonInfo* info) {
  return FillTileOne(img, poly, colour, opacity, info, true);
}

// The template bodies exist only in this source file, so each image type used elsewhere needs its
// explicit instantiation from this macro.
#define ZARNIP_POLYGON_TILE_FILLS(T)                                                                             \
  template bool FillPolygon_<T>(T*, const CPolySides&, T::PixelType, uint8_t, CPolygonInfo*, int, int);          \
  template bool FillPolygon_<T>(T*, const std::vector<CVector2<double>>&, T::PixelType, uint8_t, CPolygonInfo*); \
  template bool FillPolygon_<T>(T*, const std::vector<std::vector<CVector2<double>>>&, T::PixelType, uint8_t,    \
                                CPolygonInfo*);                                                                  \
  template bool FillPolygonNZ_<T>(T*, const CPolySides&, T::PixelType, uint8_t, CPolygonInfo*, int, int);        \
  template bool FillPolygonNZ_<T>(T*, const std::vector<CVector2<double>>&, T::PixelType, uint8_t, CPolygonInfo*);

ZARNIP_POLYGON_TILE_FILLS(CImageTile32)
ZARNIP_POLYGON_TILE_FILLS(CImageTile8)
ZARNIP_POLYGON_TILE_FILLS(CImageTile1)

#undef ZARNIP_POLYGON_TILE_FILLS

}  // namespace neet
