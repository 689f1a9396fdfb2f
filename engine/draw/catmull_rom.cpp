/*
 * Turns sparse control points into a dense polyline along a cubic curve that passes through them.
 * The scalar blend underlies everything: the point version applies it per axis, and the position
 * lookups and the stroke builder feed it four neighbouring points. The stroke builder makes two
 * passes, first measuring segments to choose sample counts, then emitting points, so a limit can
 * be spread over the whole stroke. No state is kept between calls.
 */
#include "engine/draw/catmull_rom.h"

#include <algorithm>

#include "engine/base/geometry.h"
#include "engine/draw/polyline_ends.h"
#include "engine/draw/sample_count.h"

namespace neet {

double CCatmullRom::Interp(double p0, double p1, double p2, double p3, double t) {
  const double m1 = (p2 - p0) * 0.5;
  const double m2 = (p3 - p1) * 0.5;
  const double t2 = t * t;
  // The cubic in Hermite form: t = 0 leaves p1, and at t = 1 the tangent terms cancel to leave p2,
  // so neighbouring segments meet exactly.
  return (2.0 * p1 - 2.0 * p2 + m1 + m2) * t2 * t + (3.0 * p2 - 3.0 * p1 - 2.0 * m1 - m2) * t2 +
         m1 * t + p1;
}

CVector2<double> CCatmullRom::Interp(const CVector2<double>& p0, const CVector2<double>& p1,
                                     const CVector2<double>& p2, const CVector2<double>& p3,
                                     double t) {
  return {Interp(p0.x, p1.x, p2.x, p3.x, t), Interp(p0.y, p1.y, p2.y, p3.y, t)};
}

bool CCatmullRom::GetPosClamp(const std::vector<CVector2<double>>& pts, int i, double t,
                              double* x, double* y) {
  const CVector2<double> p = Interp(ClampPoint(pts, i - 1), ClampPoint(pts, i),
                                    ClampPoint(pts, i + 1), ClampPoint(pts, i + 2), t);
  *x = p.x;
  *y = p.y;
  return true;
}

bool CCatmullRom::GetPosPredict(const std::vector<CVector2<double>>& pts, int i, double t,
                                double* x, double* y) {
  const CVector2<double> p = Interp(PredictPoint(pts, i - 1), PredictPoint(pts, i),
                                    PredictPoint(pts, i + 1), PredictPoint(pts, i + 2), t);
  *x = p.x;
  *y = p.y;
  return true;
}

int CCatmullRom::SubdivNum(double len) {
  int m = 1;
  if (len > 15.0) {
    m = SampleCount(len * 0.5);
  } else if (len >= 2.0) {
    m = 5;
  }
  // Overrides the count chosen above, so density drops past 30: length 30 gives 15 samples, length
  // 40 gives 8.
  if (len > 30.0) m = SampleCount(len / 5.0);
  return m;
}

void CCatmullRom::CreateStroke(const std::vector<CVector2<double>>& in,
                               std::vector<CVector2<double>>& out, size_t maxSamples) {
  // Clearing comes before any read of the input, so in and out must be different vectors.
  out.clear();
  const int n = static_cast<int>(in.size());
  // Samples of each segment first, so that a budget can be shared out.
  std::vector<int> samples(n > 1 ? size_t(n - 1) : 0, 0);
  double total = 0;
  for (int i = 0; i + 1 < n; ++i) {
    const CVector2<double> p0 = PredictPoint(in, i - 1);
    const CVector2<double> p1 = PredictPoint(in, i);
    const CVector2<double> p2 = PredictPoint(in, i + 1);
    const CVector2<double> p3 = PredictPoint(in, i + 2);
    double len = 0.0;
    CVector2<double> prev = p1;
    for (int k = 1; k <= 5; ++k) {
      const CVector2<double> q = Interp(p0, p1, p2, p3, k * 0.2);
      len += Distance(q.x - prev.x, q.y - prev.y);
      prev = q;
    }
    // The count stays 0, which makes the second pass skip this segment too.
    if (len == 0.0) continue;
    samples[size_t(i)] = SubdivNum(len);
    total += samples[size_t(i)];
  }
  const double share = total > double(maxSamples) ? double(maxSamples) / total : 1.0;
  for (int i = 0; i + 1 < n; ++i) {
    if (samples[size_t(i)] == 0) continue;
    const CVector2<double> p0 = PredictPoint(in, i - 1);
    const CVector2<double> p1 = PredictPoint(in, i);
    const CVector2<double> p2 = PredictPoint(in, i + 1);
    const CVector2<double> p3 = PredictPoint(in, i + 2);
    // With counts 10 and 30 and a limit of 20, share is 0.5 and the segments get 5 and 15. The
    // minimum of one can push the sum above the limit when segments are many.
    const int m = share < 1.0 ? std::max(1, int(samples[size_t(i)] * share)) : samples[size_t(i)];
    const double step = 1.0 / m;
    // Stops short of t = 1, since the next segment starts there and would duplicate the point.
    for (int k = 0; k < m; ++k) out.push_back(Interp(p0, p1, p2, p3, k * step));
  }
  if (n >= 2) out.push_back(in[n - 1]);
}

}  // namespace neet
