#include "engine/edit/frame_division_cut.h"

#include <algorithm>
#include <cmath>

#include "engine/draw/line.h"

namespace neet {

namespace {

using Point = CVector2<double>;

double Length(const Point& v) { return std::hypot(v.x, v.y); }

// q of the header: the edge direction scaled so that moving by it puts a
// point `half` away from the cut line.
Point GutterOffset(const Point& edge, const Point& cut, double half) {
  const double le = Length(edge), lc = Length(cut);
  const double sine = std::fabs(edge.x * cut.y - edge.y * cut.x) / (le * lc);
  const double d = sine != 0.0 ? half / sine : half;
  return edge * (d / le);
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
      if (!edgeLine.InRange(&before) || !edgeLine.InRange(&after)) return false;
    }
    if (found == 2) return false;
    out[found++] = TFrameCrossing{c, int(k), q};
  }
  return found == 2 && !(out[0].point == out[1].point);
}

namespace {

// Signed distance from the cut line, positive on one piece's side.
struct SideDistance {
  Point a, d;
  double sign;
  double operator()(const Point& p) const { return sign * (d.x * (p.y - a.y) - d.y * (p.x - a.x)) / Length(d); }
};

// One piece's boundary: `own` are its outline points in order, between the
// crossing it leaves from and the one it returns to. Points at either end
// that lie within the gutter are dropped, and the piece meets the gutter
// line on the first edge that leaves it; when none is dropped that is the
// crossing moved along its own edge (`fromMoved`, `toMoved`). False when the
// piece keeps no point a pixel beyond the gutter.
bool TrimToGutter(const TFramePoints& own, const Point& fromMoved, const Point& toMoved, const SideDistance& side,
                  double half, size_t* first, size_t* last, Point* from, Point* to) {
  size_t i = 0, j = own.size();
  while (i < own.size() && !(side(own[i]) >= half)) ++i;
  while (j > i && !(side(own[j - 1]) >= half)) --j;
  if (i == j) return false;
  double reach = 0;
  for (size_t k = i; k < j; ++k) reach = std::max(reach, side(own[k]));
  if (reach - half < 1) return false;
  // Where the edge from p (beyond the gutter) to q (within it) meets the gutter line.
  auto meet = [&](const Point& p, const Point& q) {
    const double sp = side(p), sq = side(q);
    return p + (q - p) * ((sp - half) / (sp - sq));
  };
  *from = i == 0 ? fromMoved : meet(own[i], own[i - 1]);
  *to = j == own.size() ? toMoved : meet(own[j - 1], own[j]);
  *first = i;
  *last = j;
  return true;
}

}  // namespace

bool SplitFrameOutline(const TFramePoints& outline, const TFrameCrossing crossing[2], const Point& a, const Point& b,
                       double half, TFramePieces& pieces) {
  const size_t n = outline.size();
  const size_t e0 = size_t(crossing[0].edge), e1 = size_t(crossing[1].edge);
  const Point& c0 = crossing[0].point;
  const Point& c1 = crossing[1].point;
  const Point& q0 = crossing[0].offset;
  const Point& q1 = crossing[1].offset;
  // The first piece lies where edge e0 comes from.
  const Point d = b - a;
  const Point d0 = outline[(e0 + 1) % n] - outline[e0];
  const SideDistance first{a, d, d.x * d0.y - d.y * d0.x < 0 ? 1.0 : -1.0};
  const SideDistance second{a, d, -first.sign};

  // First piece: P[e1+1..n-1], P[0..e0] round the outline from c1 to c0.
  TFramePoints own;
  for (size_t k = e1 + 1; k < n; ++k) own.push_back(outline[k]);
  const size_t wrapped = own.size();
  for (size_t k = 0; k <= e0; ++k) own.push_back(outline[k]);
  size_t i = 0, j = 0;
  Point b1, a1;
  if (!TrimToGutter(own, c1 + q1, c0 - q0, first, half, &i, &j, &b1, &a1)) return false;
  pieces.first.clear();
  for (size_t k = std::max(i, wrapped); k < j; ++k) pieces.first.push_back(own[k]);
  pieces.first.push_back(a1);
  pieces.first.push_back(b1);
  for (size_t k = i; k < std::min(j, wrapped); ++k) pieces.first.push_back(own[k]);

  // Second piece: P[e0+1..e1] from c0 to c1.
  own.assign(outline.begin() + std::ptrdiff_t(e0 + 1), outline.begin() + std::ptrdiff_t(e1 + 1));
  Point a2, b2;
  if (!TrimToGutter(own, c0 + q0, c1 - q1, second, half, &i, &j, &a2, &b2)) return false;
  pieces.second.assign({a2});
  for (size_t k = i; k < j; ++k) pieces.second.push_back(own[k]);
  pieces.second.push_back(b2);
  // Outlines near the end of the number range (a damaged file) overflow
  // the distances: such a cut is no cut.
  auto finite = [](const TFramePoints& points) {
    return std::all_of(points.begin(), points.end(),
                       [](const Point& p) { return std::isfinite(p.x) && std::isfinite(p.y); });
  };
  return finite(pieces.first) && finite(pieces.second);
}

}  // namespace neet
