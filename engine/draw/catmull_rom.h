#pragma once
// Catmull-Rom splines (tension 0.5) through control points: the densified
// polyline that passes through every control point.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/vector2.h"

namespace neet {

class CCatmullRom {
 public:
  // The value at t between p1 (t = 0) and p2 (t = 1), end tangents
  // (p2 - p0) / 2 and (p3 - p1) / 2.
  static double Interp(double p0, double p1, double p2, double p3, double t);
  static CVector2<double> Interp(const CVector2<double>& p0, const CVector2<double>& p1,
                                 const CVector2<double>& p2, const CVector2<double>& p3,
                                 double t);
  // The point at t between pts[i] and pts[i + 1]; the neighbours beyond the
  // ends repeat the end point (Clamp) or continue the polyline (Predict).
  // Always true.
  static bool GetPosClamp(const std::vector<CVector2<double>>& pts, int i, double t, double* x,
                          double* y);
  static bool GetPosPredict(const std::vector<CVector2<double>>& pts, int i, double t, double* x,
                            double* y);
  // Samples for a segment of estimated length len: (int)(len / 2) above 15,
  // 5 from 2, else 1; then (int)(len / 5) above 30.
  static int SubdivNum(double len);
  // Replaces out with the polyline through in: each segment from its start,
  // at about 2 to 5 pixels spacing, then the last input point. Segments of
  // length 0 add nothing; fewer than two points give an empty out. When the
  // segments would take more than maxSamples samples in all, every segment
  // gets its share of them (at least one): far-flung points from a file
  // must not make the polyline huge.
  static void CreateStroke(const std::vector<CVector2<double>>& in,
                           std::vector<CVector2<double>>& out, size_t maxSamples = SIZE_MAX);
};

}  // namespace neet
