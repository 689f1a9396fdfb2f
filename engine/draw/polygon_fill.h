#pragma once
// Polygon fills of plain 32-bit images, by the even-odd rule (FillPolygon)
// or the non-zero winding rule (FillPolygonNZ), hard-edged or anti-aliased,
// and the row fillers and point tests of CPolygonMisc.
//
// Sampling: one sample line per row at y + 0.5 + ε, or with oversampling the
// four sub-scanlines y + 0.125, 0.375, 0.625, 0.875 (+ ε) whose coverages are
// averaged (4 vertical levels). With anti-aliasing the span ends get
// fractional horizontal coverage in 1/255: (255 − trunc(frac(x0) × 255)) for
// the first pixel, trunc(frac(x1) × 255) for the last.
//
// A row whose sample line (any of its four, with oversampling) crosses the
// edges an odd number of times is left out; there is no limit on the number
// of crossings. The colour's own alpha always takes part: every blend
// multiplies it with the coverage-scaled opacity.
//
// Fills that need the row buffer (the non-zero fill below opacity 255 and the
// oversampled fills) draw each row's spans as coverage bytes into a CImage8 as
// wide as the image and 4 rows high, then composite every pixel once and
// clear the bytes they used, so pixels covered by two spans are blended once.
#include <cstdint>
#include <vector>

#include "engine/base/vector2.h"
#include "engine/draw/polygon_sides.h"
#include "engine/image/image32.h"
#include "engine/image/image8.h"
#include "engine/image/pixel.h"

namespace neet {

class CPolygonMisc {
 public:
  // The band test of CPolySides::AddInside on integer bounds.
  static bool InEdge(const CVector2<double>* a, const CVector2<double>* b, int y, int height);
  // Destination-alpha blend of colour at opacity over columns min .. max of
  // row y, clipped; false when nothing lies on the image.
  static bool DrawXLine(CImage32* img, int x0, int x1, int y, TBpp32 colour, uint8_t opacity);
  // Anti-aliased span between the fractional columns; same result.
  static bool DrawXLineAA(CImage32* img, double x0, double x1, int y, TBpp32 colour, uint8_t opacity);

  // True when, for some edge vertex[i] → vertex[i + 1] (i < n − 1; the
  // closing edge is not looked at), x lies strictly between the two x or y
  // strictly between the two y. False for fewer than 3 vertices.
  static bool RangePolygon(const std::vector<CVector2<double>>& poly, int x, int y);
  // Point tests on the sample line y + ε: true when x lies in a closed
  // inside interval. False for fewer than 3 vertices, no crossings or an odd
  // count.
  static bool InsidePolygon(const std::vector<CVector2<double>>& poly, int x, int y);
  static bool InsidePolygonNZ(const std::vector<CVector2<double>>& poly, int x, int y);

  // Row fillers: draw row y only. band holds the edges that can cross the row,
  // with CalcSideInfo done; buffer is the 4-row coverage buffer, all 0, and
  // is left all 0.
  static void Fill(CImage32* img, int y, TBpp32 colour, uint8_t opacity, CPolygonInfo* info, const CPolySides& band);
  static void FillNZ(CImage32* img, CImage8& buffer, int y, TBpp32 colour, uint8_t opacity, CPolygonInfo* info,
                     const CPolySides& band);
  static void FillOS(CImage32* img, CImage8& buffer, int y, TBpp32 colour, uint8_t opacity, CPolygonInfo* info,
                     const CPolySides& band);
  static void FillNZOS(CImage32* img, CImage8& buffer, int y, TBpp32 colour, uint8_t opacity, CPolygonInfo* info,
                       const CPolySides& band);
};

// Even-odd fill of rows y0 .. y1 (inclusive) of an edge list; the band list
// is rebuilt every 16 rows. False only when the row buffer cannot be had.
bool FillPolygon(CImage32* img, const CPolySides& sides, TBpp32 colour, uint8_t opacity, CPolygonInfo* info, int y0,
                 int y1);
// One polygon. False, nothing drawn, for fewer than 3 vertices or when the
// rows from trunc(min y) − 1 to trunc(max y) + 1 miss the image.
bool FillPolygon(CImage32* img, const std::vector<CVector2<double>>& poly, TBpp32 colour, uint8_t opacity,
                 CPolygonInfo* info);
// Several polygons filled as one shape (their edges pooled: overlaps become
// holes). False, nothing drawn, when any member has fewer than 3 vertices.
bool FillPolygon(CImage32* img, const std::vector<std::vector<CVector2<double>>>& polys, TBpp32 colour, uint8_t opacity,
                 CPolygonInfo* info);

// The same three by the non-zero winding rule.
bool FillPolygonNZ(CImage32* img, const CPolySides& sides, TBpp32 colour, uint8_t opacity, CPolygonInfo* info, int y0,
                   int y1);
bool FillPolygonNZ(CImage32* img, const std::vector<CVector2<double>>& poly, TBpp32 colour, uint8_t opacity,
                   CPolygonInfo* info);
bool FillPolygonNZ(CImage32* img, const std::vector<std::vector<CVector2<double>>>& polys, TBpp32 colour,
                   uint8_t opacity, CPolygonInfo* info);

}  // namespace neet
