#pragma once
// Angles, distances and the snapping of drags. Angles are radians unless a
// name says degrees.
#include <cstdint>

namespace neet {

inline constexpr double kPi = 3.14159265358979323846;

// atan2(y, x), with 0 for (0, 0) and +-pi/2 on the vertical axis.
double Atan3(double y, double x);
// Square root, 0 for v <= 0.
double Sqrt2(double v);
// sqrt(dx*dx + dy*dy), 0 when that sum is not positive.
double Distance(double dx, double dy);
double Rad(double degrees);
double Deg(double radians);

// Gives both values the larger magnitude, each keeping its own direction
// (0 counts as negative): 3 and -5 give 5 and -5; 3 and 0 give 3 and -3.
// Turns a dragged rectangle into a square.
void FixAspect(double& a, double& b);

// While Shift is held, keeps (x, y) on the horizontal or vertical line through
// (x0, y0): x becomes x0 when |x0 - x| <= |y0 - y|, else y becomes y0.
void ShiftSnap(int32_t x0, int32_t y0, int32_t& x, int32_t& y);
// The same rule, applied while Shift is not held.
void NoShiftSnap(int32_t x0, int32_t y0, int32_t& x, int32_t& y);

}  // namespace neet
