/*
 * Checks the searches for the nearest place on a Bezier path, a list of vertices and a polyline,
 * and two helpers for point lists. The searches return a distance and write the segment, vertex or
 * edge through pointers. Path results are fed back into GetPos, so the parameter is judged by the
 * position it yields.
 */
#include "engine/draw/nearest.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/draw/point_list.h"
#include "engine/base/geometry.h"

namespace neet {
namespace {

using Pts = std::vector<CVector2<double>>;

TEST(Nearest, PathPointAndSegment) {
  CBezierPath path;
  path.AddL(100, 0);
  path.AddL(100, 100);
  int seg = -1;
  double t = -1;
  // The second AddL makes segment 1, the vertical line x = 100, and the point is 4 to its right.
  EXPECT_NEAR(NearestPos(&path, 104, 60, &seg, &t), 4.0, 0.5);
  EXPECT_EQ(seg, 1);
  double x = 0, y = 0;
  path.GetPos(seg, t, &x, &y);
  EXPECT_NEAR(y, 60, 0.5);

  CBezierPath empty;
  // An empty path also reports distance 0 and segment 0, so the result alone does not tell it from
  // a hit.
  EXPECT_EQ(NearestPos(&empty, 5, 5, &seg, &t), 0.0);
  EXPECT_EQ(seg, 0);
}

TEST(Nearest, PathByAbscissaAlone) {
  CBezierPath curve;
  curve.AddC(30, 90, 70, -40, 100, 50);
  curve.AddL(200, 50);
  int seg = -1;
  double t = -1;
  // The y of 999 must not count: segment 1 lies at y = 50, yet the distance stays below 0.5
  // because only x is compared.
  const double d = NearestPosX(&curve, 150, 999, &seg, &t);
  EXPECT_EQ(seg, 1);
  EXPECT_LT(d, 0.5);
  double x = 0, y = 0;
  curve.GetPos(seg, t, &x, &y);
  EXPECT_NEAR(x, 150, 0.5);

  CBezierPath empty;
  EXPECT_EQ(NearestPosX(&empty, 1, 1, &seg, &t), 0.0);
}

TEST(Nearest, VertexLaterPointWinsTies) {
  const Pts pts = {{0, 0}, {10, 0}, {0, 0}};
  int index = -1;
  EXPECT_DOUBLE_EQ(NearestVertex(pts, 3, 4, &index), 5.0);
  EXPECT_EQ(index, 2);
  EXPECT_DOUBLE_EQ(NearestVertex({}, 3, 4, &index), 0.0);
  EXPECT_EQ(index, 0);
}

TEST(Nearest, PolylineEdge) {
  const Pts square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  int edge = -2;
  double fx = 0, fy = 0;
  EXPECT_DOUBLE_EQ(NearestPos(square, true, 5, -3, &edge, &fx, &fy), 3.0);
  EXPECT_EQ(edge, 0);
  EXPECT_EQ(fx, 5);
  EXPECT_EQ(fy, 0);
  // The closing edge (3 -> 0) counts only when closed.
  EXPECT_DOUBLE_EQ(NearestPos(square, true, -2, 5, &edge, &fx, &fy), 2.0);
  EXPECT_EQ(edge, 3);
  // With the left edge gone, x = -2 is outside the span of the top and bottom edges, leaving the
  // right edge at 10 + 2 = 12.
  EXPECT_DOUBLE_EQ(NearestPos(square, false, -2, 5, &edge, &fx, &fy), 12.0);
  EXPECT_EQ(edge, 1);
  // No edge whose band holds the point.
  EXPECT_DOUBLE_EQ(NearestPos(square, false, -2, -2, &edge, &fx, &fy), 0.0);
  // The distance is 0 here as well; only the edge of -1 marks a miss.
  EXPECT_EQ(edge, -1);
}

TEST(PointList, IsRectInBothWindings) {
  struct Case {
    Pts pts;
    bool rect;
    double x, y, w, h;
  };
  // Whatever the first corner or direction, the rectangle comes back with its smallest x and y and
  // a positive size: the second case runs to x = -5 and gives x -5, width 5.
  const Case cases[] = {
      {{{0, 0}, {10, 0}, {10, 5}, {0, 5}}, true, 0, 0, 10, 5},
      {{{0, 0}, {0, 10}, {-5, 10}, {-5, 0}}, true, -5, 0, 5, 10},
      {{{10, 5}, {0, 5}, {0, 0}, {10, 0}}, true, 0, 0, 10, 5},
      {{{0, 0}, {10, 0}, {10, 5}, {1, 5}}, false, 0, 0, 0, 0},
      {{{0, 0}, {10, 0}, {10, 5}}, false, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    double x = 0, y = 0, w = 0, h = 0;
    ASSERT_EQ(IsRect(c.pts, &x, &y, &w, &h), c.rect);
    if (!c.rect) continue;
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
    EXPECT_EQ(w, c.w);
    EXPECT_EQ(h, c.h);
  }
}

TEST(PointList, RotateAboutACentre) {
  Pts pts = {{2, 1}, {1, 1}};
  // The offset (1, 0) from the centre turns into (0, 1), giving (1, 2); the centre itself has no
  // offset and must stay exact.
  Rotate(pts, 1, 1, kPi / 2);
  EXPECT_NEAR(pts[0].x, 1, 1e-12);
  EXPECT_NEAR(pts[0].y, 2, 1e-12);
  EXPECT_EQ(pts[1], CVector2<double>(1, 1));
}

}  // namespace
}  // namespace neet
