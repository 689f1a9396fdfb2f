#include "engine/draw/polyline_ends.h"

#include <cmath>

#include "engine/base/geometry.h"

namespace neet {

CVector2<double> PredictPoint(const std::vector<CVector2<double>>& pts, int i) {
  const int n = static_cast<int>(pts.size());
  if (n == 0) return {};
  if (i >= 0 && i < n) return pts[i];
  if (n <= 2) return i < 0 ? pts[0] : pts[n - 1];
  // A is the end, B its neighbour, C the point after that.
  const bool front = i < 0;
  const CVector2<double>& a = front ? pts[0] : pts[n - 1];
  const CVector2<double>& b = front ? pts[1] : pts[n - 2];
  const CVector2<double>& c = front ? pts[2] : pts[n - 3];
  const double beta2 = Atan3(a.y - b.y, a.x - b.x);
  // A repeated point gives the inner edge no direction: continue straight
  // rather than turn from the angle 0, which would depend on which way the
  // polyline runs.
  const double beta1 = (b.x == c.x && b.y == c.y) ? beta2 : Atan3(b.y - c.y, b.x - c.x);
  const double theta = beta2 + (beta2 - beta1);
  const double r = Distance(a.x - b.x, a.y - b.y) / 4.0;
  return {a.x + r * std::cos(theta), a.y + r * std::sin(theta)};
}

CVector2<double> ClampPoint(const std::vector<CVector2<double>>& pts, int i) {
  const int n = static_cast<int>(pts.size());
  if (n == 0) return {};
  if (i < 0) return pts[0];
  if (i >= n) return pts[n - 1];
  return pts[i];
}

}  // namespace neet
