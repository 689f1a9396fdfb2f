#pragma once
// Nearest-point searches on a cubic path and on point lists.
#include <vector>

#include "engine/base/vector2.h"
#include "engine/draw/bezier_path.h"

namespace neet {

// The path point nearest (x, y): a coarse pass at t = 0, 1/6 .. 5/6 of every
// segment picks the segment, a fine pass at about half-pixel steps picks t
// (later samples win ties). Returns the distance found; 0 for an empty path.
double NearestPos(const CBezierPath* path, double x, double y, int* seg, double* t);
// The point of the last segment whose X range [start, end) holds x that is
// nearest in x alone; returns that |x - curve x| (0 when nothing is sampled).
double NearestPosX(const CBezierPath* path, double x, double y, int* seg, double* t);
// Distance to the nearest point and its index (a later point wins ties);
// 0 and index 0 for no points.
double NearestVertex(const std::vector<CVector2<double>>& pts, double x, double y, int* index);
// Distance to the nearest perpendicular foot on an edge of the polyline (the
// closing edge included when closed), counting only edges whose band holds
// (x, y); edge is -1 when none does, and the distance is then 0.
double NearestPos(const std::vector<CVector2<double>>& pts, bool closed, double x, double y,
                  int* edge, double* fx, double* fy);

}  // namespace neet
