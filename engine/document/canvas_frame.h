#pragma once
// TCanvasFrame: where a point of the canvas a document started with lies on
// its current canvas. Crops and size changes shift it, turns and flips turn
// it, resampling scales it, so a place recorded on an earlier canvas (the
// last copy's) can be carried to the same picture content on the current
// one. Coordinates are continuous: pixel (x, y) covers x..x+1, y..y+1.
namespace neet {

struct TCanvasFrame {
  // x' = xx·x + xy·y + x0, y' = yx·x + yy·y + y0
  double xx = 1, xy = 0, x0 = 0;
  double yx = 0, yy = 1, y0 = 0;

  static TCanvasFrame Shift(double dx, double dy) { return {1, 0, dx, 0, 1, dy}; }
  static TCanvasFrame Scale(double sx, double sy) { return {sx, 0, 0, 0, sy, 0}; }

  void Map(double& x, double& y) const {
    const double mx = xx * x + xy * y + x0;
    y = yx * x + yy * y + y0;
    x = mx;
  }
  // This frame followed by `next`.
  TCanvasFrame Then(const TCanvasFrame& n) const {
    return {n.xx * xx + n.xy * yx, n.xx * xy + n.xy * yy, n.xx * x0 + n.xy * y0 + n.x0,
            n.yx * xx + n.yy * yx, n.yx * xy + n.yy * yy, n.yx * x0 + n.yy * y0 + n.y0};
  }
  // The frame that takes the current canvas back to the first one. Every
  // step is a shift, a quarter turn, a flip or a scale by a positive
  // factor, so the determinant is never 0.
  TCanvasFrame Inverse() const {
    const double d = xx * yy - xy * yx;
    const double ixx = yy / d, ixy = -xy / d, iyx = -yx / d, iyy = xx / d;
    return {ixx, ixy, -(ixx * x0 + ixy * y0), iyx, iyy, -(iyx * x0 + iyy * y0)};
  }
};

}  // namespace neet
