/*
 * Solves line problems in slope form, y = slope × x + c, after taking out the cases where a slope
 * would be infinite or zero. The order of those tests matters, since only what passes them may be
 * divided. The crossing and the perpendicular foot treat the line as infinite, while InRange and
 * ToThePointRate relate a point to the two ends.
 */
#include "engine/draw/line.h"

#include <cmath>

#include "engine/base/geometry.h"

namespace neet {

namespace {

bool IsHorizontal(const CLine& l) { return l.y1 == l.y2; }
bool IsVertical(const CLine& l) { return l.x1 == l.x2; }
// Callers must rule out x1 == x2 first.
double Slope(const CLine& l) { return (l.y2 - l.y1) / (l.x2 - l.x1); }

}  // namespace

bool CLine::GetCrossPoint(const CLine* other, CVector2<double>* out) const {
  return GetCrossPointNew(other, out);
}

bool CLine::GetCrossPointNew(const CLine* other, CVector2<double>* out) const {
  const CLine& a = *this;
  const CLine& b = *other;
  if (IsHorizontal(a)) {
    if (IsHorizontal(b)) return false;
    if (IsVertical(b)) {
      out->Set(b.x1, a.y1);
    } else {
      // b is slanted here, so its slope is neither zero nor infinite and can be divided by.
      out->Set((a.y1 - b.y1) / Slope(b) + b.x1, a.y1);
    }
    return true;
  }
  if (IsVertical(a)) {
    if (IsHorizontal(b)) {
      out->Set(a.x1, b.y1);
      return true;
    }
    if (IsVertical(b)) return false;
    out->Set(a.x1, (a.x1 - b.x1) * Slope(b) + b.y1);
    return true;
  }
  const double sA = Slope(a);
  if (IsHorizontal(b)) {
    out->Set((b.y1 - a.y1) / sA + a.x1, b.y1);
    return true;
  }
  if (IsVertical(b)) {
    out->Set(b.x1, (b.x1 - a.x1) * sA + a.y1);
    return true;
  }
  const double sB = Slope(b);
  // The comparison is exact, so nearly parallel lines still yield a crossing, possibly very far
  // away.
  if (sA == sB) return false;
  const double cA = a.y1 - a.x1 * sA;
  // Equates the two line equations. For (0,0)-(2,2) and (0,4)-(4,0) the slopes are 1 and −1, so x
  // = (4 − 0) / 2 = 2 and y = 2.
  const double x = ((b.y1 - b.x1 * sB) - cA) / (sA - sB);
  out->Set(x, sA * x + cA);
  return true;
}

void CLine::ToVirticalPoint(const CVector2<double>* p, double* dist, double* fx,
                            double* fy) const {
  if (x1 == x2 && y1 == y2) {
    *fx = x1;
    *fy = y1;
    *dist = Distance(p->x - x1, p->y - y1);
    return;
  }
  if (IsVertical(*this)) {
    *fx = x1;
    *fy = p->y;
    *dist = std::fabs(x1 - p->x);
    return;
  }
  if (IsHorizontal(*this)) {
    *fx = p->x;
    *fy = y1;
    *dist = std::fabs(y1 - p->y);
    return;
  }
  const double s = Slope(*this);
  // Slopes of perpendicular lines multiply to −1; a horizontal line would divide by zero here and
  // has already returned.
  const double q = -1.0 / s;
  const double c = y1 - x1 * s;
  const double x = (p->y - q * p->x - c) / (s - q);
  const double y = s * x + c;
  *fx = x;
  *fy = y;
  *dist = Sqrt2((p->x - x) * (p->x - x) + (p->y - y) * (p->y - y));
}

bool CLine::InRange(const CVector2<double>* p) const {
  // Only the signs of the dot products matter. A zero vector stays zero, so a point exactly on an
  // end gives 0 and passes.
  auto unit = [](double x, double y) {
    const double l = std::sqrt(x * x + y * y);
    return l != 0.0 ? CVector2<double>(x / l, y / l) : CVector2<double>(x, y);
  };
  const CVector2<double> u = unit(p->x - x1, p->y - y1);
  const CVector2<double> v = unit(x2 - x1, y2 - y1);
  const CVector2<double> w = unit(p->x - x2, p->y - y2);
  const CVector2<double> z = unit(x1 - x2, y1 - y2);
  return u.x * v.x + u.y * v.y >= 0.0 && w.x * z.x + w.y * z.y >= 0.0;
}

double CLine::ToThePointRate(const CVector2<double>* p) const {
  const double l2 = (x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1);
  if (l2 == 0.0) return 0.0;
  const double dA = (x1 - p->x) * (x1 - p->x) + (y1 - p->y) * (y1 - p->y);
  const double dB = (x2 - p->x) * (x2 - p->x) + (y2 - p->y) * (y2 - p->y);
  // By Pythagoras, the sum of squares exceeds AB squared exactly when p is outside the circle. A
  // point there equally far from both ends gives 1.
  if (dA + dB > l2) return dB > dA ? 0.0 : 1.0;
  return dA / l2;
}

void CrossY(const CVector2<double>& p0, const CVector2<double>& p1, double y,
            CVector2<double>& out) {
  out.y = y;
  // A vertical line has the same x at every height; returning it here also avoids the division by
  // p1.x − p0.x below.
  if (p1.y == p0.y || p1.x == p0.x) {
    out.x = p0.x;
    return;
  }
  out.x = (y - p0.y) / ((p1.y - p0.y) / (p1.x - p0.x)) + p0.x;
}

void CrossX(const CVector2<double>& p0, const CVector2<double>& p1, double x,
            CVector2<double>& out) {
  out.x = x;
  if (p1.x == p0.x) {
    out.y = p0.y;
    return;
  }
  // Multiplying before dividing by the x difference lets a horizontal line through without a
  // special case: the term is 0.
  out.y = (x - p0.x) * (p1.y - p0.y) / (p1.x - p0.x) + p0.y;
}

}  // namespace neet
