#include "engine/draw/shape.h"

#include <algorithm>
#include <cmath>

#include "engine/draw/clockwise.h"
#include "engine/base/geometry.h"
#include "engine/draw/line.h"
#include "engine/draw/point_list.h"
#include "engine/draw/sample_count.h"

namespace neet {

namespace {

using Vec = CVector2<double>;

Vec Unit(const Vec& v) {
  const double l = std::sqrt(v.x * v.x + v.y * v.y);
  return l != 0.0 ? v * (1.0 / l) : Vec();
}

// e turned by +90 degrees.
Vec Normal(const Vec& e) { return {-e.y, e.x}; }

Vec Turned(const Vec& v, double angle) {
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// (int)v clamped to [lo, hi].
int ClampedCount(double v, int lo, int hi) { return std::clamp(SampleCount(v), lo, hi); }

// The corner where the edge prev->p, offset by o1, meets the edge p->next,
// offset by o2; the end of the first offset edge when the two are parallel.
Vec OffsetCorner(const Vec& prev, const Vec& p, const Vec& next, const Vec& o1, const Vec& o2) {
  const Vec a1 = prev + o1, a2 = p + o1;
  const Vec b1 = p + o2, b2 = next + o2;
  const CLine l1(&a1, &a2);
  const CLine l2(&b1, &b2);
  Vec cross;
  if (l1.GetCrossPointNew(&l2, &cross)) return cross;
  return a2;
}

// True when the inner outline (0) of a Frame band has turned inside out: an
// edge points back against its side of the polygon (1).
bool FrameInsetTurned(const std::vector<std::vector<Vec>>& outlines) {
  if (outlines.size() < 2) return false;
  const std::vector<Vec>& inner = outlines[0];
  const std::vector<Vec>& outer = outlines[1];
  if (inner.size() != outer.size()) return false;
  const size_t n = outer.size();
  for (size_t i = 0; i < n; ++i) {
    const size_t j = (i + 1) % n;
    const double dot = (inner[j].x - inner[i].x) * (outer[j].x - outer[i].x) +
                       (inner[j].y - inner[i].y) * (outer[j].y - outer[i].y);
    if (!(dot > 0)) return true;
  }
  return false;
}

// True when every turn of the closed polygon goes the same way (straight
// corners and repeated points aside).
bool TurnsOneWay(const std::vector<Vec>& pts) {
  const size_t n = pts.size();
  int sign = 0;
  for (size_t i = 0; i < n; ++i) {
    const Vec& p = pts[i];
    const Vec& q = pts[(i + 1) % n];
    const Vec& r = pts[(i + 2) % n];
    const double c = (q.x - p.x) * (r.y - q.y) - (q.y - p.y) * (r.x - q.x);
    const int s = c > 0 ? 1 : c < 0 ? -1 : 0;
    if (s != 0 && sign != 0 && s != sign) return false;
    if (s != 0) sign = s;
  }
  return true;
}

// The convex polygon shrunk by w: the part of it at least w inside every
// edge (each edge's inner half-plane clipped in turn); empty when nothing is
// that far inside. `inward` turns the edge normals inwards.
std::vector<Vec> InsetConvex(const std::vector<Vec>& pts, double w, double inward) {
  std::vector<Vec> inset = pts, clipped;
  for (size_t k = 0; k < pts.size() && !inset.empty(); ++k) {
    const Vec& p = pts[k];
    const Vec n = Normal(Unit(pts[(k + 1) % pts.size()] - p)) * inward;
    if (n.x == 0 && n.y == 0) continue;
    auto depth = [&](const Vec& v) { return (v.x - p.x) * n.x + (v.y - p.y) * n.y - w; };
    clipped.clear();
    for (size_t i = 0; i < inset.size(); ++i) {
      const Vec& a = inset[i];
      const Vec& b = inset[(i + 1) % inset.size()];
      const double da = depth(a), db = depth(b);
      if (da >= 0) clipped.push_back(a);
      if ((da >= 0) != (db >= 0)) clipped.push_back(a + (b - a) * (da / (da - db)));
    }
    inset.swap(clipped);
  }
  if (inset.size() < 3) inset.clear();
  return inset;
}

}  // namespace

void CShape::Rect(double cx, double cy, double w, double h, double angle) {
  const double hw = w / 2.0, hh = h / 2.0;
  points = {{cx - hw, cy - hh}, {cx + hw, cy - hh}, {cx + hw, cy + hh}, {cx - hw, cy + hh}};
  Rotate(points, cx, cy, angle);
}

void CShape::Rect8(double cx, double cy, double w, double h, double angle) {
  const double hw = w / 2.0, hh = h / 2.0;
  points = {{cx - hw, cy - hh}, {cx, cy - hh}, {cx + hw, cy - hh}, {cx + hw, cy},
            {cx + hw, cy + hh}, {cx, cy + hh}, {cx - hw, cy + hh}, {cx - hw, cy}};
  Rotate(points, cx, cy, angle);
}

void CShape::RoundRect(double cx, double cy, double w, double h, double angle, double ratio) {
  SetRoundRect(points, cx, cy, w, h, ratio);
  Rotate(points, cx, cy, angle);
}

void CShape::SetRoundRect(std::vector<CVector2<double>>& pts, double cx, double cy, double w,
                          double h, double ratio) {
  const double hw = w * 0.5, hh = h * 0.5;
  const double r = std::min(hw, hh) * ratio;
  const int k = ClampedCount(2.0 * kPi * r * 0.25 * 0.125, 16, 256);
  pts.clear();
  pts.reserve(8 + 4 * (k - 1));
  // One quarter arc about c: offset(theta) gives the point for each inner
  // angle theta_j = j/k * pi/2, j = 1 .. k - 1.
  auto arc = [&](Vec c, auto offset) {
    for (int j = 1; j < k; ++j) {
      const double theta = static_cast<double>(j) / k * (kPi / 2.0);
      pts.push_back(c + offset(r * std::cos(theta), r * std::sin(theta)));
    }
  };
  pts.emplace_back(cx - hw + r, cy - hh);
  pts.emplace_back(cx + hw - r, cy - hh);
  arc({cx + hw - r, cy - hh + r}, [](double c, double s) { return Vec(s, -c); });
  pts.emplace_back(cx + hw, cy - hh + r);
  pts.emplace_back(cx + hw, cy + hh - r);
  arc({cx + hw - r, cy + hh - r}, [](double c, double s) { return Vec(c, s); });
  pts.emplace_back(cx + hw - r, cy + hh);
  pts.emplace_back(cx - hw + r, cy + hh);
  arc({cx - hw + r, cy + hh - r}, [](double c, double s) { return Vec(-s, c); });
  pts.emplace_back(cx - hw, cy + hh - r);
  pts.emplace_back(cx - hw, cy - hh + r);
  arc({cx - hw + r, cy - hh + r}, [](double c, double s) { return Vec(-c, -s); });
}

void CShape::Ellipse(double cx, double cy, double w, double h, double angle) {
  const double rx = w * 0.5, ry = h * 0.5;
  const int n = ClampedCount(std::max(rx, ry) * 2.0 * kPi * 0.125, 32, 512);
  const double c = std::cos(angle), s = std::sin(angle);
  points.clear();
  points.reserve(n);
  for (int j = 0; j < n; ++j) {
    const double theta = static_cast<double>(j) / n * 2.0 * kPi;
    const double x = rx * std::cos(theta), y = ry * std::sin(theta);
    points.emplace_back(cx + x * c - y * s, cy + x * s + y * c);
  }
}

void CShape::Ellipse(double cx, double cy, double r) {
  const int n = ClampedCount(2.0 * kPi * r * 0.125, 32, 512);
  points.clear();
  points.reserve(n);
  for (int j = 0; j < n; ++j) {
    const double theta = static_cast<double>(j) / n * 2.0 * kPi;
    points.emplace_back(cx + r * std::cos(theta), cy + r * std::sin(theta));
  }
}

void CShape::NAngle(double cx, double cy, int n, double r, double angle) {
  if (n < 3) return;
  for (int j = 0; j < n; ++j) {
    const double theta = static_cast<double>(j) / n * 2.0 * kPi - kPi / 2.0;
    const Vec p = Turned({r * std::cos(theta), r * std::sin(theta)}, angle);
    points.emplace_back(cx + p.x, cy + p.y);
  }
}

void CShape::Gear(double cx, double cy, double r, double ratio, int teeth) {
  points.clear();
  if (teeth <= 0) return;
  const double step = 2.0 * kPi / teeth;
  const int64_t count = 2 * static_cast<int64_t>(teeth);
  points.reserve(static_cast<size_t>(count));
  for (int64_t i = 0; i < count; ++i) {
    double theta = static_cast<double>(i / 2) * step - kPi / 2.0;
    double radius = r;
    if (i % 2 == 1) {
      theta += step * 0.5;
      radius = r * ratio;
    }
    points.emplace_back(cx + radius * std::cos(theta), cy + radius * std::sin(theta));
  }
}

void CShape::NLine(double x1, double y1, double w1, double x2, double y2, double w2) {
  const Vec p1(x1, y1), p2(x2, y2);
  const Vec n = Normal(Unit(p2 - p1));
  points = {p1 + n * w1, p1 - n * w1, p2 - n * w2, p2 + n * w2};
}

void CShape::NLineCap(double x1, double y1, double w1, double x2, double y2, double w2) {
  const Vec p1(x1, y1), p2(x2, y2);
  const Vec d = Unit(p2 - p1);
  const Vec n = Normal(d);
  points = {p1 + n * w1 - d * w1, p1 - n * w1 - d * w1, p2 - n * w2 + d * w2,
            p2 + n * w2 + d * w2};
}

void CShape::NLineTri(double x1, double y1, double x2, double y2, double w) {
  const Vec p1(x1, y1), p2(x2, y2);
  const Vec n = Normal(Unit(p2 - p1));
  points = {p1 + n * w, p1 - n * w, p2};
}

void CShape::NLineDia(double x1, double y1, double x2, double y2, double w, double t) {
  const Vec p1(x1, y1), p2(x2, y2);
  const Vec n = Normal(Unit(p2 - p1));
  const Vec m = p1 + (p2 - p1) * t;
  points = {p1, m + n * w, p2, m - n * w};
}

void CShape::NLine(const std::vector<CVector2<double>>& pts, double w) {
  const int n = static_cast<int>(pts.size());
  if (n < 2) return;
  points.assign(2 * static_cast<size_t>(n), Vec());
  for (int side = 0; side < 2; ++side) {
    const double o = side == 0 ? w * 0.5 : -w * 0.5;
    for (int a = 0; a < n; ++a) {
      Vec v;
      if (a == 0) {
        v = pts[0] + Normal(Unit(pts[1] - pts[0])) * o;
      } else if (a == n - 1) {
        v = pts[n - 1] + Normal(Unit(pts[n - 1] - pts[n - 2])) * o;
      } else {
        const Vec o1 = Normal(Unit(pts[a] - pts[a - 1])) * o;
        const Vec o2 = Normal(Unit(pts[a + 1] - pts[a])) * o;
        v = OffsetCorner(pts[a - 1], pts[a], pts[a + 1], o1, o2);
      }
      points[side == 0 ? a : 2 * n - 1 - a] = v;
    }
  }
}

void CShape::CloseVertex() {
  if (!points.empty()) points.push_back(points.front());
}

void CShape2::Frame(const std::vector<CVector2<double>>& pts, double w, bool inside) {
  outlines.assign(2, {});
  const int n = static_cast<int>(pts.size());
  if (n == 0) return;
  // N(e) points into a polygon that runs clockwise on the screen; the sign
  // turns it inwards for the other winding too.
  const double inward = ClockWise(pts) == 1 ? -1.0 : 1.0;
  for (int i = 0; i < n; ++i) {
    const Vec& prev = pts[(i + n - 1) % n];
    const Vec& p = pts[i];
    const Vec& next = pts[(i + 1) % n];
    for (int k = 0; k < 2; ++k) {
      const double g = inside ? (k == 0 ? w : 0.0) * inward : (k == 0 ? w * 0.5 : -w * 0.5);
      const Vec o1 = Normal(Unit(p - prev)) * g;
      const Vec o2 = Normal(Unit(next - p)) * g;
      outlines[k].push_back(OffsetCorner(prev, p, next, o1, o2));
    }
  }
  // A border wider than the frame's inside turns the mitred inset inside
  // out, and the even-odd fill would paint beyond the frame. A convex frame
  // takes its true inset, empty when the border covers it all; a concave
  // one is covered whole, which keeps the paint inside it.
  if (inside && FrameInsetTurned(outlines))
    outlines[0] = TurnsOneWay(pts) ? InsetConvex(pts, w, inward) : std::vector<Vec>();
}

bool FrameFillsInside(const std::vector<std::vector<CVector2<double>>>& outlines) {
  return outlines.size() >= 2 && outlines[0].empty() && !outlines[1].empty();
}

}  // namespace neet
