#pragma once
// Winding of a 2D polygon in screen coordinates (y downwards).
#include <cstddef>
#include <vector>

namespace neet {

// Counts the turns at every vertex of the closed polygon: +1 for a right turn
// on the screen (positive cross product of the edges in and out), -1 for a
// left turn, nothing for collinear edges. Returns -1 when right turns prevail
// (clockwise on the screen), 1 when left turns prevail (counter-clockwise),
// and 0 for a tie or fewer than 3 points. P has members x and y.
template <typename P>
int ClockWise(const std::vector<P>& poly) {
  const size_t n = poly.size();
  if (n < 3) return 0;
  int count = 0;
  for (size_t i = 0; i < n; ++i) {
    const P& p = poly[i];
    const P& q = poly[(i + 1) % n];
    const P& r = poly[(i + 2) % n];
    const auto c = (q.x - p.x) * (r.y - q.y) - (q.y - p.y) * (r.x - q.x);
    if (c > 0) {
      ++count;
    } else if (c < 0) {
      --count;
    }
  }
  if (count < 0) return 1;
  if (count > 0) return -1;
  return 0;
}

}  // namespace neet
