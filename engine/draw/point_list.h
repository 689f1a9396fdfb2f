#pragma once
// Whole-list operations on outlines: rotation and the axis-aligned rectangle
// test.
#include <vector>

#include "engine/base/vector2.h"

namespace neet {

// True when the four points are the corners of an axis-aligned rectangle in
// order (first edge horizontal or vertical, compared exactly); x, y, w, h are
// its left, top, width and height (w, h >= 0). False for any other count.
bool IsRect(const std::vector<CVector2<double>>& pts, double* x, double* y, double* w, double* h);

// Rotates every point about (cx, cy) by angle (radians; positive turns
// clockwise on a y-down screen).
void Rotate(std::vector<CVector2<double>>& pts, double cx, double cy, double angle);

}  // namespace neet
