#pragma once
// Twice the signed area of a closed polygon by the shoelace formula:
// positive for outlines clockwise on a y-down screen. P has members x, y.
#include <cstddef>
#include <vector>

namespace testing_support {

template <class P>
double TwiceSignedArea(const std::vector<P>& pts) {
  double a = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    const P& p = pts[i];
    const P& q = pts[(i + 1) % pts.size()];
    a += p.x * q.y - q.x * p.y;
  }
  return a;
}

}  // namespace testing_support
