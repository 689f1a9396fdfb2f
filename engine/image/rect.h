#pragma once
// Integer and floating rectangles and the free rectangle helpers.
//
// NRECT: x, y, width, height in pixels; columns x .. x + w - 1 and rows
// y .. y + h - 1, so the right and bottom edges are exclusive. The null
// rectangle has all four fields 0; a rectangle of width 0 elsewhere is empty
// but not null. FRECT: the same in doubles; null while w < 0 or h < 0.
#include <vector>

namespace neet {

struct NRECT {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;

  constexpr NRECT() = default;
  constexpr NRECT(int x_, int y_, int w_, int h_) : x(x_), y(y_), w(w_), h(h_) {}

  void SetNull() { *this = NRECT(); }
  void Set(int x_, int y_, int w_, int h_) { *this = NRECT(x_, y_, w_, h_); }
  void Set(const NRECT& r) { *this = r; }
  bool IsNull() const { return x == 0 && y == 0 && w == 0 && h == 0; }
  bool Same(const NRECT& r) const { return x == r.x && y == r.y && w == r.w && h == r.h; }
  // True when this is exactly the whole area (0, 0, width, height).
  bool Same(int width, int height) const { return x == 0 && y == 0 && w == width && h == height; }
  // (x + m, y + m, w - 2m, h - 2m).
  void SetMargin(int x_, int y_, int w_, int h_, int m) { Set(x_ + m, y_ + m, w_ - 2 * m, h_ - 2 * m); }

  bool Inside(int px, int py) const { return x <= px && px < x + w && y <= py && py < y + h; }
  // True when r lies within this rectangle.
  bool Inside(const NRECT& r) const {
    return x <= r.x && y <= r.y && r.x + r.w <= x + w && r.y + r.h <= y + h;
  }
  // True only when r shares neither columns nor rows with this rectangle.
  bool Outside(const NRECT& r) const;
  // This becomes the intersection of a and b; null when they do not overlap
  // (rectangles that only touch included).
  void GetAnd(const NRECT& a, const NRECT& b);
  // Clips to (0, 0, width, height). x and y are kept, so a rectangle clipped
  // away entirely is empty but not null.
  void Clip(int width, int height);
  // True when the rectangle overlaps the area (0, 0, width, height).
  bool HitTest(int width, int height) const { return x + w > 0 && y + h > 0 && x < width && y < height; }
  // Grows outward onto the grid of n (nx × ny) pixels; the null rectangle stays null.
  void Align(int n) { Align(n, n); }
  void Align(int nx, int ny);
  // Unless null: grows by dx on the left and right and dy on top and bottom.
  void Extend(int dx, int dy);
  // Each field divided by n, truncating toward zero.
  void Div(int n) { x /= n; y /= n; w /= n; h /= n; }
  // This becomes the bounding box of itself and r; null rectangles add nothing.
  void Add(const NRECT& r);
  void Add(int px, int py) { Add(NRECT(px, py, 1, 1)); }
};

// A dragged box made positive: a negative width or height moves x or y.
inline void NormaliseBox(double& x, double& y, double& w, double& h) {
  if (w < 0) x += w, w = -w;
  if (h < 0) y += h, h = -h;
}

struct FRECT {
  double x = 0;
  double y = 0;
  double w = -1;
  double h = -1;

  constexpr FRECT() = default;
  constexpr FRECT(double x_, double y_, double w_, double h_) : x(x_), y(y_), w(w_), h(h_) {}
  void SetNull() { *this = FRECT(); }
  void Set(double x_, double y_, double w_, double h_) { *this = FRECT(x_, y_, w_, h_); }
  bool IsNull() const { return w < 0 || h < 0; }
  // Grows to include the point; a null rectangle becomes (px, py, 0, 0).
  void Add(double px, double py);
};

// v rounded down to a multiple of n (toward minus infinity); n > 0.
int RectPosAlign(int v, int n);
// v rounded up to a multiple of n; n > 0.
int RectSizeAlign(int v, int n);
// The largest rectangle of aspect cw : ch inside a box bw × bh, at (0, 0).
void FitRect(int bw, int bh, int cw, int ch, NRECT& out);
// Width and height of the bounding box of r rotated by angle (radians) about
// its centre; r.x and r.y are not used.
void MinRotRect(const NRECT& r, double angle, double& outW, double& outH);
// Appends to pieces rectangles that together cover a − b (the part of a not
// covered by b) and writes a configuration code:
//   0 b null (a), 1 b equals a (nothing; returns false), 2 apart (a),
//   3 b strictly inside a (a), 4 b crosses one edge, 5 b covers a corner,
//   6 b crosses a completely (one or two strips), 7 b covers a (a).
// A piece may be empty (width or height below 1); callers skip those.
bool DifRect(const NRECT& a, const NRECT& b, std::vector<NRECT>& pieces, int& code);

}  // namespace neet
