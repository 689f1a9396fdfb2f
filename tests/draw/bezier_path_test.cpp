/*
 * Checks the Bézier path through its public calls: segments are added by operators or built
 * through given points, then read back as control points, positions, lengths, normals and
 * flattened polylines. Flattening is judged two ways, by the exact vertex count derived from the
 * segment length and by the distance between the curve and its polyline. Further tests cover
 * refused input, huge coordinates, sharp turns and repeated points in the smoothing builders, and
 * transforms and copies. The helpers that extend a polyline beyond its ends are tested here as
 * well.
 */
#include "engine/draw/bezier_path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/draw/polyline_ends.h"
#include "engine/draw/sample_count.h"

namespace neet {
namespace {

using Pts = std::vector<CVector2<double>>;

// Distance from p to the segment ab.
double SegmentDistance(CVector2<double> p, CVector2<double> a, CVector2<double> b) {
  const CVector2<double> ab = b - a;
  const double len2 = ab.x * ab.x + ab.y * ab.y;
  // Projects p onto the line through a and b. When a equals b, t stays 0 and the result is the
  // distance to a, which avoids dividing by zero.
  double t = len2 > 0 ? ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  const CVector2<double> f = a + ab * t;
  return std::hypot(p.x - f.x, p.y - f.y);
}

// Largest distance from the exact curve (sampled densely) to the polyline.
double Deviation(const CBezierPath& path, const Pts& poly) {
  double worst = 0.0;
  // Reads segment 0 alone, at 2001 evenly spaced parameters including both ends. A polyline of
  // fewer than two points leaves best at 1e300, so any tolerance check then fails.
  for (int k = 0; k <= 2000; ++k) {
    double x = 0, y = 0;
    path.GetPos(0, k / 2000.0, &x, &y);
    double best = 1e300;
    for (size_t i = 0; i + 1 < poly.size(); ++i) {
      best = std::min(best, SegmentDistance({x, y}, poly[i], poly[i + 1]));
    }
    worst = std::max(worst, best);
  }
  return worst;
}

// One S-shaped segment, its control points first on one side and then on the other. Its ends lie
// about 412 apart.
CBezierPath CurvedPath() {
  CBezierPath p(0, 0);
  p.AddC(100, 200, 300, -100, 400, 100);
  return p;
}

TEST(BezierPath, FlatteningStaysWithinItsToleranceOfTheCurve) {
  CBezierPath path = CurvedPath();
  Pts coarse;
  path.ExportVertex(coarse);
  const double length = path.Length(0, 5);
  ASSERT_GT(length, 40.0);
  // One start point plus one vertex per ten units of length, rounded down. A length of 437 would
  // give 1 + 43 = 44 vertices.
  ASSERT_EQ(coarse.size(), 1u + static_cast<size_t>(length / 10));
  EXPECT_EQ(coarse.front(), CVector2<double>(0, 0));
  EXPECT_EQ(coarse.back(), CVector2<double>(400, 100));
  EXPECT_LT(Deviation(path, coarse), 1.0);

  path.SetSubdivQuality(1);
  Pts fine;
  path.ExportVertex(fine);
  // Quality 1 triples the step count after the rounding, not the rounded vertex count: a length of
  // 437 would give 1 + 3 * 43 = 130.
  EXPECT_EQ(fine.size(), 1u + 3 * static_cast<size_t>(length / 10));
  EXPECT_LT(Deviation(path, fine), 0.15);
}

// Each operator starts from the current point (1, 2). A move is stored as a segment too, with all
// four control points on its target, and it alone sets the ManyParts flag. "v" puts the first
// handle on the start, "y" puts the second on the end, and "l" does both.
TEST(BezierPath, OperatorsStoreTheirControlPointsAndFlags) {
  struct Case {
    const char* name;
    void (*add)(CBezierPath&);
    CBezier x, y;
    bool flag;
  };
  const Case cases[] = {
      {"m", [](CBezierPath& p) { p.AddM(5, 6); }, {5, 5, 5, 5}, {6, 6, 6, 6}, true},
      {"c", [](CBezierPath& p) { p.AddC(3, 4, 5, 6, 7, 8); }, {1, 3, 5, 7}, {2, 4, 6, 8}, false},
      {"v", [](CBezierPath& p) { p.AddV(5, 6, 7, 8); }, {1, 1, 5, 7}, {2, 2, 6, 8}, false},
      {"y", [](CBezierPath& p) { p.AddY(3, 4, 7, 8); }, {1, 3, 7, 7}, {2, 4, 8, 8}, false},
      {"l", [](CBezierPath& p) { p.AddL(7, 8); }, {1, 1, 7, 7}, {2, 2, 8, 8}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CBezierPath p(1, 2);
    c.add(p);
    ASSERT_EQ(p.Count(), 1);
    const CBezier* x = p.X(0);
    const CBezier* y = p.Y(0);
    EXPECT_EQ((std::vector<double>{x->p0, x->p1, x->p2, x->p3}),
              (std::vector<double>{c.x.p0, c.x.p1, c.x.p2, c.x.p3}));
    EXPECT_EQ((std::vector<double>{y->p0, y->p1, y->p2, y->p3}),
              (std::vector<double>{c.y.p0, c.y.p1, c.y.p2, c.y.p3}));
    EXPECT_EQ(p.ManyParts(), c.flag);
    EXPECT_EQ(p.CurrentX(), c.name[0] == 'm' ? 5 : 7);
  }
}

TEST(BezierPath, StraightSegmentFlattensToItsTwoEnds) {
  for (int quality : {0, 1}) {
    CBezierPath p;
    p.SetSubdivQuality(quality);
    p.AddL(10, 0);
    Pts out;
    p.ExportVertex(out);
    EXPECT_EQ(out, (Pts{{0, 0}, {10, 0}}));
  }
}

TEST(BezierPath, ExportsOnePolylinePerSubpath) {
  CBezierPath p;
  p.SetM(0, 0);
  p.AddL(10, 0);
  // SetM places the start without storing a segment or raising the flag, unlike AddM below.
  EXPECT_FALSE(p.ManyParts());
  p.AddM(50, 50);
  p.AddL(60, 50);
  EXPECT_TRUE(p.ManyParts());
  std::vector<Pts> outs;
  p.ExportVertex(outs);
  ASSERT_EQ(outs.size(), 2u);
  EXPECT_EQ(outs[0], (Pts{{0, 0}, {10, 0}}));
  EXPECT_EQ(outs[1], (Pts{{50, 50}, {60, 50}}));
  // As one polyline the move joins the subpaths with a straight edge.
  Pts joined;
  p.ExportVertex(joined);
  EXPECT_EQ(joined, (Pts{{0, 0}, {10, 0}, {50, 50}, {60, 50}}));
}

TEST(BezierPath, SubdivisionCountsFollowTheSegmentLength) {
  struct Case {
    double length;
    int withM3;
    int plain;
  };
  // The expected counts are length / 10 rounded down, raised to a minimum for short segments;
  // passing 3 lowers that minimum. For 20.5 the quotient 2 becomes 4 with the argument and 5
  // without, while 120.5 gives 12 either way. The halves keep the quotient off a whole number,
  // where a rounding error in the measured length could change the count.
  const Case cases[] = {{3, 1, 5}, {10, 3, 5}, {20.5, 4, 5}, {50.5, 5, 5}, {120.5, 12, 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    CBezierPath p;
    p.AddL(c.length, 0);
    EXPECT_EQ(p.SubdivNum(0, 3), c.withM3);
    EXPECT_EQ(p.SubdivNum(0), c.plain);
    p.SetSubdivQuality(1);
    EXPECT_EQ(p.SubdivNum(0, 3), 3 * c.withM3);
    EXPECT_EQ(p.SubdivNum(0), 3 * c.plain);
  }
}

TEST(BezierPath, OutOfRangeSegmentsAreRefused) {
  CBezierPath p;
  p.AddL(10, 0);
  double x = -1, y = -1;
  EXPECT_FALSE(p.GetPos(1, 0.5, &x, &y));
  EXPECT_FALSE(p.GetPos(-1, 0.5, &x, &y));
  EXPECT_FALSE(p.Vertical(1, 0.5, 1, &x, &y));
  // Refused calls leave the caller's outputs as they were.
  EXPECT_EQ(x, -1);
  EXPECT_EQ(p.X(1), nullptr);
  EXPECT_EQ(p.Y(-1), nullptr);
  EXPECT_EQ(p.Length(3, 5), 0.0);
  EXPECT_TRUE(p.PathRect(2).IsNull());
}

TEST(BezierPath, HugeCoordinatesGiveABoundedVertexList) {
  CBezierPath p;
  p.AddC(1e12, 3e12, -2e12, 1e12, 5e12, -1e12);
  Pts out;
  p.ExportVertex(out);
  // At one vertex per ten units this curve would need more than 1e11 of them, so the cap decides
  // the size. The last vertex must still be the exact end point.
  EXPECT_LE(out.size(), 1u + kMaxSegmentSamples);
  EXPECT_EQ(out.back(), CVector2<double>(5e12, -1e12));
}

TEST(BezierPath, SmoothStrokePassesThroughItsPoints) {
  const Pts pts = {{0, 0}, {30, 10}, {60, -5}, {90, 20}};
  CBezierPath p;
  p.AddM(1, 1);  // the builders keep the flags
  p.CreateStroke(pts, 1.0);
  // Four points give three segments, and the earlier move is gone: the builder replaces the
  // segments but not the flag checked below.
  ASSERT_EQ(p.Count(), 3);
  for (int i = 0; i < 3; ++i) {
    double x = 0, y = 0;
    p.GetPos(i, 0.0, &x, &y);
    EXPECT_EQ(CVector2<double>(x, y), pts[i]);
    p.GetPos(i, 1.0, &x, &y);
    EXPECT_EQ(CVector2<double>(x, y), pts[i + 1]);
  }
  EXPECT_TRUE(p.ManyParts());
  // Inner handles are half the segment long times 0.6.
  EXPECT_NEAR(std::hypot(p.X(1)->p1 - 30, p.Y(1)->p1 - 10), 0.5 * std::hypot(30, 15) * 0.6,
              1e-9);
}

TEST(BezierPath, SmoothingBuildersNeedEnoughPoints) {
  CBezierPath p;
  p.AddL(5, 5);
  p.CreateStroke({{1, 1}}, 1.0);
  p.CreateShape({{1, 1}, {2, 2}}, 1.0);
  std::vector<bool> corners = {true};
  p.CreateStroke2({{1, 1}}, 1.0, corners);
  // A stroke needs two points and a closed shape three. With fewer, both the old segment and the
  // caller's corner list survive.
  ASSERT_EQ(p.Count(), 1);
  EXPECT_EQ(p.X(0)->p3, 5);
  EXPECT_EQ(corners, std::vector<bool>{true});

  // Two points: one straight segment with zero handles.
  p.CreateStroke({{0, 0}, {10, 0}}, 1.0);
  ASSERT_EQ(p.Count(), 1);
  EXPECT_TRUE(p.X(0)->IsLinear());
  EXPECT_TRUE(p.Y(0)->IsLinear());
}

TEST(BezierPath, ClosedShapeJoinsTheLastPointToTheFirst) {
  const Pts pts = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  CBezierPath p;
  p.CreateShape(pts, 1.0);
  // A closed shape has as many segments as points; the last runs from (0, 10) back to (0, 0).
  ASSERT_EQ(p.Count(), 4);
  EXPECT_EQ(p.X(3)->p0, 0);
  EXPECT_EQ(p.Y(3)->p0, 10);
  EXPECT_EQ(p.X(3)->p3, 0);
  EXPECT_EQ(p.Y(3)->p3, 0);
  // Start handle of segment 0 points along pts[1] - pts[3], length 5 x 0.7.
  EXPECT_NEAR(p.X(0)->p1, 3.5 / std::sqrt(2.0), 1e-12);
  // pts[1] - pts[3] is (10, -10), so the handle has equal parts in x and y with y negative, about
  // 2.475 each.
  EXPECT_NEAR(p.Y(0)->p1, -3.5 / std::sqrt(2.0), 1e-12);
}

TEST(BezierPath, Stroke2DropsHandlesAndMarksCornersAtSharpTurns) {
  // Three points with two sides of length 50, the direction changing by the given angle at the
  // middle one.
  auto turnAt = [](double degrees) {
    const double a = Rad(-degrees);
    return Pts{{0, 0}, {50, 0}, {50 + 50 * std::cos(a), 50 * std::sin(a)}};
  };
  CBezierPath p;
  std::vector<bool> corners;
  p.CreateStroke2(turnAt(120), 1.0, corners);
  EXPECT_EQ(corners, (std::vector<bool>{true, true, true}));
  for (int i = 0; i < p.Count(); ++i) {
    EXPECT_TRUE(p.X(i)->IsLinear() && p.Y(i)->IsLinear()) << i;
  }

  // Repeated end points make no turn, whichever way the line runs.
  for (double dx : {10.0, -10.0}) {
    // A zero-length step has no direction. Taken as angle 0 it would agree with a line running
    // right but look like a half turn on one running left, hence both signs. The list shrinks from
    // an earlier size to one flag per point.
    p.CreateStroke2({{0, 0}, {dx, 0}}, 1.0, corners);
    EXPECT_EQ(corners, (std::vector<bool>{false, false})) << dx;
    p.CreateStroke2({{0, 0}, {dx, 0}, {dx, 0}, {2 * dx, 1}, {3 * dx, 0}}, 1.0, corners);
    EXPECT_EQ(corners, (std::vector<bool>(5, false))) << dx;
    EXPECT_FALSE(p.X(2)->IsLinear()) << dx;  // handles kept beyond the repeat
  }

  p.CreateStroke2(turnAt(30), 1.0, corners);
  EXPECT_EQ(corners, (std::vector<bool>{false, false, false}));
  // The handle at the middle point keeps the factor 0.6: half of 50, times 0.6.
  EXPECT_NEAR(std::hypot(p.X(1)->p1 - 50, p.Y(1)->p1), 25 * 0.6, 1e-9);
}

TEST(PolylineEnds, PredictContinuesTheTurnAndClampRepeatsTheEnd) {
  const Pts line = {{0, 0}, {10, 0}, {20, 0}};
  EXPECT_EQ(PredictPoint(line, -1), PredictPoint(line, -5));
  // The predicted point lies a quarter of the end segment's length beyond the end: 10 / 4 = 2.5.
  EXPECT_NEAR(PredictPoint(line, -1).x, -2.5, 1e-12);
  EXPECT_NEAR(PredictPoint(line, 3).x, 22.5, 1e-12);
  // A right-angle turn at the middle point turns once more beyond the end.
  const Pts bend = {{0, 0}, {10, 0}, {10, 10}};
  // The last step (0, 10) turned by another 90 degrees points along -x, and a quarter of its
  // length leads from (10, 10) to (7.5, 10).
  const CVector2<double> beyond = PredictPoint(bend, 3);
  EXPECT_NEAR(beyond.x, 7.5, 1e-12);
  EXPECT_NEAR(beyond.y, 10, 1e-12);

  // A repeated inner point: straight on in either direction.
  for (double dx : {10.0, -10.0}) {
    const CVector2<double> p = PredictPoint(Pts{{2 * dx, 0}, {dx, 0}, {dx, 0}}, -1);
    EXPECT_NEAR(p.x, 2 * dx + 2.5 * (dx > 0 ? 1 : -1), 1e-9) << dx;
    EXPECT_NEAR(p.y, 0, 1e-9) << dx;
  }

  const Pts two = {{1, 2}, {3, 4}};
  // Two points hold no turn to continue, so the nearest end itself is returned; an empty line
  // gives a default vector.
  EXPECT_EQ(PredictPoint(two, -1), two[0]);
  EXPECT_EQ(PredictPoint(two, 7), two[1]);
  EXPECT_EQ(PredictPoint({}, 0), CVector2<double>());
  EXPECT_EQ(ClampPoint(two, -3), two[0]);
  EXPECT_EQ(ClampPoint(two, 9), two[1]);
  EXPECT_EQ(ClampPoint({}, 0), CVector2<double>());
}

TEST(BezierPath, VerticalAtTheEndOfASegmentUsesTheNextOne) {
  CBezierPath p;
  p.AddL(10, 0);
  p.AddL(10, 10);
  double x = 0, y = 0;
  ASSERT_TRUE(p.Vertical(0, 0.5, 2, &x, &y));
  EXPECT_NEAR(x, 5, 1e-9);  // normal (0, 1): the tangent turned by +90 degrees
  EXPECT_NEAR(y, 2, 1e-9);
  // AddL puts the second handle on the end point, so the derivative is zero at t = 1 and gives no
  // normal there.
  ASSERT_TRUE(p.Vertical(0, 1.0, 2, &x, &y));
  EXPECT_NEAR(x, 8, 1e-9);  // start of segment 1, whose normal is (-1, 0)
  EXPECT_NEAR(y, 0, 1e-9);
  EXPECT_FALSE(p.Vertical(0, 1, 0.5, 2, &x, &y));
}

TEST(BezierPath, TransformsAndCopies) {
  CBezierPath p;
  p.AddL(10, 0);
  p.AddL(10, 20);
  p.SetSubdivQuality(1);

  CBezierPath q(p);
  // A copy takes the segments and the current point, but its quality starts again at 0.
  EXPECT_EQ(q.SubdivQuality(), 0);
  EXPECT_EQ(q.Count(), 2);
  EXPECT_EQ(q.CurrentY(), 20);

  // The centre is the mean of all control points, not the middle of the bounding box: here (7.5,
  // 5) rather than (5, 10).
  q.MoveCenter();
  double sx = 0, sy = 0;
  for (int i = 0; i < q.Count(); ++i) {
    sx += q.X(i)->p0 + q.X(i)->p1 + q.X(i)->p2 + q.X(i)->p3;
    sy += q.Y(i)->p0 + q.Y(i)->p1 + q.Y(i)->p2 + q.Y(i)->p3;
  }
  EXPECT_NEAR(sx, 0, 1e-9);
  EXPECT_NEAR(sy, 0, 1e-9);

  CBezierPath r(p);
  r.Rotate(kPi / 2);
  EXPECT_NEAR(r.X(0)->p3, 0, 1e-9);
  EXPECT_NEAR(r.Y(0)->p3, 10, 1e-9);
  r.Mul(2, 3);
  r.Move(1, 1);
  // The end (10, 20) turns to (-20, 10), scales to (-40, 30) and moves to (-39, 31), so the order
  // of the calls matters.
  EXPECT_NEAR(r.X(1)->p3, -39, 1e-9);
  EXPECT_NEAR(r.Y(1)->p3, 31, 1e-9);

  const NRECT box = p.PathRect();
  // The box counts both border pixels: x from 0 to 10 is 11 wide.
  EXPECT_EQ(box.x, 0);
  EXPECT_EQ(box.w, 11);
  EXPECT_EQ(box.h, 21);

  p.Clear();
  EXPECT_EQ(p.Count(), 0);
  EXPECT_EQ(p.SubdivQuality(), 0);
  // Clear drops the segments and the quality but keeps the current point.
  EXPECT_EQ(p.CurrentX(), 10);
}

}  // namespace
}  // namespace neet
