/*
 * Compares the outlines that CShape and CShape2 build with corner lists worked out by hand, or
 * with point counts and bounds where the outline is curved. Tests reuse one shape across calls, so
 * the checks also show whether a builder replaces the earlier points, as Rect does, or appends to
 * them, as NAngle does. Point order matters, since lists are compared index by index.
 */
#include "engine/draw/shape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/base/geometry.h"
#include "tests/support/polygon_area.h"

namespace neet {
namespace {

using Pts = std::vector<CVector2<double>>;

// ASSERT_EQ leaves only this helper when the sizes differ, which keeps the loop from indexing past
// the shorter list; the calling test runs on.
void ExpectPoints(const Pts& got, const Pts& want, double eps = 1e-9) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].x, want[i].x, eps) << "point " << i;
    EXPECT_NEAR(got[i].y, want[i].y, eps) << "point " << i;
  }
}

using testing_support::TwiceSignedArea;

TEST(Shape, Rectangles) {
  CShape s;
  s.Rect(0, 0, 10, 4, 0);
  ExpectPoints(s.points, {{-5, -2}, {5, -2}, {5, 2}, {-5, 2}});
  s.Rect(0, 0, 10, 4, kPi / 2);
  ExpectPoints(s.points, {{2, -5}, {2, 5}, {-2, 5}, {-2, -5}});
  s.Rect8(10, 10, 4, 2, 0);
  ExpectPoints(s.points, {{8, 9}, {10, 9}, {12, 9}, {12, 10}, {12, 11}, {10, 11}, {8, 11}, {8, 10}});
  EXPECT_TRUE(s.rect.IsNull());
}

TEST(Shape, VertexCountsFollowTheSize) {
  CShape s;
  s.RoundRect(50, 30, 100, 60, 0, 1.0);
  EXPECT_EQ(s.points.size(), 68u);  // radius 30: 16 points per quarter arc
  EXPECT_GT(TwiceSignedArea(s.points), 0);
  for (const auto& p : s.points) {
    EXPECT_GE(p.x, -1e-9);
    EXPECT_LE(p.x, 100 + 1e-9);
  }
  // Each arc adds one point beyond its count: 4 × (16 + 1) is the 68 above, and 4 × (256 + 1) is
  // 1028, the same as 8 + 4 × 255.
  s.RoundRect(0, 0, 4000, 4000, 0, 1.0);
  EXPECT_EQ(s.points.size(), 8u + 4 * 255);  // capped at 256 per arc

  // π × 400 / 8 is about 157; the same sum gives 8 for 20 and 785 for 2000, so those rows show the
  // lower bound 32 and the upper bound 512.
  const std::pair<double, size_t> ellipses[] = {{20, 32}, {400, 157}, {2000, 512}};
  for (const auto& [d, n] : ellipses) {
    s.Ellipse(0, 0, d, d / 2, 0.3);
    EXPECT_EQ(s.points.size(), n) << d;
    s.Ellipse(0, 0, d / 2);
    EXPECT_EQ(s.points.size(), n) << d;
  }
  s.Ellipse(5, 5, 40, 20, 0);
  EXPECT_NEAR(s.points[0].x, 25, 1e-12);
  EXPECT_GT(TwiceSignedArea(s.points), 0);
}

TEST(Shape, PolygonsAndGears) {
  CShape s;
  s.NAngle(0, 0, 2, 10, 0);
  EXPECT_TRUE(s.points.empty());
  s.NAngle(0, 0, 4, 10, 0);
  s.NAngle(0, 0, 3, 10, 0);  // appends
  ASSERT_EQ(s.points.size(), 7u);
  EXPECT_NEAR(s.points[0].y, -10, 1e-12);
  EXPECT_NEAR(s.points[1].x, 10, 1e-12);

  s.Gear(0, 0, 10, 0.5, 5);
  ASSERT_EQ(s.points.size(), 10u);
  EXPECT_NEAR(s.points[0].x, 0, 1e-12);
  EXPECT_NEAR(s.points[0].y, -10, 1e-12);
  EXPECT_NEAR(s.points[1].x, 5 * std::sin(Rad(36)), 1e-12);
  EXPECT_NEAR(s.points[1].y, -5 * std::cos(Rad(36)), 1e-12);
  s.Gear(0, 0, 10, 0.5, 0);
  EXPECT_TRUE(s.points.empty());
}

TEST(Shape, ThickStraightLines) {
  CShape s;
  s.NLine(0, 0, 1, 10, 0, 2);
  ExpectPoints(s.points, {{0, 1}, {0, -1}, {10, -2}, {10, 2}});
  // The cap pushes each end out by its own half-width: 0 - 1 = -1 and 10 + 2 = 12.
  s.NLineCap(0, 0, 1, 10, 0, 2);
  ExpectPoints(s.points, {{-1, 1}, {-1, -1}, {12, -2}, {12, 2}});
  s.NLineTri(0, 0, 10, 0, 3);
  ExpectPoints(s.points, {{0, 3}, {0, -3}, {10, 0}});
  s.NLineDia(0, 0, 10, 0, 2, 0.25);
  ExpectPoints(s.points, {{0, 0}, {2.5, 2}, {10, 0}, {2.5, -2}});
  s.CloseVertex();
  EXPECT_EQ(s.points.back(), s.points.front());
}

TEST(Shape, ThickPolyline) {
  CShape s;
  const double r = std::sqrt(2.0);
  // This overload takes the full width: 4 means 2 to each side, which along the diagonal's normal
  // is √2 in x and in y. Points run down one side and back along the other, so 1 and 4 belong to
  // the middle input point.
  s.NLine(Pts{{0, 0}, {10, 10}, {20, 20}}, 4);
  ASSERT_EQ(s.points.size(), 6u);
  // Collinear middle point: offset sideways, not a far-away mitre.
  EXPECT_NEAR(s.points[1].x, 10 - r, 1e-9);
  EXPECT_NEAR(s.points[1].y, 10 + r, 1e-9);
  EXPECT_NEAR(s.points[4].x, 10 + r, 1e-9);
  EXPECT_NEAR(s.points[4].y, 10 - r, 1e-9);

  // A right-angle join is mitred to the corner of the offset edges.
  s.NLine(Pts{{0, 0}, {10, 0}, {10, 10}}, 2);
  ExpectPoints(s.points, {{0, 1}, {9, 1}, {9, 10}, {11, 10}, {11, -1}, {0, -1}});

  s.NLine(Pts{{5, 5}}, 4);  // too few points: previous outline stays
  EXPECT_EQ(s.points.size(), 6u);
}

TEST(Shape, FrameBandsForBothWindings) {
  const Pts cw = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  const Pts ccw = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
  CShape2 f;
  // With true the whole width goes inward, whichever way the input winds, and the second outline
  // is the input itself.
  f.Frame(cw, 2, true);
  ASSERT_EQ(f.outlines.size(), 2u);
  ExpectPoints(f.outlines[0], {{2, 2}, {8, 2}, {8, 8}, {2, 8}});
  ExpectPoints(f.outlines[1], cw);
  f.Frame(ccw, 2, true);
  ExpectPoints(f.outlines[0], {{2, 2}, {2, 8}, {8, 8}, {8, 2}});
  ExpectPoints(f.outlines[1], ccw);

  // Centred band: offset by 1 to each side.
  f.Frame(cw, 2, false);
  ExpectPoints(f.outlines[0], {{1, 1}, {9, 1}, {9, 9}, {1, 9}});
  ExpectPoints(f.outlines[1], {{-1, -1}, {11, -1}, {11, 11}, {-1, 11}});

  f.Frame({}, 2, true);
  ASSERT_EQ(f.outlines.size(), 2u);
  EXPECT_TRUE(f.outlines[0].empty());
}

}  // namespace
}  // namespace neet
