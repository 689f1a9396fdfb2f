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
// their gutter offsets for `half`. With keepOnEdge every crossing's edge
// must hold the gutter on both sides (c - q and c + q still on the edge):
// one that cannot leaves the frame whole, as a crossing left uncounted
// would pair the others wrongly on a concave outline. False for any other
// number of crossings than two, for two crossings at one point, for fewer
// than three points or a cut of zero length.
bool FindFrameCrossings(const TFramePoints& outline, const CVector2<double>& a, const CVector2<double>& b,
                        double half, bool keepOnEdge, TFrameCrossing out[2]);

// The two pieces of an outline cut at the crossings c0 (edge e0) and c1
// (edge e1 > e0) by the cut through a and b, each `half` away from the cut
// line: first = P[0..e0], c0 − q0, c1 + q1, P[e1+1..n−1] and
// second = c0 + q0, P[e0+1..e1], c1 − q1. Where a corner next to a crossing
// lies within the gutter, the corner is left out and the piece meets the
// gutter line on the next edge instead, so that each piece is the frame
// clipped to its side of the gutter. False when a piece would reach no
// more than a pixel past its gutter (it would have no width of its own) or
// a point of a piece would not be finite.
struct TFramePieces {
  TFramePoints first;
  TFramePoints second;
};
bool SplitFrameOutline(const TFramePoints& outline, const TFrameCrossing crossing[2], const CVector2<double>& a,
                       const CVector2<double>& b, double half, TFramePieces& pieces);

}  // namespace neet
