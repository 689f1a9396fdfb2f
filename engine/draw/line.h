#pragma once
// The line through two points A = (x1, y1) and B = (x2, y2): intersections,
// the foot of a perpendicular and tests against the segment AB.
//
// "Horizontal" means y1 == y2 and "vertical" x1 == x2, compared exactly; a
// line whose two points coincide counts as horizontal.
#include "engine/base/vector2.h"

namespace neet {

struct CLine {
  double x1 = 0.0;
  double y1 = 0.0;
  double x2 = 0.0;
  double y2 = 0.0;

  CLine() = default;
  CLine(const CVector2<double>* a, const CVector2<double>* b) { Set(a, b); }
  CLine(double ax, double ay, double bx, double by) { Set(ax, ay, bx, by); }
  void Set(const CVector2<double>* a, const CVector2<double>* b) { Set(a->x, a->y, b->x, b->y); }
  void Set(double ax, double ay, double bx, double by) {
    x1 = ax;
    y1 = ay;
    x2 = bx;
    y2 = by;
  }

  // The crossing of the two infinite lines in *out; false, out untouched, for
  // parallel lines (two horizontal, two vertical, or equal slopes).
  bool GetCrossPoint(const CLine* other, CVector2<double>* out) const;
  // The same operation; both names are in use.
  bool GetCrossPointNew(const CLine* other, CVector2<double>* out) const;
  // Distance from p to the infinite line and the foot of the perpendicular;
  // for coinciding A and B the distance to A and the foot A.
  void ToVirticalPoint(const CVector2<double>* p, double* dist, double* fx, double* fy) const;
  // True when p lies in the band between the perpendiculars to AB through A
  // and B (both included); always true for coinciding A and B.
  bool InRange(const CVector2<double>* p) const;
  // Where p lies along AB: |A - p|^2 / |AB|^2 inside the circle on AB as
  // diameter (so the midpoint gives 0.25); outside it 0 toward A and 1
  // toward B; 0 for coinciding A and B.
  double ToThePointRate(const CVector2<double>* p) const;
};

// out = the point of the line p0p1 at height y. The line must cross that
// height: a horizontal line gives p0.x.
void CrossY(const CVector2<double>& p0, const CVector2<double>& p1, double y,
            CVector2<double>& out);
// out = the point of the line p0p1 at abscissa x. The line must cross it: a
// vertical line gives p0.y.
void CrossX(const CVector2<double>& p0, const CVector2<double>& p1, double x,
            CVector2<double>& out);

}  // namespace neet
