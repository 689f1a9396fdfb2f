/*
 * Turns a centre line into the polygon of a stroke by walking the path forwards on one side and
 * backwards on the other. Each exporter only supplies a half-width function; Walk chooses the
 * sample positions and has CBezierPath::Vertical place the points. The view rectangle thins out
 * the samples of segments outside it but drops no segment, so the outline stays connected.
 */
#include "engine/draw/bezier_brush.h"

#include <algorithm>
#include <cstdint>

namespace neet {

namespace {
double Clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
}  // namespace

void CBezierBrush::SetCapJoin(TBrushCap start, TBrushCap end, TBrushJoin join) {
  startCap_ = start;
  endCap_ = end;
  join_ = join;
}

// The weights run against the argument order: b applies at the start of the path and a at its end.
double CBezierBrush::Pressure(int i, double t, int n, double a, double b) {
  const double x = (i + t) / n;
  return Clamp01((1.0 - x) * b + x * a);
}

double CBezierBrush::PressureM(int i, double t, int n, double a, double b, double c) {
  const double x = (i + t) / n;
  if (x < 0.5) return Clamp01((1.0 - 2.0 * x) * a + 2.0 * x * b);
  const double u = 2.0 * (x - 0.5);
  return Clamp01((1.0 - u) * b + u * c);
}

double CBezierBrush::Pressure2(double t, double a, double b) {
  return Clamp01((1.0 - t) * a + t * b);
}

double CBezierBrush::BrushWidth(double w, double p, double k) { return w * p + (1.0 - p) * w * k; }

int CBezierBrush::WalkSamples(int i, int m) const {
  const NRECT& view = ViewRect();
  if (view.IsNull()) return m;
  const NRECT r = PathRect(i);
  // The sums are made in 64 bits because x + w can exceed the int range. Rectangles that merely
  // touch do not meet.
  const bool meets = int64_t(r.x) + r.w > view.x && int64_t(r.y) + r.h > view.y &&
                     r.x < int64_t(view.x) + view.w && r.y < int64_t(view.y) + view.h;
  return meets ? m : 1;
}

template <typename Offset>
void CBezierBrush::Walk(std::vector<CVector2<double>>* out, bool perPoint, Offset offset) const {
  const int n = Count();
  auto samples = [&](int i) { return WalkSamples(i, perPoint ? SubdivNum(i, 3) : SubdivNum(i)); };
  auto put = [&](int i, double t, double d) {
    double x = 0.0, y = 0.0;
    Vertical(i, t, d, &x, &y);
    out->emplace_back(x, y);
  };
  // Forward along one side: m samples per segment, m + 1 on the last.
  for (int i = 0; i < n; ++i) {
    const int m = samples(i);
    // The start of the next segment supplies each joint, so only the last segment adds its own
    // end. Two segments of 5 samples give 5 + 6 points here and 11 more on the way back.
    const int count = i == n - 1 ? m + 1 : m;
    const double step = 1.0 / m;
    double t = 0.0;
    for (int s = 0; s < count; ++s, t += step) put(i, t, -offset(i, t));
  }
  // Back along the other side: m samples per segment, m + 1 on the first.
  for (int i = n - 1; i >= 0; --i) {
    const int m = samples(i);
    const int count = i == 0 ? m + 1 : m;
    const double step = 1.0 / m;
    // Starting at exactly 1 makes Vertical use the start of the following segment, so both sides
    // of a joint share one normal.
    double t = 1.0;
    for (int s = 0; s < count; ++s, t -= step) put(i, t, offset(i, t));
  }
}

int CBezierBrush::ExportBrushPressure(std::vector<CVector2<double>>* out, double w, double a,
                                      double b, double c) const {
  out->clear();
  const int n = Count();
  if (n == 0) return 0;
  Walk(out, false, [&](int i, double t) { return PressureM(i, t, n, a, b, c) * w; });
  return static_cast<int>(out->size());
}

int CBezierBrush::ExportBrushPressure(std::vector<CVector2<double>>* out, double w, double k,
                                      const std::vector<double>& pressures) const {
  const int n = Count();
  // Checked before out is cleared, so a refused call leaves it alone; the size rule also keeps
  // pressures[i + 1] in range on the last segment.
  if (n == 0 || pressures.size() != static_cast<size_t>(n) + 1) return 0;
  out->clear();
  Walk(out, true, [&](int i, double t) {
    return BrushWidth(w, Pressure2(t, pressures[i], pressures[i + 1]), k);
  });
  return static_cast<int>(out->size());
}

bool CBezierBrush::ExportBrushPath(std::vector<std::vector<CVector2<double>>>&,
                                   const CBezierPath*, double,
                                   const std::vector<double>&) const {
  return false;
}

}  // namespace neet
