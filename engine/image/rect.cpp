#include "engine/image/rect.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace neet {

bool NRECT::Outside(const NRECT& r) const {
  const bool columns = (x <= r.x && r.x < x + w) || (x <= r.x + r.w && r.x < x + w);
  const bool rows = (y <= r.y && r.y < y + h) || (y <= r.y + r.h && r.y < y + h);
  return !columns && !rows;
}

namespace {

// Intersection of the spans [s1, s1 + l1) and [s2, s2 + l2); length 0 when
// they do not overlap.
void SpanAnd(int s1, int l1, int s2, int l2, int& start, int& length) {
  const int lo = std::max(s1, s2);
  const int hi = std::min(s1 + l1, s2 + l2);
  start = lo;
  length = hi > lo ? hi - lo : 0;
}

}  // namespace

void NRECT::GetAnd(const NRECT& a, const NRECT& b) {
  int nx, nw, ny, nh;
  SpanAnd(a.x, a.w, b.x, b.w, nx, nw);
  SpanAnd(a.y, a.h, b.y, b.h, ny, nh);
  if (nw == 0 || nh == 0)
    SetNull();
  else
    Set(nx, ny, nw, nh);
}

void NRECT::Clip(int width, int height) {
  if (x < 0) {
    w += x;
    x = 0;
  }
  if (y < 0) {
    h += y;
    y = 0;
  }
  if (x >= width) w = 0;
  if (y >= height) h = 0;
  if (x + w > width) w = width - x;
  if (y + h > height) h = height - y;
  if (w < 0) w = 0;
  if (h < 0) h = 0;
}

void NRECT::Align(int nx, int ny) {
  if (IsNull()) return;
  const int right = x + w;
  const int bottom = y + h;
  x = RectPosAlign(x, nx);
  y = RectPosAlign(y, ny);
  w = RectSizeAlign(right - x, nx);
  h = RectSizeAlign(bottom - y, ny);
}

void NRECT::Extend(int dx, int dy) {
  if (IsNull()) return;
  x -= dx;
  y -= dy;
  w += 2 * dx;
  h += 2 * dy;
}

void NRECT::Add(const NRECT& r) {
  if (r.IsNull()) return;
  if (IsNull()) {
    *this = r;
    return;
  }
  // Edges in 64 bits: points read from files may lie at the ends of the int
  // range; a box wider than the range keeps its left edge and the widest size.
  const int64_t left = std::min<int64_t>(x, r.x), top = std::min<int64_t>(y, r.y);
  const int64_t right = std::max(int64_t(x) + w, int64_t(r.x) + r.w);
  const int64_t bottom = std::max(int64_t(y) + h, int64_t(r.y) + r.h);
  x = int(left);
  y = int(top);
  w = int(std::min<int64_t>(right - left, INT_MAX));
  h = int(std::min<int64_t>(bottom - top, INT_MAX));
}

void FRECT::Add(double px, double py) {
  if (IsNull()) {
    Set(px, py, 0, 0);
    return;
  }
  if (px < x) {
    w += x - px;
    x = px;
  }
  if (py < y) {
    h += y - py;
    y = py;
  }
  if (px > x + w) w = px - x;
  if (py > y + h) h = py - y;
}

int RectPosAlign(int v, int n) {
  const int r = v % n;  // toward zero
  return r < 0 ? v - n - r : v - r;
}

int RectSizeAlign(int v, int n) {
  const int r = v % n;
  return r != 0 ? v + (n - r) : v;
}

void FitRect(int bw, int bh, int cw, int ch, NRECT& out) {
  const double q = ch == 0 ? 1.0 : double(cw) / ch;
  const double p = bh == 0 ? 1.0 : double(bw) / bh;
  const bool byHeight = (bw >= bh && cw < ch) || (bw >= bh && cw >= ch && p > q) ||
                        (bw < bh && cw < ch && p > q);
  // A content of zero width fits by height (its width is 0), never by a
  // division by zero; results beyond int are cut to its range.
  auto toInt = [](double v) { return v >= INT_MAX ? INT_MAX : v <= INT_MIN ? INT_MIN : static_cast<int>(v); };
  if (byHeight || q == 0)
    out.Set(0, 0, toInt(q * bh), bh);
  else
    out.Set(0, 0, bw, toInt(bw / q));
}

void MinRotRect(const NRECT& r, double angle, double& outW, double& outH) {
  const double c = std::cos(angle), s = std::sin(angle);
  outW = 0;
  outH = 0;
  for (int corner = 0; corner < 4; ++corner) {
    const double px = (corner & 1 ? 0.5 : -0.5) * r.w;
    const double py = (corner & 2 ? 0.5 : -0.5) * r.h;
    outW = std::max(outW, 2 * std::fabs(px * c - py * s));
    outH = std::max(outH, 2 * std::fabs(py * c + px * s));
  }
}

bool DifRect(const NRECT& a, const NRECT& b, std::vector<NRECT>& pieces, int& code) {
  const int ax2 = a.x + a.w, ay2 = a.y + a.h;
  const int bx2 = b.x + b.w, by2 = b.y + b.h;
  if (b.IsNull()) {
    pieces.push_back(a);
    code = 0;
    return true;
  }
  if (b.Same(a)) {
    code = 1;
    return false;
  }
  // Apart unless the two share area: rectangles that only touch leave all of
  // a uncovered.
  if (!(b.x < ax2 && a.x < bx2 && b.y < ay2 && a.y < by2)) {
    pieces.push_back(a);
    code = 2;
    return true;
  }
  const bool L = a.x <= b.x && b.x < ax2;  // b's left edge within a
  const bool R = bx2 < ax2;                // b's right edge within a
  const bool T = a.y <= b.y && b.y < ay2;  // b's top edge within a
  const bool D = by2 < ay2;                // b's bottom edge within a
  const NRECT top(a.x, a.y, a.w, b.y - a.y);
  const NRECT bottom(a.x, by2, a.w, ay2 - by2);
  const NRECT leftMiddle(a.x, b.y, b.x - a.x, ay2 - b.y);
  const NRECT rightMiddle(bx2, b.y, ax2 - bx2, ay2 - b.y);
  const NRECT leftUpper(a.x, a.y, b.x - a.x, by2 - a.y);
  const NRECT rightUpper(bx2, a.y, ax2 - bx2, by2 - a.y);
  const NRECT leftFull(a.x, a.y, b.x - a.x, a.h);
  const NRECT rightFull(bx2, a.y, ax2 - bx2, a.h);
  auto result = [&](int c, std::initializer_list<NRECT> list) {
    pieces.insert(pieces.end(), list);
    code = c;
    return true;
  };
  if (L && R && T && D) return result(3, {a});
  if (L && R && T) return result(4, {top, leftMiddle, rightMiddle});
  if (L && R && D) return result(4, {bottom, leftUpper, rightUpper});
  if (R && T && D)
    return result(4, {rightFull, NRECT(a.x, a.y, bx2 - a.x, b.y - a.y), NRECT(a.x, by2, bx2 - a.x, ay2 - by2)});
  if (L && T && D)
    return result(4, {leftFull, NRECT(b.x, a.y, ax2 - b.x, b.y - a.y), NRECT(b.x, by2, ax2 - b.x, ay2 - by2)});
  if (L && T) return result(5, {top, leftMiddle});
  if (L && D) return result(5, {bottom, leftUpper});
  if (R && T) return result(5, {top, rightMiddle});
  if (R && D) return result(5, {bottom, rightUpper});
  // b crosses a completely, in one direction: every strip it leaves.
  if (T || D) {
    if (T) pieces.push_back(top);
    if (D) pieces.push_back(bottom);
    code = 6;
    return true;
  }
  if (L || R) {
    if (L) pieces.push_back(leftFull);
    if (R) pieces.push_back(rightFull);
    code = 6;
    return true;
  }
  return result(7, {a});  // b covers a
}

}  // namespace neet
