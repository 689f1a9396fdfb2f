/*
 * Searches a bezier path or a point list for the spot nearest a given position. The path searches
 * first choose a segment, by six coarse samples each or by its X range, then hand that segment to
 * FineSearch, which refines t under a metric the caller supplies. Distances are compared as
 * squares and converted once at the end, except for the X-only and edge searches.
 */
#include "engine/draw/nearest.h"

#include <cmath>

#include "engine/base/geometry.h"
#include "engine/draw/line.h"
#include "engine/draw/sample_count.h"

namespace neet {

namespace {

// Fine pass on segment seg at about two samples per pixel: t and best take
// the sample of the smallest metric (the first sample resets best, later
// samples win ties). Returns false when the segment yields no samples.
template <typename Metric>
bool FineSearch(const CBezierPath* path, int seg, double* t, double* best, Metric metric) {
  // The step count follows the segment's length, so a segment of length 50 asks for a count based
  // on 100.
  const int c = SampleCount(2.0 * path->Length(seg, 16));
  if (c <= 0) return false;
  for (int k = 0; k < c; ++k) {
    // With c = 4 the samples are 0, 0.25, 0.5 and 0.75; t = 1 is not sampled.
    const double tk = static_cast<double>(k) / c;
    double px = 0.0, py = 0.0;
    path->GetPos(seg, tk, &px, &py);
    const double d = metric(px, py);
    if (k == 0 || d <= *best) {
      *t = tk;
      *best = d;
    }
  }
  return true;
}

double SquaredDistance(double ax, double ay, double bx, double by) {
  return (ax - bx) * (ax - bx) + (ay - by) * (ay - by);
}

}  // namespace

double NearestPos(const CBezierPath* path, double x, double y, int* seg, double* t) {
  *seg = 0;
  *t = 0.0;
  double best = 0.0;
  bool first = true;
  for (int i = 0; i < path->Count(); ++i) {
    for (int j = 0; j < 6; ++j) {
      double px = 0.0, py = 0.0;
      path->GetPos(i, j / 6.0, &px, &py);
      const double d = SquaredDistance(px, py, x, y);
      if (first || d <= best) {
        *seg = i;
        *t = j / 6.0;
        best = d;
        first = false;
      }
    }
  }
  // The first fine sample replaces the coarse best, which survives only if the segment yields no
  // samples.
  FineSearch(path, *seg, t, &best,
             [x, y](double px, double py) { return SquaredDistance(px, py, x, y); });
  return Sqrt2(best);
}

double NearestPosX(const CBezierPath* path, double x, double, int* seg, double* t) {
  *seg = 0;
  *t = 0.0;
  for (int i = 0; i < path->Count(); ++i) {
    const CBezier* bx = path->X(i);
    // No break here, so a later segment overrides an earlier one; segment 0 stays chosen if no
    // range holds x.
    if (bx->p0 <= x && x < bx->p3) *seg = i;
  }
  double best = 0.0;
  if (!FineSearch(path, *seg, t, &best, [x](double px, double) { return std::fabs(x - px); })) {
    return 0.0;
  }
  return best;
}

double NearestVertex(const std::vector<CVector2<double>>& pts, double x, double y, int* index) {
  *index = 0;
  double best = 0.0;
  for (size_t i = 0; i < pts.size(); ++i) {
    const double d = SquaredDistance(pts[i].x, pts[i].y, x, y);
    if (i == 0 || d <= best) {
      *index = static_cast<int>(i);
      best = d;
    }
  }
  return Sqrt2(best);
}

double NearestPos(const std::vector<CVector2<double>>& pts, bool closed, double x, double y,
                  int* edge, double* fx, double* fy) {
  *edge = -1;
  double best = 0.0;
  const int n = static_cast<int>(pts.size());
  const int edges = closed ? n : n - 1;
  const CVector2<double> p(x, y);
  for (int i = 0; i < edges; ++i) {
    // The modulo joins the last point to the first, and matters only for the closing edge.
    const CLine line(&pts[i], &pts[(i + 1) % n]);
    if (!line.InRange(&p)) continue;
    double d = 0.0, footX = 0.0, footY = 0.0;
    line.ToVirticalPoint(&p, &d, &footX, &footY);
    // The strict comparison lets the earlier edge win a tie. fx and fy stay unwritten while edge
    // is -1.
    if (*edge == -1 || d < best) {
      *edge = i;
      *fx = footX;
      *fy = footY;
      best = d;
    }
  }
  return best;
}

}  // namespace neet
