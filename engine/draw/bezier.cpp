/*
 * Evaluates and measures cubic curves one axis at a time; a planar point comes from evaluating the
 * X and Y polynomials at the same t, as BezierLength does for each chord end.
 */
#include "engine/draw/bezier.h"

#include <algorithm>

#include "engine/base/geometry.h"

namespace neet {

void CBezier::SetParams(double a0, double a1, double a2, double a3) {
  p0 = a0;
  p1 = a1;
  p2 = a2;
  p3 = a3;
}

void CBezier::GetParams(double* a0, double* a1, double* a2, double* a3) const {
  *a0 = p0;
  *a1 = p1;
  *a2 = p2;
  *a3 = p3;
}

bool CBezier::IsLinear() const { return p0 == p1 && p2 == p3; }

double CBezier::GetPos(double t) const {
  const double s = 1.0 - t;
  return s * s * s * p0 + 3.0 * t * s * s * p1 + 3.0 * t * t * s * p2 + t * t * t * p3;
}

// The four control values bound the curve for t in [0, 1], but not tightly: 0, 3, 3, 0 gives the
// range 0 to 3, although the curve peaks at 2.25.
void CBezier::GetRange(double* min, double* max) const {
  *min = std::min({p0, p1, p2, p3});
  *max = std::max({p0, p1, p2, p3});
}

void CBezier::Move(double d) {
  p0 += d;
  p1 += d;
  p2 += d;
  p3 += d;
}

double BezierLength(const CBezier* x, const CBezier* y, int n) {
  if (n <= 0) return 0.0;
  const double step = 1.0 / n;
  double t = 0.0;
  double px = x->GetPos(0.0);
  double py = y->GetPos(0.0);
  double length = 0.0;
  for (int k = 1; k <= n; ++k) {
    t += step;
    const double qx = x->GetPos(t);
    const double qy = y->GetPos(t);
    length += Distance(qx - px, qy - py);
    px = qx;
    py = qy;
  }
  return length;
}

double BezierLength(const CBezierPos* s, int n) { return BezierLength(&s->x, &s->y, n); }

void PointsToBezier(const CVector2<double>* a, const CVector2<double>* b,
                    const CVector2<double>* c, const CVector2<double>* d,
                    CBezier* x, CBezier* y, double k) {
  // a and d only steer the tangents. With a, b, c, d at 0, 6, 12, 18 and k = 1/6, the inner values
  // are 8 and 10.
  x->SetParams(b->x, b->x + (c->x - a->x) * k, c->x - (d->x - b->x) * k, c->x);
  y->SetParams(b->y, b->y + (c->y - a->y) * k, c->y - (d->y - b->y) * k, c->y);
}

}  // namespace neet
