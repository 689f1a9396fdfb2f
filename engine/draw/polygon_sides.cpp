/*
 * Polygon outlines are turned here into edge lists, and edge lists into the sorted crossings of
 * one sample line. AddPolygonSides gathers the edges, CPolyBandWalker hands out those near the
 * current rows with their slopes computed, and CScanCrossings::Collect intersects that short list
 * with a line. Edges are held as pointers to the caller's vertices throughout, and crossings are
 * only meaningful after CalcSideInfo has run on the list.
 */
#include "engine/draw/polygon_sides.h"

#include <algorithm>
#include <cmath>

namespace neet {

bool CPolySides::Add(const CVector2<double>* a, const CVector2<double>* b) {
  TPolySide side;
  side.a = a;
  side.b = b;
  m_sides.push_back(side);
  return true;
}

void CPolySides::CalcSideInfo() noexcept {
  for (TPolySide& s : m_sides) {
    const double dx = s.b->x - s.a->x;
    const double dy = s.b->y - s.a->y;
    s.slope = dy != 0.0 ? dx / dy : 0.0;
    s.xMajor = std::fabs(dx) > std::fabs(dy);
    s.down = s.b->y > s.a->y;
  }
}

void CPolySides::AddInside(CPolySides& out, double y, double height) const {
  for (const TPolySide& s : m_sides) {
    if (EdgeMeetsBand(*s.a, *s.b, y, height)) out.Add(s.a, s.b);
  }
}

void CPolySides::Get(const CVector2<double>** a, const CVector2<double>** b, double* slope, int i) const {
  const TPolySide& s = m_sides[size_t(i)];
  *a = s.a;
  *b = s.b;
  *slope = s.slope;
}

void CPolySides::Get(const CVector2<double>** a, const CVector2<double>** b, bool* down, int i) const {
  const TPolySide& s = m_sides[size_t(i)];
  *a = s.a;
  *b = s.b;
  *down = s.down;
}

bool CPolySides::FindIntersection(int i, double y, double* x) const { return CrossAt(i, y + kScanEpsilon, x); }

// Measures from the upper end with the stored slope, so CalcSideInfo must have run. An edge from
// (2, 0) to (6, 8) has slope 0.5 and gives x = 2 + 3 * 0.5 = 3.5 at sampleY 3. Both ends count as
// hits, so a line exactly through a shared vertex crosses both edges.
bool CPolySides::CrossAt(int i, double sampleY, double* x) const {
  const TPolySide& s = m_sides[size_t(i)];
  const CVector2<double>& a = *s.a;
  const CVector2<double>& b = *s.b;
  if (a.y == b.y) return false;
  const CVector2<double>& upper = a.y < b.y ? a : b;
  const CVector2<double>& lower = a.y < b.y ? b : a;
  if (sampleY < upper.y || sampleY > lower.y) return false;
  *x = upper.x + (sampleY - upper.y) * s.slope;
  return true;
}

namespace {

double Top(const CPolySides::TPolySide& s) { return std::min(s.a->y, s.b->y); }
double Bottom(const CPolySides::TPolySide& s) { return std::max(s.a->y, s.b->y); }

}  // namespace

CPolyBandWalker::CPolyBandWalker(const CPolySides& sides) : m_sides(sides) {
  const int n = sides.Count();
  m_byTop.reserve(size_t(n));
  for (int i = 0; i < n; ++i) {
    const CPolySides::TPolySide& s = sides.Side(i);
    // A NaN key would break the strict ordering std::sort relies on.
    if (!std::isnan(s.a->y) && !std::isnan(s.b->y)) m_byTop.push_back(i);
  }
  std::sort(m_byTop.begin(), m_byTop.end(),
            [&](int l, int r) { return Top(sides.Side(l)) < Top(sides.Side(r)); });
}

void CPolyBandWalker::Band(CPolySides& band, double y, double height) {
  // An edge meets the closed band when its closed y range overlaps it (the
  // test of EdgeMeetsBand).
  const double bottom = y + height;
  // m_next only moves forward and edges dropped below never return, which is why y must not
  // decrease between calls.
  while (m_next < m_byTop.size() && Top(m_sides.Side(m_byTop[m_next])) <= bottom)
    m_active.push_back(m_byTop[m_next++]);
  m_active.erase(std::remove_if(m_active.begin(), m_active.end(),
                                [&](int i) { return !(Bottom(m_sides.Side(i)) >= y); }),
                 m_active.end());
  // Edges enter in order of their top; sorting the indices restores the order of the source list.
  std::sort(m_active.begin(), m_active.end());
  band.Clear();
  for (int i : m_active) {
    const CPolySides::TPolySide& s = m_sides.Side(i);
    if (EdgeMeetsBand(*s.a, *s.b, y, height)) band.Add(s.a, s.b);
  }
  band.CalcSideInfo();
}

void CScanCrossings::Collect(const CPolySides& band, double sampleY) {
  m_list.clear();
  const int n = band.Count();
  for (int i = 0; i < n; ++i) {
    double x;
    // A vertex that is not a finite number gives no crossing (the sort needs
    // an order).
    if (band.CrossAt(i, sampleY, &x) && std::isfinite(x)) m_list.push_back(TCrossing{x, band.Side(i).down ? 1 : -1});
  }
  // Crossings at one x are interchangeable for both rules (the spans between
  // them have no width), so an unstable sort gives the stable sort's spans.
  if (m_list.size() == 2) {
    if (m_list[1].x < m_list[0].x) std::swap(m_list[0], m_list[1]);
  } else if (m_list.size() > 2) {
    std::sort(m_list.begin(), m_list.end(), [](const TCrossing& l, const TCrossing& r) { return l.x < r.x; });
  }
}

void AddPolygonSides(CPolySides& sides, const std::vector<CVector2<double>>& poly, int height, int& minY, int& maxY) {
  const size_t n = poly.size();
  for (size_t i = 0; i < n; ++i) {
    // The row range grows over every vertex, including those whose edges are skipped below.
    const int y = CScanCrossings::ScanTrunc(poly[i].y);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
    const CVector2<double>& a = poly[i];
    const CVector2<double>& b = poly[i + 1 < n ? i + 1 : 0];
    // Such an edge cannot cross a sample line at or below row 0, so dropping it leaves parity and
    // winding there unchanged.
    if (a.y < 0 && b.y < 0) continue;
    if (a.y > height && b.y > height) continue;
    sides.Add(&a, &b);
  }
}

}  // namespace neet
