/*
 * Fills polygons on a 32-bit image, one scan row at a time, and tests whether points lie inside
 * them. Vertex lists become a pooled edge list in FillOne or FillMany, FillSpan cuts the row range
 * to the image, and FillRows passes each row with its nearby edges to a PlainRowFiller. The filler
 * collects the crossings of the sample line, turns them into spans and either draws these directly
 * or gathers them in a coverage buffer that must be zero again before the next row. The
 * CPolygonMisc row functions use the same filler on a single row, with a buffer supplied by the
 * caller where one is needed.
 */
#include "engine/draw/polygon_fill.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/draw/polygon_rows.h"
#include "engine/image/blend_ops.h"

namespace neet {

namespace {

using polygon_detail::CeilInt;
using polygon_detail::CPolygonRows;
using polygon_detail::FloorInt;
using polygon_detail::ForEachBandRow;
using polygon_detail::TRowExtent;

// Composites the colour at coverage v (1..255) onto a pixel: the colour
// itself where both are full, a transparent pixel takes the colour with its
// alpha scaled by v, an opaque pixel the normal blend, any other the
// destination-alpha blend.
inline void CompositeCoverage(TBpp32* p, const TBpp32& c, int v) {
  if (c.a == 255 && v == 255) {
    *p = c;
  } else if (p->a == 0) {
    *p = c;
    // A colour alpha of 200 at coverage 128 gives 200 * 128 / 255 = 100.
    if (v != 255) p->a = uint8_t(c.a * v / 255);
  } else if (p->a == 255) {
    PixelSet(p, &c, uint8_t(v));
  } else {
    PixelSetDA(p, &c, uint8_t(v));
  }
}

// Row fillers of one fill on a plain 32-bit image.
class PlainRowFiller {
 public:
  // Borrows the image, the rows and the info, which must outlive the filler. The callers check img
  // and info for null, since the row methods use them unchecked.
  PlainRowFiller(CImage32* img, CPolygonRows& rows, TBpp32 colour, uint8_t opacity, CPolygonInfo* info)
      : m_img(img), m_rows(rows), m_colour(colour), m_opacity(opacity), m_info(info) {}

  // Even-odd, one sample per row: spans straight onto the image.
  void EvenOdd(int y, const CPolySides& band) {
    CScanCrossings& line = m_rows.Line(0);
    // The epsilon shifts the sample line off vertices that sit exactly on y + 0.5.
    line.Collect(band, y + 0.5 + kScanEpsilon);
    // Spans are made from pairs of crossings, and an odd count would leave one without a partner.
    if (line.Empty() || line.Odd()) return;
    line.ForEachSpan(false, [&](double x0, double x1) {
      DrawOnImage(x0, x1, y, m_opacity);
      AddClampedEnds(x0, x1, y);
    });
  }

  // Non-zero, one sample per row. At opacity 255 the spans go straight onto
  // the image; below it they go into buffer row 0, so that a pixel covered
  // by two spans is blended once.
  void NonZero(int y, const CPolySides& band) {
    CScanCrossings& line = m_rows.Line(0);
    line.Collect(band, y + 0.5 + kScanEpsilon);
    if (line.Empty() || line.Odd()) return;
    const bool direct = m_opacity == 255;
    TRowExtent extent;
    line.ForEachSpan(true, [&](double x0, double x1) {
      if (direct) {
        DrawOnImage(x0, x1, y, 255);
      } else {
        // The opacity goes into the coverage bytes here, so the later blend takes v alone and must
        // not scale by the opacity again.
        m_rows.DrawCoverage(0, x0, x1, m_opacity, m_info->antiAlias, extent);
      }
      AddClampedEnds(x0, x1, y);
    });
    // With no extent nothing was written to the buffer, so there is nothing to composite or clear.
    if (direct || !extent.any) return;
    TBpp32* row = m_img->PixelAddress(0, y);
    int first, last;
    m_rows.Flush(extent, 1, first, last, [&](int x, int v) {
      // The row is tested inside the callback rather than before Flush, so that the buffer is
      // still cleared when the image has no such row.
      if (row && x < m_img->Width()) PixelSetDA(&row[x], &m_colour, uint8_t(v));
    });
  }

  void OverSampled(int y, const CPolySides& band, bool nonZero) {
    TBpp32* row = m_img->PixelAddress(0, y);
    const int width = m_img->Width();
    // Takes the dirty area and the opacity itself, so no AddClampedEnds call is needed, and v
    // arrives with the opacity included.
    m_rows.OverSampled(y, band, nonZero, m_info->antiAlias, m_opacity, true, m_info->dirty, [&](int x, int v) {
      if (row && x < width) CompositeCoverage(&row[x], m_colour, v);
    });
  }

 private:
  void DrawOnImage(double x0, double x1, int y, uint8_t opacity) {
    if (m_info->antiAlias) {
      m_img->DrawXLineAA(x0, x1, y, m_colour, opacity);
    } else {
      int first, last;
      // Without anti-aliasing the fractional ends are first reduced to whole pixel columns.
      HardSpanPixels(x0, x1, first, last);
      m_img->DrawXLine(first, last, y, m_colour, opacity);
    }
  }
  void AddClampedEnds(double x0, double x1, int y) {
    // The ends are rounded outwards after clamping so that partly covered pixels are included: a
    // span -3.2..7.4 on row 5 adds (0, 5) and (8, 5).
    m_info->dirty.Add(FloorInt(std::max(0.0, x0)), y);
    m_info->dirty.Add(CeilInt(std::min(double(m_img->Width()), x1)), y);
  }

  CImage32* m_img;
  CPolygonRows& m_rows;
  TBpp32 m_colour;
  uint8_t m_opacity;
  CPolygonInfo* m_info;
};

bool FillRows(CImage32* img, const CPolySides& sides, TBpp32 colour, uint8_t opacity, CPolygonInfo* info, int y0,
              int y1, bool nonZero) {
  if (!img || !info) return false;
  CPolygonRows rows;
  // The buffer is prepared for every fill, including the plain even-odd one that does not use it,
  // so a failure here stops the fill before any pixel changes.
  if (!rows.Prepare(img->Width())) return false;
  PlainRowFiller filler(img, rows, colour, opacity, info);
  ForEachBandRow(sides, y0, y1, info->skipOddRows, [&](int y, const CPolySides& band) {
    // Oversampling is decided first because its filler handles both rules, while the single-sample
    // fillers handle one each.
    if (info->overSample)
      filler.OverSampled(y, band, nonZero);
    else if (nonZero)
      filler.NonZero(y, band);
    else
      filler.EvenOdd(y, band);
  });
  return true;
}

// The rows trunc(min y) − 1 .. trunc(max y) + 1 cut to the image; false when
// they miss it.
bool FillSpan(CImage32* img, const CPolySides& sides, int minY, int maxY, TBpp32 colour, uint8_t opacity,
              CPolygonInfo* info, bool nonZero) {
  if (!img) return false;
  // The extra row on each side allows for the truncation of the bounds. With minY = 10, maxY = 20
  // and a height of 15, the rows are 9..14.
  const int y0 = std::max(minY - 1, 0);
  int y1 = maxY + 1;
  // Bounds still at their INT_MAX and INT_MIN starting values also end here, as y0 is then far
  // below the image.
  if (y0 >= img->Height() || y1 < 0) return false;
  y1 = std::min(y1, img->Height() - 1);
  return FillRows(img, sides, colour, opacity, info, y0, y1, nonZero);
}

bool FillOne(CImage32* img, const std::vector<CVector2<double>>& poly, TBpp32 colour, uint8_t opacity,
             CPolygonInfo* info, bool nonZero) {
  if (!img || poly.size() < 3) return false;
  CPolySides sides;
  int minY = INT_MAX, maxY = INT_MIN;
  AddPolygonSides(sides, poly, img->Height(), minY, maxY);
  return FillSpan(img, sides, minY, maxY, colour, opacity, info, nonZero);
}

bool FillMany(CImage32* img, const std::vector<std::vector<CVector2<double>>>& polys, TBpp32 colour, uint8_t opacity,
              CPolygonInfo* info, bool nonZero) {
  if (!img || polys.empty()) return false;
  // Every polygon is checked before the first edge is added, so one short list rejects the whole
  // shape.
  for (const auto& poly : polys)
    if (poly.size() < 3) return false;
  CPolySides sides;
  int minY = INT_MAX, maxY = INT_MIN;
  // One shared list lets the fill rule see all contours together: under the non-zero rule an inner
  // contour wound the opposite way sums to 1 - 1 = 0 and cuts a hole.
  for (const auto& poly : polys) AddPolygonSides(sides, poly, img->Height(), minY, maxY);
  return FillSpan(img, sides, minY, maxY, colour, opacity, info, nonZero);
}

// A private edge list of the closed polygon with side information.
void BuildSides(const std::vector<CVector2<double>>& poly, CPolySides& sides) {
  const size_t n = poly.size();
  // The last vertex is joined back to vertex 0, so callers need not repeat the first point.
  for (size_t i = 0; i < n; ++i) sides.Add(&poly[i], &poly[i + 1 < n ? i + 1 : 0]);
  // Has to follow the last Add, since the crossings are collected from edges whose side
  // information is complete.
  sides.CalcSideInfo();
}

bool InsideTest(const std::vector<CVector2<double>>& poly, int x, int y, bool nonZero) {
  if (poly.size() < 3) return false;
  CPolySides sides;
  BuildSides(poly, sides);
  CScanCrossings line;
  // The line runs at y itself, not at the row centre y + 0.5 used by the fills, so the answer
  // concerns the point (x, y) and can differ from whether that pixel gets painted.
  line.Collect(sides, y + kScanEpsilon);
  if (line.Empty() || line.Odd()) return false;
  const int n = line.Count();
  if (!nonZero) {
    // Crossings at 2, 5, 8 and 11 give the intervals 2..5 and 8..11: x = 5 is inside, x = 6 is
    // not.
    for (int i = 0; i + 1 < n; i += 2)
      if (line[i].x <= x && x <= line[i + 1].x) return true;
    return false;
  }
  int winding = 0;
  for (int l = 1; l < n; ++l) {
    // The sum belongs to the gap between crossings l - 1 and l. Windings +1, +1, -1, -1 at 0, 4, 6
    // and 10 give 1, 2, 1, so x = 5 is inside, though the even-odd rule leaves it out.
    winding += line[l - 1].winding;
    // Gaps of zero width are skipped; otherwise a point lying on two coincident crossings would
    // count as inside.
    if (winding != 0 && line[l - 1].x != line[l].x && line[l - 1].x <= x && x <= line[l].x) return true;
  }
  return false;
}

}  // namespace

bool CPolygonMisc::InEdge(const CVector2<double>* a, const CVector2<double>* b, int y, int height) {
  return EdgeMeetsBand(*a, *b, y, height);
}

bool CPolygonMisc::DrawXLine(CImage32* img, int x0, int x1, int y, TBpp32 colour, uint8_t opacity) {
  const int lo = std::min(x0, x1), hi = std::max(x0, x1);
  // The unsigned cast makes a negative y very large, so one comparison rejects rows above and
  // below the image.
  if (!img || unsigned(y) >= unsigned(img->Height()) || hi < 0 || lo >= img->Width()) return false;
  TBpp32* row = img->PixelAddressNC(0, y);
  // Both ends are inclusive, hence the limit of Width() - 1.
  const int end = std::min(hi, img->Width() - 1);
  for (int x = std::max(lo, 0); x <= end; ++x) PixelSetDA(&row[x], &colour, opacity);
  return true;
}

bool CPolygonMisc::DrawXLineAA(CImage32* img, double x0, double x1, int y, TBpp32 colour, uint8_t opacity) {
  const double lo = std::min(x0, x1), hi = std::max(x0, x1);
  // The column tests are negated so that a NaN reaching them is rejected as well.
  if (!img || unsigned(y) >= unsigned(img->Height()) || !(hi >= 0) || !(lo < img->Width())) return false;
  // The ends are clipped to the row before their coverage is measured.
  const TAASpan span = MeasureAASpan(img->Width(), lo, hi);
  // A span within one pixel has a single coverage value instead of two end values: opacity 128
  // with cover 127 gives 128 * 127 / 255 = 63.
  if (span.single) {
    img->PixelSetDA(span.first, y, colour, uint8_t(opacity * span.singleCover / 255));
    return true;
  }
  TBpp32* row = img->PixelAddressNC(0, y);
  for (int x = span.first; x <= span.last; ++x) PixelSetDA(&row[x], &colour, uint8_t(span.Cover(x, opacity)));
  return true;
}

bool CPolygonMisc::RangePolygon(const std::vector<CVector2<double>>& poly, int x, int y) {
  if (poly.size() < 3) return false;
  for (size_t i = 0; i + 1 < poly.size(); ++i) {
    const CVector2<double>& a = poly[i];
    const CVector2<double>& b = poly[i + 1];
    // A loose range test, not an inside test: for the triangle (0, 0), (10, 0), (0, 10) the point
    // (5, 50) passes on the first edge's x range alone.
    if (std::min(a.x, b.x) < x && x < std::max(a.x, b.x)) return true;
    if (std::min(a.y, b.y) < y && y < std::max(a.y, b.y)) return true;
  }
  return false;
}

bool CPolygonMisc::InsidePolygon(const std::vector<CVector2<double>>& poly, int x, int y) {
  return InsideTest(poly, x, y, false);
}

bool CPolygonMisc::InsidePolygonNZ(const std::vector<CVector2<double>>& poly, int x, int y) {
  return InsideTest(poly, x, y, true);
}

void CPolygonMisc::Fill(CImage32* img, int y, TBpp32 colour, uint8_t opacity, CPolygonInfo* info,
                        const CPolySides& band) {
  if (!img || !info) return;
  // Left without a buffer on purpose, as EvenOdd draws straight onto the image; a filler that
  // writes coverage needs Prepare or UseBuffer first.
  CPolygonRows rows;
  PlainRowFiller(img, rows, colour, opacity, info).EvenOdd(y, band);
}

namespace {

// Runs one buffered row filler in the caller's buffer.
template <class Row>
void WithCallerBuffer(CImage8& buffer, CImage32* img, TBpp32 colour, uint8_t opacity, CPolygonInfo* info, Row&& row) {
  if (!img || !info) return;
  CPolygonRows rows;
  // If the buffer cannot be used, the row is left undrawn and the caller is not told, as these
  // functions return nothing.
  if (!rows.UseBuffer(buffer, img->Width())) return;
  PlainRowFiller filler(img, rows, colour, opacity, info);
  row(filler);
}

}  // namespace

void CPolygonMisc::FillNZ(CImage32* img, CImage8& buffer, int y, TBpp32 colour, uint8_t opacity, CPolygonInfo* info,
                          const CPolySides& band) {
  WithCallerBuffer(buffer, img, colour, opacity, info, [&](PlainRowFiller& f) { f.NonZero(y, band); });
}

void CPolygonMisc::FillOS(CImage32* img, CImage8& buffer, int y, TBpp32 colour, uint8_t opacity, CPolygonInfo* info,
                          const CPolySides& band) {
  // The flag picks the rule: false for even-odd here, true in FillNZOS.
  WithCallerBuffer(buffer, img, colour, opacity, info, [&](PlainRowFiller& f) { f.OverSampled(y, band, false); });
}

void CPolygonMisc::FillNZOS(CImage32* img, CImage8& buffer, int y, TBpp32 colour, uint8_t opacity, CPolygonInfo* info,
                            const CPolySides& band) {
  WithCallerBuffer(buffer, img, colour, opacity, info, [&](PlainRowFiller& f) { f.OverSampled(y, band, true); });
}

bool FillPolygon(CImage32* img, const CPolySides& sides, TBpp32 colour, uint8_t opacity, CPolygonInfo* info, int y0,
                 int y1) {
  // y0 and y1 are passed on as given; the cut to the image in FillSpan applies only to the forms
  // that take vertices. A null img or info gives false.
  return FillRows(img, sides, colour, opacity, info, y0, y1, false);
}

bool FillPolygon(CImage32* img, const std::vector<CVector2<double>>& poly, TBpp32 colour, uint8_t opacity,
                 CPolygonInfo* info) {
  return FillOne(img, poly, colour, opacity, info, false);
}

bool FillPolygon(CImage32* img, const std::vector<std::vector<CVector2<double>>>& polys, TBpp32 colour, uint8_t opacity,
                 CPolygonInfo* info) {
  return FillMany(img, polys, colour, opacity, info, false);
}

bool FillPolygonNZ(CImage32* img, const CPolySides& sides, TBpp32 colour, uint8_t opacity, CPolygonInfo* info, int y0,
                   int y1) {
  // The non-zero forms share all their code with the even-odd ones and differ only in this last
  // flag.
  return FillRows(img, sides, colour, opacity, info, y0, y1, true);
}

bool FillPolygonNZ(CImage32* img, const std::vector<CVector2<double>>& poly, TBpp32 colour, uint8_t opacity,
                   CPolygonInfo* info) {
  return FillOne(img, poly, colour, opacity, info, true);
}

bool FillPolygonNZ(CImage32* img, const std::vector<std::vector<CVector2<double>>>& polys, TBpp32 colour,
                   uint8_t opacity, CPolygonInfo* info) {
  return FillMany(img, polys, colour, opacity, info, true);
}

}  // namespace neet
