/*
 * Collects pen input into a list of points and answers questions about the path between and beyond
 * them. Add smooths and filters each new sample before storing it; the interpolation, averaging
 * and prediction methods then read the stored list, and a few methods rewrite its pressures or
 * thin it out. Indices outside the list are mostly clamped to its ends, so a caller can ask for
 * neighbours of an end point without special cases.
 */
#include "engine/brush/stroke.h"

#include <algorithm>
#include <cmath>

#include "engine/base/geometry.h"
#include "engine/base/random_numbers.h"
#include "engine/base/system_services.h"
#include "engine/base/vector2.h"
#include "engine/draw/bezier.h"

namespace neet {

namespace {

// Seven copies leave room for one more point before the list reaches kUnfilteredPoints and the
// filter starts.
constexpr int kPrimeCopies = 7;
// Points that always pass the filter, so that the brush engine, which draws
// a few points behind the newest, has a start to draw from.
constexpr int kUnfilteredPoints = 8;
constexpr double kBezierHandle = 0.2;

double Clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

}  // namespace

void InitStrokePoint(TStrokePoint& p) { p = TStrokePoint{0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0}; }

void ForceStrokePoint(TStrokePoint& p) {
  p.pressure = Clamp01(p.pressure);
  p.twist = Clamp01(p.twist);
  p.azimuth = Clamp01(p.azimuth);
  p.altitude = std::clamp(p.altitude, -1.0, 1.0);
}

void AddStrokePoint(TStrokePoint& a, const TStrokePoint& b) {
  a.x += b.x;
  a.y += b.y;
  a.pressure += b.pressure;
  a.twist += b.twist;
  a.altitude += b.altitude;
  a.azimuth += b.azimuth;
  a.tick += b.tick;
}

CStroke::CStroke() { InitStrokePoint(lastInput); }

// The list must not be empty, since the upper bound would be -1, below the lower one; callers test
// for that first.
int CStroke::Clamp(int i) const { return std::clamp(i, 0, Count() - 1); }

// p is also an output: with a window it returns the smoothed position and pressure, while
// lastInput keeps the sample as it came. Both lastInput and raw are updated even when the point is
// then refused with false.
bool CStroke::Add(TStrokePoint& p, double scale, bool force, bool prime) {
  lastInput = p;
  if (window > 0) {
    raw.push_back(p);
    while (raw.size() > static_cast<size_t>(window) + 1) raw.erase(raw.begin());
    // A plain mean over up to window + 1 samples: with window = 2, x values 10, 20 and 60 give 30.
    // Twist, altitude, azimuth and tick stay those of the newest sample.
    double sx = 0.0, sy = 0.0, sp = 0.0;
    for (const TStrokePoint& r : raw) {
      sx += r.x;
      sy += r.y;
      sp += r.pressure;
    }
    const double count = static_cast<double>(raw.size());
    p.x = sx / count;
    p.y = sy / count;
    p.pressure = sp / count;
  }
  const int n = Count();
  if (n == 0) {
    points.insert(points.end(), prime ? kPrimeCopies : 1, p);
    return true;
  }
  const TStrokePoint& last = points[n - 1];
  // This comes before the filter, so force does not let an exact repeat through; keepRepeats does.
  if (!keepRepeats && p.x == last.x && p.y == last.y) return false;
  if (n >= kUnfilteredPoints && !force) {
    // Ticks wrap at 2^32 ms; their difference is taken in the same width.
    const uint32_t dt = NTick() - static_cast<uint32_t>(last.tick);
    const double d = Distance(p.x - last.x, p.y - last.y);
    // A point is dropped only if it is both too soon and too near, so a fast move or a long pause
    // each gets one stored.
    if (dt < minInterval && d * scale < minDistance) return false;
  }
  points.push_back(p);
  return true;
}

void CStroke::Clear() {
  points.clear();
  // Samples left in raw would be averaged into the start of the next stroke.
  raw.clear();
  dirtyRect.SetNull();
}

// Takes the points and settings but not raw, lastInput or dirtyRect, so adding to the copy
// averages over whatever raw it already had.
void CStroke::Copy(const CStroke* other) {
  points = other->points;
  window = other->window;
  minInterval = other->minInterval;
  minDistance = other->minDistance;
  keepRepeats = other->keepRepeats;
  bezier = other->bezier;
  smooth = other->smooth;
}

bool CStroke::GetInterpolate(int i, double t, double* x, double* y, double* pressure,
                             double* length) const {
  return bezier ? GetInterpolateBezier(i, t, x, y, pressure, length)
                : GetInterpolateLinear(i, t, x, y, pressure, length);
}

bool CStroke::GetInterpolateLinear(int i, double t, double* x, double* y, double* pressure,
                                   double* length) const {
  if (points.empty()) return false;
  const TStrokePoint& a = points[Clamp(i)];
  // At the last index both ends are the same point, which gives that point and a length of 0.
  const TStrokePoint& b = points[Clamp(i + 1)];
  *x = a.x + t * (b.x - a.x);
  *y = a.y + t * (b.y - a.y);
  *pressure = a.pressure + t * (b.pressure - a.pressure);
  *length = Distance(b.x - a.x, b.y - a.y);
  return true;
}

bool CStroke::GetInterpolateBezier(int i, double t, double* x, double* y, double* pressure,
                                   double* length) const {
  if (points.empty()) return false;
  // Clamping repeats the end point where an outer neighbour does not exist. The outer two points
  // shape the curve, while pressure and length use just the inner pair, so length is the straight
  // distance and not that of the curve.
  const TStrokePoint& q0 = points[Clamp(i - 1)];
  const TStrokePoint& q1 = points[Clamp(i)];
  const TStrokePoint& q2 = points[Clamp(i + 1)];
  const TStrokePoint& q3 = points[Clamp(i + 2)];
  const CVector2<double> p0(q0.x, q0.y), p1(q1.x, q1.y), p2(q2.x, q2.y), p3(q3.x, q3.y);
  CBezier bx, by;
  PointsToBezier(&p0, &p1, &p2, &p3, &bx, &by, kBezierHandle);
  *x = bx.GetPos(t);
  *y = by.GetPos(t);
  *pressure = q1.pressure + t * (q2.pressure - q1.pressure);
  *length = Distance(q2.x - q1.x, q2.y - q1.y);
  return true;
}

TStrokePoint CStroke::GetAverage3(int i) const {
  if (points.empty()) return GetClampPos(i);
  // An end point counts twice because its missing neighbour clamps to itself: x = 0 followed by 30
  // gives (0 + 0 + 30) / 3 = 10.
  TStrokePoint p = points[Clamp(i)];
  const TStrokePoint& a = points[Clamp(i - 1)];
  const TStrokePoint& b = points[Clamp(i + 1)];
  p.x = (a.x + p.x + b.x) / 3.0;
  p.y = (a.y + p.y + b.y) / 3.0;
  p.pressure = (a.pressure + p.pressure + b.pressure) / 3.0;
  return p;
}

void CStroke::SetAverage3(int i) {
  if (points.empty()) return;
  points[Clamp(i)] = GetAverage3(i);
}

void CStroke::SetAverage3() {
  if (points.empty()) return;
  // Reading from a copy keeps each average on unsmoothed neighbours; working in place would feed
  // every result into the next one.
  CStroke source;
  source.points = points;
  for (int k = 0; k < Count(); ++k) points[k] = source.GetAverage3(k);
}

void CStroke::SetIriNuki() {
  const int n = Count();
  if (n < 5) return;
  double peak = 0.0;
  for (const TStrokePoint& p : points) peak = std::max(peak, p.pressure);
  for (int k = 0; k < n; ++k) {
    // The last point is forced to 0, as k / n stops short of 1. With n = 10 and a peak of 0.8,
    // points 2 and 8 get 0.4, point 5 gets 0.8 and both ends get 0.
    const double u = (k == 0 || k == n - 1) ? 0.0 : static_cast<double>(k) / n;
    double f = 1.0;
    if (u < 0.4) {
      f = u / 0.4;
    } else if (u > 0.6) {
      f = (1.0 - u) / 0.4;
    }
    points[k].pressure = Clamp01(f * peak);
  }
}

void CStroke::SetIriNukiRand() {
  const int n = Count();
  for (int k = 0; k < n; ++k) {
    const double r = Frand();
    // The two points at each end get a lower range: for r from 0 to 1 they span 0.2 to 0.5, the
    // others 0.3 to 1.0.
    const bool inner = k >= 2 && k < n - 2;
    points[k].pressure = Clamp01(inner ? 0.3 + 0.7 * r : 0.2 + 0.3 * r);
  }
}

TStrokePoint CStroke::GetClampPos(int i) const {
  if (points.empty()) {
    TStrokePoint p;
    InitStrokePoint(p);
    return p;
  }
  return points[Clamp(i)];
}

// The pointer leads into the vector, so adding, clearing or thinning points can invalidate it.
TStrokePoint* CStroke::GetClampPosP(int i) {
  if (points.empty()) return nullptr;
  return &points[Clamp(i)];
}

TStrokePoint CStroke::GetPredictPos(int i) const {
  const int n = Count();
  if ((i >= 0 && i < n) || n < 3) return GetClampPos(i);
  const bool front = i < 0;
  const TStrokePoint& e = front ? points[0] : points[n - 1];
  const TStrokePoint& e1 = front ? points[1] : points[n - 2];
  const TStrokePoint& e2 = front ? points[2] : points[n - 3];
  // Counts the steps beyond the end: with n = 10, index 11 is 2 steps past the last point, and
  // index -2 is 2 steps before the first.
  const int64_t steps = front ? -static_cast<int64_t>(i) : static_cast<int64_t>(i) - (n - 1);
  const double s = static_cast<double>(steps);

  TStrokePoint p = e;
  const double a = std::atan2(e.y - e1.y, e.x - e1.x);
  // A repeated point (a resting pen) gives the inner segment no direction:
  // the path then goes on straight instead of bending from the angle 0.
  const double aPrev =
      (e1.x == e2.x && e1.y == e2.y) ? a : std::atan2(e1.y - e2.y, e1.x - e2.x);
  const double stepLength = 0.4 * Distance(e.x - e1.x, e.y - e1.y);
  for (int64_t k = 1; k <= steps; ++k) {
    // Each step turns by the last change of direction again: headings of 20 and then 30 degrees
    // continue with 40 and 50, each step 0.4 of the last segment long.
    const double angle = a + static_cast<double>(k) * (a - aPrev);
    p.x += stepLength * std::cos(angle);
    p.y += stepLength * std::sin(angle);
  }
  p.pressure = e.pressure + s * (e.pressure - e1.pressure);
  p.twist = e.twist + s * (e.twist - e1.twist);
  p.altitude = e.altitude + s * (e.altitude - e1.altitude);
  p.azimuth = e.azimuth + s * (e.azimuth - e1.azimuth);
  p.tick = e.tick + steps * (e.tick - e1.tick);
  // Linear extrapolation can leave the valid ranges, for example pressure 0.7 then 0.9 reaches 1.3
  // after two steps, so the values are clamped here.
  ForceStrokePoint(p);
  return p;
}

void CStroke::CutNearPoint(double d) {
  const int n = Count();
  if (n <= 2) return;
  std::vector<TStrokePoint> kept;
  kept.push_back(points[0]);
  for (int k = 1; k < n - 1; ++k) {
    const TStrokePoint& last = kept.back();
    // The distance is taken from the last kept point, so small moves add up: with d = 1, x values
    // 0, 0.6 and 1.2 drop 0.6 and keep 1.2. The final point is kept below however near it is.
    if (Distance(points[k].x - last.x, points[k].y - last.y) > d) kept.push_back(points[k]);
  }
  kept.push_back(points[n - 1]);
  points.swap(kept);
}

}  // namespace neet
