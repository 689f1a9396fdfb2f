#pragma once
// Geometry of cutting a frame outline along a dragged line.
//
// An outline is a closed polygon P[0..n-1]; edge k runs from P[k] to
// P[(k + 1) mod n]. A frame rectangle's outline is its corners (x, y),
// (x + w, y), (x + w, y + h), (x, y + h). The cut is the segment from a to b.
//
// A cut divides an outline only when it crosses exactly two edges (each
// crossing inside both the cut and the edge, ends included) at two distinct
// points; a cut that ends inside the frame, passes through a corner or
// crosses a concave outline four times divides nothing. Edges of zero length
// are skipped: they have no direction to cross.
//
// The pieces keep a gutter from the cut: each crossing c on an edge of
// direction E is moved along that edge by q, E scaled to half / sin θ, θ
// being the angle between cut and edge, so that the moved points lie a
// perpendicular distance `half` from the cut line.
#include <vector>

#include "engine/base/vector2.h"

namespace neet {

using TFramePoints = std::vector<CVector2<double>>;

TFramePoints FrameRectOutline(double x, double y, double w, double h);

struct TFrameCrossing {
  CVector2<double> point;
  int edge = -1;
  // Along the edge, from the crossing to where the gutter ends.
  CVector2<double> offset;
};

// The two crossings of the cut with the outline, lower edge first, with
// their gutter offsets for `half`. With keepOnEdge a crossing counts only
// when both c - q and c + q still lie on its edge (the edge is long enough
// to hold the gutter on both sides). False for any other number of
// crossings, for two crossings at one point, for fewer than three points or
// a cut of zero length.
bool FindFrameCrossings(const TFramePoints& outline, const CVector2<double>& a, const CVector2<double>& b,
                        double half, bool keepOnEdge, TFrameCrossing out[2]);

// The two pieces of an outline cut at the crossings c0 (edge e0) and c1
// (edge e1 > e0): first = P[0..e0], c0 − q0, c1 + q1, P[e1+1..n−1] and
// second = c0 + q0, P[e0+1..e1], c1 − q1. With clampToEdge a moved point
// that would pass the end of its edge stops at that end.
struct TFramePieces {
  TFramePoints first;
  TFramePoints second;
};
TFramePieces SplitFrameOutline(const TFramePoints& outline, const TFrameCrossing crossing[2], bool clampToEdge);

// How far the outline's points of each piece reach from the cut line
// through a and b (the largest perpendicular distance): a piece that
// reaches no further than its gutter has no width of its own.
void FramePieceReach(const TFramePoints& outline, const TFrameCrossing crossing[2], const CVector2<double>& a,
                     const CVector2<double>& b, double* first, double* second);

}  // namespace neet
