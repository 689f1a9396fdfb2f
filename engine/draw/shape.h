#pragma once
// Outline polygons of shapes for the polygon fills: rectangles, rounded
// rectangles, ellipses, regular polygons, gears, thick lines and thick
// polylines, and the two outlines of a frame border.
//
// Coordinates are pixels with y downwards; angles are radians. Closed
// outlines (rectangles, ellipses, polygons, gears) run clockwise on the
// screen, starting at the top. The fills close outlines implicitly.
// For a direction e, N(e) = (-e.y, e.x) is e turned by +90 degrees.
#include <vector>

#include "engine/base/vector2.h"
#include "engine/image/rect.h"

namespace neet {

class CShape {
 public:
  // Every builder except NAngle, CloseVertex and NLine with fewer than two
  // points replaces this list.
  std::vector<CVector2<double>> points;
  NRECT rect;  // null; kept for the callers that carry a rectangle along

  // w x h centred at (cx, cy), turned by angle about the centre: 4 corners
  // from the top left, or 8 points with the edge middles between them.
  void Rect(double cx, double cy, double w, double h, double angle);
  void Rect8(double cx, double cy, double w, double h, double angle);
  // Corner radius ratio x half the shorter side; 16 to 256 points per
  // quarter arc.
  void RoundRect(double cx, double cy, double w, double h, double angle, double ratio);
  static void SetRoundRect(std::vector<CVector2<double>>& pts, double cx, double cy, double w,
                           double h, double ratio);
  // Diameters w and h turned by angle; one vertex per 8 pixels of the larger
  // circumference, 32 to 512.
  void Ellipse(double cx, double cy, double w, double h, double angle);
  void Ellipse(double cx, double cy, double r);
  // Appends a regular n-gon of radius r, first vertex above the centre before
  // the turn by angle; nothing for n < 3.
  void NAngle(double cx, double cy, int n, double r, double angle);
  // A star of `teeth` points at radius r with the inner points at r x ratio,
  // the first point above the centre.
  void Gear(double cx, double cy, double r, double ratio, int teeth);
  // Thick lines from P1 to P2; the widths are half-widths at each end.
  void NLine(double x1, double y1, double w1, double x2, double y2, double w2);
  // The same extended by each end's half-width (square caps).
  void NLineCap(double x1, double y1, double w1, double x2, double y2, double w2);
  // A triangle with its base (half-width w) at P1 and its tip at P2.
  void NLineTri(double x1, double y1, double x2, double y2, double w);
  // A diamond pointed at P1 and P2, of half-width w at fraction t along it.
  void NLineDia(double x1, double y1, double x2, double y2, double w, double t);
  // The polyline widened to w (w/2 each side): forward along one side, back
  // along the other, mitred joins, ends cut square. Fewer than 2 points leave
  // the list as it was.
  void NLine(const std::vector<CVector2<double>>& pts, double w);
  // Appends a copy of the first vertex, when there is one.
  void CloseVertex();
};

// The border of a comic frame: two outlines that, filled together by the
// even-odd rule, leave a band along the closed polygon.
class CShape2 {
 public:
  std::vector<std::vector<CVector2<double>>> outlines;

  // Replaces outlines with two: inside set, the polygon shrunk by w (0) and
  // the polygon itself (1), for either winding; inside clear, the polygon
  // offset by +w/2 (0) and -w/2 (1) along the edge normals. Where the
  // mitred inset would turn inside out, a convex polygon gets its true
  // inset (empty when the border covers it) and a concave one none.
  void Frame(const std::vector<CVector2<double>>& pts, double w, bool inside);
};

// True when a Frame band's border covers the whole polygon (its inner
// outline is empty): the polygon (1) is filled alone, as the even-odd rule
// over the two outlines would fill nothing.
bool FrameFillsInside(const std::vector<std::vector<CVector2<double>>>& outlines);

}  // namespace neet
