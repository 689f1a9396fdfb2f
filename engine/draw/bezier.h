#pragma once
// One cubic Bezier segment: its per-axis polynomial, a chord-length estimate
// and the segment that runs between the middle two of four points.
#include "engine/base/vector2.h"

namespace neet {

// One coordinate axis of a cubic segment: start value p0, control values p1
// and p2, end value p3. All zero by default.
struct CBezier {
  double p0 = 0.0;
  double p1 = 0.0;
  double p2 = 0.0;
  double p3 = 0.0;

  void SetParams(double a0, double a1, double a2, double a3);
  void GetParams(double* a0, double* a1, double* a2, double* a3) const;
  // p0 == p1 and p2 == p3 exactly: the control values add no curvature.
  bool IsLinear() const;
  // s^3 p0 + 3 t s^2 p1 + 3 t^2 s p2 + t^3 p3 with s = 1 - t; exact p0 at
  // t = 0 and p3 at t = 1.
  double GetPos(double t) const;
  void GetRange(double* min, double* max) const;
  void Move(double d);
};

// A planar cubic segment: the X polynomial and the Y polynomial.
struct CBezierPos {
  CBezier x;
  CBezier y;
};

// Sum of the n chords between the points at t = 0, 1/n, ... 1 (the parameter
// accumulated in doubles); 0 for n <= 0.
double BezierLength(const CBezier* x, const CBezier* y, int n);
double BezierLength(const CBezierPos* s, int n);

// Writes the segment from b to c with inner control points b + (c - a) k and
// c - (d - b) k. k = 1/6 gives the Catmull-Rom segment.
void PointsToBezier(const CVector2<double>* a, const CVector2<double>* b,
                    const CVector2<double>* c, const CVector2<double>* d,
                    CBezier* x, CBezier* y, double k);

}  // namespace neet
