/*
 * Recognises axis-aligned rectangles among four-point outlines and rotates point lists in place.
 */
#include "engine/draw/point_list.h"

#include <cmath>

namespace neet {

bool IsRect(const std::vector<CVector2<double>>& pts, double* x, double* y, double* w, double* h) {
  if (pts.size() != 4) return false;
  const CVector2<double>& p0 = pts[0];
  const CVector2<double>& p1 = pts[1];
  const CVector2<double>& p2 = pts[2];
  const CVector2<double>& p3 = pts[3];
  const bool horizontalFirst = p0.y == p1.y && p2.y == p3.y && p1.x == p2.x && p0.x == p3.x;
  const bool verticalFirst = p0.x == p1.x && p2.x == p3.x && p1.y == p2.y && p0.y == p3.y;
  if (!horizontalFirst && !verticalFirst) return false;
  double rx = p0.x, ry = p0.y, rw = 0.0, rh = 0.0;
  // If both patterns match, all four points coincide and either branch gives zero size.
  if (verticalFirst) {
    rw = p3.x - p0.x;
    rh = p1.y - p0.y;
  } else {
    rw = p1.x - p0.x;
    rh = p3.y - p0.y;
  }
  // A first corner at the right is moved to the left: p0.x = 10 and p1.x = 4 give rw = -6, then x
  // = 4 and w = 6.
  if (rw < 0) {
    rx += rw;
    rw = -rw;
  }
  if (rh < 0) {
    ry += rh;
    rh = -rh;
  }
  *x = rx;
  *y = ry;
  *w = rw;
  *h = rh;
  return true;
}

void Rotate(std::vector<CVector2<double>>& pts, double cx, double cy, double angle) {
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  for (CVector2<double>& p : pts) {
    // Both offsets are taken before Set, as each new coordinate needs both old ones.
    const double dx = p.x - cx;
    const double dy = p.y - cy;
    p.Set(cx + dx * c - dy * s, cy + dx * s + dy * c);
  }
}

}  // namespace neet
