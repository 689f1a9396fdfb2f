/*
 * Stores a path as parallel lists of X and Y polynomials and builds, flattens, offsets and
 * transforms it. The path operators append a segment from the current point and then advance that
 * point, while the Create functions overwrite the segment lists from a list of points. Flattening
 * takes its sample counts from SubdivNum, which measures each segment first. Count reads the X
 * list alone, so every change of length has to touch both lists.
 */
#include "engine/draw/bezier_path.h"

#include <cmath>

#include "engine/base/geometry.h"
#include "engine/draw/polyline_ends.h"
#include "engine/draw/sample_count.h"

namespace neet {

namespace {

// A turn between the two limits loses its handles but is not reported as a corner by
// CreateStroke2.
constexpr double kHandleTurnLimit = kPi / 4.0;        // 45 degrees
constexpr double kCornerTurnLimit = 1.9198621771937625;  // 110 degrees

// v scaled to length len; the zero vector stays zero.
CVector2<double> WithLength(CVector2<double> v, double len) {
  const double l = Distance(v.x, v.y);
  if (l == 0.0) return {0.0, 0.0};
  return v * (len / l);
}

// The segment from b to c of a smooth path through a, b, c, d: handles along
// c - a and d - b, each half as long as the segment, scaled by k1 and k2.
void SmoothSegment(const CVector2<double>& a, const CVector2<double>& b,
                   const CVector2<double>& c, const CVector2<double>& d,
                   double k1, double k2, CBezier* x, CBezier* y) {
  CVector2<double> h1;
  CVector2<double> h2;
  // The handle length depends on this segment alone, so a distant neighbour sets the direction
  // without stretching the curve. For b = (0, 0), c = (10, 0), neighbours on the same line and
  // both factors 0.6, the control points lie at x = 3 and x = 7.
  const double len = Distance(c.x - b.x, c.y - b.y) * 0.5;
  if (len != 0.0) {
    h1 = WithLength(c - a, len);
    h2 = WithLength(d - b, len);
  }
  x->SetParams(b.x, b.x + h1.x * k1, c.x - h2.x * k2, c.x);
  y->SetParams(b.y, b.y + h1.y * k1, c.y - h2.y * k2, c.y);
}

double Direction(const CVector2<double>& v) { return Atan3(v.y, v.x); }

// The turn from edge e0 to edge e1, folded into 0..pi. An edge of length 0
// has no direction, so it makes no turn (rather than a turn measured from
// the angle 0, which would depend on which way the path runs).
double Turn(const CVector2<double>& e0, const CVector2<double>& e1) {
  if ((e0.x == 0.0 && e0.y == 0.0) || (e1.x == 0.0 && e1.y == 0.0)) return 0.0;
  double t = std::fabs(Direction(e0) - Direction(e1));
  // Takes the short way round: directions of 350 and 10 degrees differ by 340, which folds to a
  // turn of 20.
  if (t >= kPi) t = 2.0 * kPi - t;
  return t;
}

}  // namespace

// The copy constructor and the assignment both rely on this list, so a new field is copied only if
// it is added here.
void CBezierPath::Copy(const CBezierPath& other) {
  curX_ = other.curX_;
  curY_ = other.curY_;
  viewRect_ = other.viewRect_;
  x_ = other.x_;
  y_ = other.y_;
  flags_ = other.flags_;
}

void CBezierPath::Clear() {
  x_.clear();
  y_.clear();
  flags_.clear();
  quality_ = 0;
}

// The pointer refers into the vector, so appending or resizing can invalidate it.
CBezier* CBezierPath::X(int i) { return i >= 0 && i < Count() ? &x_[i] : nullptr; }
CBezier* CBezierPath::Y(int i) { return i >= 0 && i < Count() ? &y_[i] : nullptr; }
const CBezier* CBezierPath::X(int i) const { return i >= 0 && i < Count() ? &x_[i] : nullptr; }
const CBezier* CBezierPath::Y(int i) const { return i >= 0 && i < Count() ? &y_[i] : nullptr; }

double CBezierPath::Length(int i, int steps) const {
  if (i < 0 || i >= Count()) return 0.0;
  return BezierLength(&x_[i], &y_[i], steps);
}

// Uses the control points because the curve lies within their hull; the box can be larger than the
// curve itself.
NRECT CBezierPath::PathRect(int i) const {
  NRECT r;
  if (i < 0 || i >= Count()) return r;
  const CBezier& x = x_[i];
  const CBezier& y = y_[i];
  r.Add(TruncToInt32(x.p0), TruncToInt32(y.p0));
  r.Add(TruncToInt32(x.p1), TruncToInt32(y.p1));
  r.Add(TruncToInt32(x.p2), TruncToInt32(y.p2));
  r.Add(TruncToInt32(x.p3), TruncToInt32(y.p3));
  return r;
}

NRECT CBezierPath::PathRect() const {
  NRECT r;
  for (int i = 0; i < Count(); ++i) r.Add(PathRect(i));
  return r;
}

void CBezierPath::Resize(int n) {
  if (n < 0) n = 0;
  x_.resize(n);
  y_.resize(n);
}

void CBezierPath::Append(const CBezier& x, const CBezier& y, bool flag) {
  x_.push_back(x);
  y_.push_back(y);
  flags_.push_back(flag);
}

void CBezierPath::AddSide(bool flag) { Append(CBezier(), CBezier(), flag); }

void CBezierPath::SetM(double x, double y) {
  curX_ = x;
  curY_ = y;
}

void CBezierPath::AddM(double x, double y) {
  // The move takes up a segment index of its own, so Count and loops over the segments include it.
  Append({x, x, x, x}, {y, y, y, y}, true);
  SetM(x, y);
}

void CBezierPath::AddC(double x1, double y1, double x2, double y2, double x3, double y3) {
  Append({curX_, x1, x2, x3}, {curY_, y1, y2, y3}, false);
  SetM(x3, y3);
}

void CBezierPath::AddV(double x2, double y2, double x3, double y3) {
  Append({curX_, curX_, x2, x3}, {curY_, curY_, y2, y3}, false);
  SetM(x3, y3);
}

void CBezierPath::AddY(double x1, double y1, double x3, double y3) {
  Append({curX_, x1, x3, x3}, {curY_, y1, y3, y3}, false);
  SetM(x3, y3);
}

void CBezierPath::AddL(double x, double y) {
  // Control points equal to the ends satisfy IsLinear on both axes, which lets PushVertex emit
  // just the end point.
  Append({curX_, curX_, x, x}, {curY_, curY_, y, y}, false);
  SetM(x, y);
}

int CBezierPath::SubdivNum(int i) const {
  const double len = Length(i, 5);
  // Five chords are enough to pick a count: length 100 gives 10 samples, or 30 at quality 1, and
  // length 40 still gives 5.
  const int m = len > 40.0 ? SampleCount(len / 10.0) : 5;
  return ApplyQuality(m);
}

int CBezierPath::SubdivNum(int i, int m) const {
  const double len = Length(i, 5);
  // The order matters, since a later test overrides an earlier one: length 20 gives 4 samples,
  // while 35 first gives 7 and then ends at 3.
  if (len < 4.0) m = 1;
  if (len > 15.0) m = SampleCount(len / 5.0);
  if (len > 30.0) m = SampleCount(len / 10.0);
  return ApplyQuality(m);
}

void CBezierPath::PushVertex(int i, std::vector<CVector2<double>>& out) const {
  if (i < 0 || i >= Count()) return;
  const CBezier& x = x_[i];
  const CBezier& y = y_[i];
  // Later segments leave out their start, because the previous end is already in the list.
  if (out.empty()) out.emplace_back(x.p0, y.p0);
  if (x.IsLinear() && y.IsLinear()) {
    out.emplace_back(x.p3, y.p3);
    return;
  }
  const int m = SubdivNum(i);
  for (int k = 1; k <= m; ++k) {
    // Dividing k by m, rather than adding up steps, makes the last t exactly 1, so the polyline
    // ends on p3 without rounding error.
    const double t = static_cast<double>(k) / m;
    out.emplace_back(x.GetPos(t), y.GetPos(t));
  }
}

void CBezierPath::ExportVertex(std::vector<CVector2<double>>& out) const {
  for (int i = 0; i < Count(); ++i) PushVertex(i, out);
}

void CBezierPath::ExportVertex(std::vector<std::vector<CVector2<double>>>& outs) const {
  outs.clear();
  // This polyline takes the segments before the first move and stays empty when the path begins
  // with one.
  outs.emplace_back();
  for (int i = 0; i < Count(); ++i) {
    // Resize may leave segments without a flag; they continue the subpath.
    const bool starts = i < static_cast<int>(flags_.size()) && flags_[i];
    if (starts) {
      // The move itself emits no point; the next segment finds an empty polyline and writes its
      // own start.
      outs.emplace_back();
    } else {
      PushVertex(i, outs.back());
    }
  }
}

void CBezierPath::CreateShape(const std::vector<CVector2<double>>& pts, double smooth) {
  const int n = static_cast<int>(pts.size());
  if (n < 3) return;
  Resize(n);
  const double k = smooth * 0.7;
  for (int i = 0; i < n; ++i) {
    // Adding n before the modulo avoids a negative index. With n = 4 and i = 0 the points are 3,
    // 0, 1, 2, and the last segment runs back to point 0.
    SmoothSegment(pts[(i + n - 1) % n], pts[i], pts[(i + 1) % n], pts[(i + 2) % n], k, k,
                  &x_[i], &y_[i]);
  }
}

void CBezierPath::CreateStroke(const std::vector<CVector2<double>>& pts, double smooth) {
  const int n = static_cast<int>(pts.size());
  if (n < 2) return;
  Resize(n - 1);
  // Two points give no bend to smooth, so zero factors make the segment exactly straight.
  const double k = n == 2 ? 0.0 : smooth * 0.6;
  for (int i = 0; i < n - 1; ++i) {
    // The indices run from -1 to n, so PredictPoint also has to supply a neighbour beyond each
    // end.
    SmoothSegment(PredictPoint(pts, i - 1), PredictPoint(pts, i), PredictPoint(pts, i + 1),
                  PredictPoint(pts, i + 2), k, k, &x_[i], &y_[i]);
  }
}

void CBezierPath::CreateStroke2(const std::vector<CVector2<double>>& pts, double smooth,
                                std::vector<bool>& corners) {
  const int n = static_cast<int>(pts.size());
  if (n < 2) return;
  Resize(n - 1);
  corners.assign(n, false);
  const double k = n == 2 ? 0.0 : smooth * 0.6;
  for (int i = 1; i < n; ++i) {
    const CVector2<double> a = PredictPoint(pts, i - 2);
    const CVector2<double> b = PredictPoint(pts, i - 1);
    const CVector2<double> c = PredictPoint(pts, i);
    const CVector2<double> d = PredictPoint(pts, i + 1);
    // An inner point is judged twice from the same two edges, as the end of one segment and the
    // start of the next, so its handles are dropped on both sides together.
    const double turnB = Turn(b - a, c - b);
    const double turnC = Turn(c - b, d - c);
    const double k1 = turnB > kHandleTurnLimit ? 0.0 : k;
    const double k2 = turnC > kHandleTurnLimit ? 0.0 : k;
    SmoothSegment(a, b, c, d, k1, k2, &x_[i - 1], &y_[i - 1]);
    if (turnB > kCornerTurnLimit) corners[i - 1] = true;
    if (turnC > kCornerTurnLimit) corners[i] = true;
  }
}

bool CBezierPath::GetPos(int i, double t, double* x, double* y) const {
  if (i < 0 || i >= Count()) return false;
  *x = x_[i].GetPos(t);
  *y = y_[i].GetPos(t);
  return true;
}

bool CBezierPath::Vertical(int i, double t, double d, double* x, double* y) const {
  if (i < 0 || i >= Count()) return false;
  // A joint takes the tangent of the segment that starts there, whichever of the two segments the
  // caller names.
  if (t >= 1.0 && i + 1 < Count()) {
    ++i;
    t -= 1.0;
  }
  // The tangent is a difference over 0.001 of the parameter, taken inside
  // the segment: a straight segment stops at its end (p2 == p3), and a
  // difference reaching past t = 1 would point backwards there.
  constexpr double kStep = 0.001;
  double px = 0.0, py = 0.0;
  GetPos(i, t, &px, &py);
  double ax = px, ay = py, bx = 0.0, by = 0.0;
  // The derivative would be no substitute for the chord: it is zero at both ends of a straight
  // segment, where the control points coincide with the ends. At t = 1 the chord runs from 0.999
  // to 1.
  if (t + kStep <= 1.0) {
    GetPos(i, t + kStep, &bx, &by);
  } else {
    bx = px;
    by = py;
    GetPos(i, t - kStep, &ax, &ay);
  }
  // With y downwards, a chord to the right, (1, 0), gives the normal (0, 1), which points down the
  // screen.
  double nx = -(by - ay);
  double ny = bx - ax;
  const double len = std::sqrt(nx * nx + ny * ny);
  // A segment collapsed to a point, such as a move, has no normal; the result is then the path
  // point without any offset.
  if (len != 0.0) {
    nx /= len;
    ny /= len;
  }
  *x = px + nx * d;
  *y = py + ny * d;
  return true;
}

bool CBezierPath::Vertical(int, int, double, double, double*, double*) const { return false; }

// Like Mul and Rotate, this leaves the current point and the view rectangle as they are, so call
// SetM before adding further segments that should join the transformed path.
void CBezierPath::Move(double dx, double dy) {
  for (CBezier& b : x_) b.Move(dx);
  for (CBezier& b : y_) b.Move(dy);
}

void CBezierPath::MoveCenter() {
  if (x_.empty()) return;
  double sx = 0.0, sy = 0.0;
  for (const CBezier& b : x_) sx += b.p0 + b.p1 + b.p2 + b.p3;
  for (const CBezier& b : y_) sy += b.p0 + b.p1 + b.p2 + b.p3;
  // A joint counts twice, as an end and as a start. A single line from x = 0 to 10 sums to 20, has
  // the mean 5 and moves to -5 to 5.
  const double count = 4.0 * static_cast<double>(x_.size());
  Move(-sx / count, -sy / count);
}

void CBezierPath::Mul(double sx, double sy) {
  for (CBezier& b : x_) b.SetParams(b.p0 * sx, b.p1 * sx, b.p2 * sx, b.p3 * sx);
  for (CBezier& b : y_) b.SetParams(b.p0 * sy, b.p1 * sy, b.p2 * sy, b.p3 * sy);
}

void CBezierPath::Rotate(double angle) {
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  auto turn = [c, s](double& x, double& y) {
    // The new x is held back because the y formula still needs the old one. A positive angle turns
    // clockwise on screen: (10, 0) at 90 degrees becomes (0, 10).
    const double nx = x * c - y * s;
    y = x * s + y * c;
    x = nx;
  };
  for (int i = 0; i < Count(); ++i) {
    turn(x_[i].p0, y_[i].p0);
    turn(x_[i].p1, y_[i].p1);
    turn(x_[i].p2, y_[i].p2);
    turn(x_[i].p3, y_[i].p3);
  }
}

bool CBezierPath::ManyParts() const {
  for (bool f : flags_) {
    if (f) return true;
  }
  return false;
}

}  // namespace neet
