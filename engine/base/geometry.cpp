/*
 * Numeric helpers that give fixed answers for edge inputs, and the snapping of dragged points,
 * which reads the Shift key at the moment of the call.
 */
#include "engine/base/geometry.h"

#include <cmath>
#include <cstdlib>

#include "engine/base/system_services.h"
#include "platform/os/virtual_keys.h"

namespace neet {

double Atan3(double y, double x) {
  if (x == 0.0) {
    if (y > 0.0) return kPi / 2;
    if (y < 0.0) return -kPi / 2;
    return 0.0;
  }
  return std::atan2(y, x);
}

double Sqrt2(double v) { return v <= 0.0 ? 0.0 : std::sqrt(v); }

double Distance(double dx, double dy) { return Sqrt2(dx * dx + dy * dy); }

double Rad(double degrees) { return degrees / 360.0 * 2.0 * kPi; }

double Deg(double radians) { return radians / (2.0 * kPi) * 360.0; }

void FixAspect(double& a, double& b) {
  const double ma = std::fabs(a);
  const double mb = std::fabs(b);
  // Only the value of smaller magnitude changes size; the other keeps its value and lends its
  // magnitude.
  if (ma > mb) {
    b = b > 0 ? ma : -ma;
  } else {
    a = a > 0 ? mb : -mb;
  }
}

namespace {

void SnapToAxis(int32_t x0, int32_t y0, int32_t& x, int32_t& y) {
  // 64-bit differences: coordinates far apart must not overflow.
  const int64_t dx = std::llabs(static_cast<int64_t>(x0) - x);
  const int64_t dy = std::llabs(static_cast<int64_t>(y0) - y);
  // From (0, 0), the point (3, 10) becomes (0, 10) and (10, 3) becomes (10, 0); a tie such as (5,
  // 5) snaps to the vertical line, giving (0, 5).
  if (dx <= dy) {
    x = x0;
  } else {
    y = y0;
  }
}

}  // namespace

void ShiftSnap(int32_t x0, int32_t y0, int32_t& x, int32_t& y) {
  if (IsKeydown(platform::VK_SHIFT)) SnapToAxis(x0, y0, x, y);
}

void NoShiftSnap(int32_t x0, int32_t y0, int32_t& x, int32_t& y) {
  if (!IsKeydown(platform::VK_SHIFT)) SnapToAxis(x0, y0, x, y);
}

}  // namespace neet
