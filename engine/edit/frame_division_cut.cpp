#include "engine/edit/frame_division_cut.h"

#include <algorithm>
#include <cmath>

#include "engine/draw/line.h"

namespace neet {

namespace {

using Point = CVector2<double>;

double Length(const Point& v) { return std::hypot(v.x, v.y); }

// Perpendicular distance of p from the line through a and b (|ab| > 0).
double DistanceFromLine(const Point& p, const Point& a, const Point& b) {
  const Point d = b - a;
  return std::fabs(d.x * (p.y - a.y) - d.y * (p.x - a.x)) / Length(d);
}

// q of the header: the edge direction scaled so that moving by it puts a
// point `half` away from the cut line.
Point GutterOffset(const Point& edge, const Point& cut, double half) {
  const double le = Length(edge), lc = Length(cut);
  const double sine = std::fabs(edge.x * cut.y - edge.y * cut.x) / (le * lc);
  const double d = sine != 0.0 ? half / sine : half;
  return edge * (d / le);
}

// c + offset, stopped at the ends of the edge p → p + edge when clamp is set.
Point MoveOnEdge(const Point& c, const Point& offset, const Point& p, const Point& edge, bool clamp) {
  const Point moved = c + offset;
  if (!clamp) return moved;
  const double l2 = edge.x * edge.x + edge.y * edge.y;
  const double t = ((moved.x - p.x) * edge.x + (moved.y - p.y) * edge.y) / l2;
  return p + edge * std::clamp(t, 0.0, 1.0);
}

}  // namespace

TFramePoints FrameRectOutline(double x, double y, double w, double h) {
  return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
}

bool FindFrameCrossings(const TFramePoints& outline, const Point& a, const Point& b, double half,
                        bool keepOnEdge, TFrameCrossing out[2]) {
  const size_t n = outline.size();
  const Point cut = b - a;
  if (n < 3 || Length(cut) == 0.0) return false;
  const CLine cutLine(&a, &b);
  int found = 0;
  for (size_t k = 0; k < n; ++k) {
    const Point& p = outline[k];
    const Point& p1 = outline[(k + 1) % n];
    const Point edge = p1 - p;
    if (Length(edge) == 0.0) continue;
    const CLine edgeLine(&p, &p1);
    Point c;
    if (!edgeLine.GetCrossPoint(&cutLine, &c)) continue;
    if (!cutLine.InRange(&c) || !edgeLine.InRange(&c)) continue;
    const Point q = GutterOffset(edge, cut, half);
    if (keepOnEdge) {
      const Point before = c - q, after = c + q;
      if (!edgeLine.InRange(&before) || !edgeLine.InRange(&after)) continue;
    }
    if (found == 2) return false;
    out[found++] = TFrameCrossing{c, int(k), q};
  }
  return found == 2 && !(out[0].point == out[1].point);
}

TFramePieces SplitFrameOutline(const TFramePoints& outline, const TFrameCrossing crossing[2], bool clampToEdge) {
  const size_t n = outline.size();
  const int e0 = crossing[0].edge, e1 = crossing[1].edge;
  auto edgeStart = [&](int k) { return outline[size_t(k)]; };
  auto edgeDir = [&](int k) { return outline[(size_t(k) + 1) % n] - outline[size_t(k)]; };
  const Point& c0 = crossing[0].point;
  const Point& c1 = crossing[1].point;
  const Point& q0 = crossing[0].offset;
  const Point& q1 = crossing[1].offset;
  TFramePieces pieces;
  for (int k = 0; k <= e0; ++k) pieces.first.push_back(outline[size_t(k)]);
  pieces.first.push_back(MoveOnEdge(c0, -q0, edgeStart(e0), edgeDir(e0), clampToEdge));
  pieces.first.push_back(MoveOnEdge(c1, q1, edgeStart(e1), edgeDir(e1), clampToEdge));
  for (size_t k = size_t(e1) + 1; k < n; ++k) pieces.first.push_back(outline[k]);
  pieces.second.push_back(MoveOnEdge(c0, q0, edgeStart(e0), edgeDir(e0), clampToEdge));
  for (int k = e0 + 1; k <= e1; ++k) pieces.second.push_back(outline[size_t(k)]);
  pieces.second.push_back(MoveOnEdge(c1, -q1, edgeStart(e1), edgeDir(e1), clampToEdge));
  return pieces;
}

void FramePieceReach(const TFramePoints& outline, const TFrameCrossing crossing[2], const Point& a, const Point& b,
                     double* first, double* second) {
  *first = *second = 0.0;
  for (size_t k = 0; k < outline.size(); ++k) {
    const bool inSecond = int(k) > crossing[0].edge && int(k) <= crossing[1].edge;
    double& reach = inSecond ? *second : *first;
    reach = std::max(reach, DistanceFromLine(outline[k], a, b));
  }
}

}  // namespace neet
