#pragma once
// Scan conversion of polygons: the edge list CPolySides, the options and
// changed area of every polygon fill (CPolygonInfo), and the crossings of one
// sample line with the edges (CScanCrossings).
//
// Coordinates are pixels, x to the right and y downward; pixel (i, j) covers
// [i, i + 1) × [j, j + 1). A polygon is a vertex list closed implicitly (the
// last vertex joins the first).
//
// Sample lines: every sample y carries kScanEpsilon so that a line practically
// never passes exactly through a vertex. Plain-image fills sample a row at
// y + 0.5 + ε, tiled fills at its top, y + ε; oversampled fills of both kinds
// at the four sub-scanlines y + (s + 0.5) / 4 + ε.
//
// Edge lists refer to vertices, they do not own them: the caller's vertex
// vectors must stay alive and unchanged in size while a list is used.
#include <cstddef>
#include <cstdint>
#include <cmath>
#include <vector>

#include "engine/base/vector2.h"
#include "engine/image/rect.h"

namespace neet {

// Offset added to every sample line.
inline constexpr double kScanEpsilon = 0.00123456789;
// Rows between two rebuilds of the band edge list.
inline constexpr int kPolygonBandRows = 16;
// Sub-scanlines of an oversampled row.
inline constexpr int kPolygonSubLines = 4;
// "No previous span" of the seam rule of non-zero fills.
inline constexpr double kNoPreviousSpan = -999.9;

// Options and result of one polygon fill. Callers start with all flags false
// and the rectangle null, call one fill and read the rectangle: the fills
// only grow it (by single-pixel cells at span ends), never reset it.
struct CPolygonInfo {
  // Span ends get fractional horizontal coverage.
  bool antiAlias = false;
  // Each row is sampled on four sub-scanlines, the coverages averaged.
  bool overSample = false;
  // Rows with y % 2 == 1 are left out.
  bool skipOddRows = false;
  NRECT dirty;
};

class CPolySides {
 public:
  struct TPolySide {
    const CVector2<double>* a = nullptr;
    const CVector2<double>* b = nullptr;
    // (b.x − a.x) / (b.y − a.y); 0 for a horizontal edge.
    double slope = 0.0;
    // |b.x − a.x| > |b.y − a.y|.
    bool xMajor = false;
    // b.y > a.y: the non-zero rule counts the edge +1, any other −1.
    bool down = false;
  };

  // Empties the list, keeping its storage.
  void Clear() noexcept { m_sides.clear(); }
  // Appends the edge a → b; slope and flags stay unset until CalcSideInfo.
  bool Add(const CVector2<double>* a, const CVector2<double>* b);
  // Computes slope and flags of every edge.
  void CalcSideInfo() noexcept;
  // Appends to out (not cleared) every edge whose vertical extent meets the
  // closed band [y, y + height]; out needs CalcSideInfo afterwards.
  void AddInside(CPolySides& out, double y, double height) const;
  void Get(const CVector2<double>** a, const CVector2<double>** b, double* slope, int i) const;
  void Get(const CVector2<double>** a, const CVector2<double>** b, bool* down, int i) const;
  // The crossing of edge i with the sample line y + kScanEpsilon. False for a
  // horizontal edge and when the line misses the edge's closed y range.
  bool FindIntersection(int i, double y, double* x) const;
  // The same for a sample line given with its offset.
  bool CrossAt(int i, double sampleY, double* x) const;

  int Count() const noexcept { return int(m_sides.size()); }
  const TPolySide& Side(int i) const noexcept { return m_sides[size_t(i)]; }

 private:
  std::vector<TPolySide> m_sides;
};

// The edges of a list that meet successive bands lower and lower down, each
// band gathered from the edges active there rather than from the whole list:
// the edges are sorted by their top once, enter when a band reaches them and
// leave when a band has passed them, so a fill costs what its edges per band
// cost, however many edges the shape has. Each band lists its edges in the
// list's order, as AddInside does.
class CPolyBandWalker {
 public:
  explicit CPolyBandWalker(const CPolySides& sides);
  // Fills band (cleared first, CalcSideInfo done) with the edges meeting
  // [y, y + height]; y never decreases from call to call.
  void Band(CPolySides& band, double y, double height);

 private:
  const CPolySides& m_sides;
  // Edge indices by top (edges with a coordinate that is not a number meet
  // no band and are left out), the next to enter, and those active.
  std::vector<int> m_byTop;
  size_t m_next = 0;
  std::vector<int> m_active;
};

// The crossings of one sample line, sorted by x. The storage grows with the
// number of crossings and is kept between lines, so a fill allocates only
// while a row has more crossings than any row before it.
class CScanCrossings {
 public:
  struct TCrossing {
    double x;
    // +1 for a downward edge, −1 for any other.
    int32_t winding;
  };

  // Collects the crossings of the band's edges with the line at sampleY
  // (already offset) and sorts them ascending.
  void Collect(const CPolySides& band, double sampleY);
  int Count() const noexcept { return int(m_list.size()); }
  bool Empty() const noexcept { return m_list.empty(); }
  bool Odd() const noexcept { return (m_list.size() & 1) != 0; }
  const TCrossing& operator[](int i) const noexcept { return m_list[size_t(i)]; }

  // Calls span(x0, x1) for each inside interval of positive width:
  // even-odd: (x[0], x[1]), (x[2], x[3]), ... (a last odd crossing has no
  // partner); non-zero: each adjacent pair whose winding (the sum over the
  // crossings left of it) is not 0. Seam rule of the non-zero rule: a left
  // end equal to the right end of the previous span (initially
  // kNoPreviousSpan) is truncated toward zero, so two inside intervals that
  // meet at one crossing leave no partly covered pixel between them.
  template <class Span>
  void ForEachSpan(bool nonZero, Span&& span) const {
    const int n = Count();
    if (!nonZero) {
      for (int i = 0; i + 1 < n; i += 2) {
        const double x0 = m_list[size_t(i)].x, x1 = m_list[size_t(i) + 1].x;
        if (x0 != x1) span(x0, x1);
      }
      return;
    }
    double previousEnd = kNoPreviousSpan;
    int winding = 0;
    for (int l = 1; l < n; ++l) {
      winding += m_list[size_t(l) - 1].winding;
      double x0 = m_list[size_t(l) - 1].x;
      const double x1 = m_list[size_t(l)].x;
      if (winding == 0 || x0 == x1) continue;
      if (x0 == previousEnd) x0 = double(ScanTrunc(x0));
      span(x0, x1);
      previousEnd = x1;
    }
  }

  // v truncated toward zero, limited to ±2^30 so that far coordinates stay
  // defined.
  static int ScanTrunc(double v) noexcept {
    constexpr double kFar = 1073741824.0;
    if (!(v > -kFar)) return -int(kFar);
    if (!(v < kFar)) return int(kFar);
    return int(v);
  }

 private:
  std::vector<TCrossing> m_list;
};

// First and last pixel of a hard span: r0 = floor(x0 + 0.5) to
// max(r0, floor(x1 + 0.5) − 1), so a span narrower than a pixel still sets
// pixel r0. Rounding down, not toward zero: a thin span just left of the
// image (x0 + 0.5 in (−1, 0)) must not land on column 0.
inline void HardSpanPixels(double x0, double x1, int& first, int& last) noexcept {
  first = CScanCrossings::ScanTrunc(std::floor(x0 + 0.5));
  const int r1 = CScanCrossings::ScanTrunc(std::floor(x1 + 0.5));
  last = r1 - 1 > first ? r1 - 1 : first;
}

// True when the edge a–b meets the closed band [y, y + height] vertically.
inline bool EdgeMeetsBand(const CVector2<double>& a, const CVector2<double>& b, double y, double height) noexcept {
  return (a.y >= y && b.y <= y + height) || (b.y >= y && a.y <= y + height);
}

// Adds the edges of the closed polygon to the list, leaving out edges whose
// two ends both lie above row 0 or both below the given height. Edges left or
// right of the image stay: they count for parity and winding. Grows minY and
// maxY (truncated toward zero) over the vertices; start them at INT_MAX and
// INT_MIN.
void AddPolygonSides(CPolySides& sides, const std::vector<CVector2<double>>& poly, int height, int& minY, int& maxY);

}  // namespace neet
