/*
 * Checks line geometry against results worked out by hand: crossings, perpendicular feet, position
 * along a segment, and crossings with a level. Tables pair each input with its answer so that
 * horizontal, vertical, sloped and zero-length lines each take part. Crossings treat the lines as
 * endless, while the range and rate checks depend on where the segment ends.
 */
#include "engine/draw/line.h"

#include <gtest/gtest.h>

#include <cmath>

namespace neet {
namespace {

using V = CVector2<double>;

TEST(Line, CrossPointCoversEveryPairOfKinds) {
  struct Case {
    CLine a, b;
    bool crosses;
    V at;
  };
  const Case cases[] = {
      {{0, 7, 10, 7}, {5, 0, 5, 10}, true, {5, 7}},     // horizontal, vertical
      {{0, 7, 10, 7}, {0, 1, 10, 1}, false, {}},        // two horizontals
      {{0, 4, 10, 4}, {0, 0, 2, 2}, true, {4, 4}},      // horizontal, sloped
      {{5, 0, 5, 10}, {0, 7, 10, 7}, true, {5, 7}},     // vertical, horizontal
      {{5, 0, 5, 10}, {6, 0, 6, 10}, false, {}},        // two verticals
      {{3, 0, 3, 10}, {0, 1, 1, 3}, true, {3, 7}},      // vertical, sloped
      {{0, 0, 2, 2}, {0, 4, 10, 4}, true, {4, 4}},      // sloped, horizontal
      {{0, 1, 1, 3}, {3, 0, 3, 10}, true, {3, 7}},      // sloped, vertical
      {{0, 0, 1, 1}, {0, 2, 1, 1}, true, {1, 1}},       // two slopes
      {{0, 0, 1, 1}, {0, 1, 1, 2}, false, {}},          // parallel slopes
      {{2, 2, 2, 2}, {5, 0, 5, 10}, true, {5, 2}},      // a point counts as horizontal
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a.x1 << "," << c.a.y1 << " " << c.b.x1 << "," << c.b.y1);
    // Both crossing methods must agree on the whole table, including points past a segment's end:
    // y = 4 meets (0, 0)-(2, 2) at (4, 4).
    for (bool newer : {false, true}) {
      // The marker value shows that a failed crossing leaves the caller's output untouched.
      V out(-99, -99);
      const bool r = newer ? c.a.GetCrossPointNew(&c.b, &out) : c.a.GetCrossPoint(&c.b, &out);
      EXPECT_EQ(r, c.crosses);
      if (c.crosses) {
        EXPECT_NEAR(out.x, c.at.x, 1e-12);
        EXPECT_NEAR(out.y, c.at.y, 1e-12);
      } else {
        EXPECT_EQ(out, V(-99, -99));
      }
    }
  }
}

TEST(Line, PerpendicularFoot) {
  struct Case {
    CLine line;
    V p;
    double dist;
    V foot;
  };
  // A zero-length line measures to its single point, so (3, 4) is 5 from the origin. Distances are
  // positive on either side of the line, as with (4, -2) below y = 1.
  const Case cases[] = {
      {{0, 0, 0, 0}, {3, 4}, 5, {0, 0}},
      {{2, 0, 2, 9}, {7, 4}, 5, {2, 4}},
      {{0, 1, 9, 1}, {4, -2}, 3, {4, 1}},
      {{0, 0, 10, 10}, {0, 10}, std::sqrt(50.0), {5, 5}},
  };
  for (const Case& c : cases) {
    double d = 0, fx = 0, fy = 0;
    c.line.ToVirticalPoint(&c.p, &d, &fx, &fy);
    EXPECT_NEAR(d, c.dist, 1e-12);
    EXPECT_NEAR(fx, c.foot.x, 1e-12);
    EXPECT_NEAR(fy, c.foot.y, 1e-12);
  }
}

TEST(Line, RangeAndRate) {
  const CLine seg(0, 0, 10, 0);
  // Only the position along the segment matters, ends included: (5, 100) is in range however far
  // away it lies.
  const std::pair<V, bool> ranges[] = {{{-1, 3}, false}, {{11, 0}, false}, {{0, 5}, true},
                                       {{10, -5}, true}, {{5, 100}, true}, {{0, 0}, true}};
  for (const auto& [p, in] : ranges) EXPECT_EQ(seg.InRange(&p), in) << p.x << "," << p.y;
  const V anywhere(40, 40);
  EXPECT_TRUE(CLine(1, 1, 1, 1).InRange(&anywhere));

  const V mid(5, 0), beyondB(20, 0), beyondA(-3, 1);
  // Halfway along gives 0.25, not 0.5, matching the square of the fraction, so the rate is not
  // linear in distance. Past the ends it is held at 1 and 0.
  EXPECT_DOUBLE_EQ(seg.ToThePointRate(&mid), 0.25);
  EXPECT_DOUBLE_EQ(seg.ToThePointRate(&beyondB), 1.0);
  EXPECT_DOUBLE_EQ(seg.ToThePointRate(&beyondA), 0.0);
  EXPECT_DOUBLE_EQ(CLine(1, 1, 1, 1).ToThePointRate(&mid), 0.0);
}

TEST(Line, CrossingsWithLevels) {
  V out;
  CrossY({0, 0}, {10, 20}, 10, out);
  EXPECT_EQ(out, V(5, 10));
  CrossY({3, 0}, {3, 20}, 10, out);  // vertical line
  EXPECT_EQ(out, V(3, 10));
  CrossX({0, 0}, {10, 20}, 5, out);
  EXPECT_EQ(out, V(5, 10));
  // Outside the domain the results stay finite.
  CrossY({1, 4}, {9, 4}, 10, out);
  // With no single crossing, the first point's other coordinate is kept and the requested level is
  // filled in.
  EXPECT_EQ(out, V(1, 10));
  CrossX({2, 4}, {2, 9}, 10, out);
  EXPECT_EQ(out, V(10, 4));
}

}  // namespace
}  // namespace neet
