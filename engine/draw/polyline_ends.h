#pragma once
// Points of a polyline by index, reaching one point beyond either end: the
// neighbours that the smoothing of curves needs at the first and last segment.
#include <vector>

#include "engine/base/vector2.h"

namespace neet {

// pts[i] inside the list. Beyond an end (i < 0 or i >= n) the polyline is
// continued from that end by a quarter of its last edge, turning again by the
// angle it turned at the last inner point (straight on when that inner edge
// has length 0); how far beyond does not matter.
// With two points or fewer the end point itself; (0, 0) for no points.
CVector2<double> PredictPoint(const std::vector<CVector2<double>>& pts, int i);

// pts[i] with i clamped into the list; (0, 0) for no points.
CVector2<double> ClampPoint(const std::vector<CVector2<double>>& pts, int i);

}  // namespace neet
